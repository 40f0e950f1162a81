#pragma once

struct Point {
    float x;
    float y;
    Point() : x(0.0f), y(0.0f) {}
    Point(float px, float py) : x(px), y(py) {}
};

// Corners, not sizes: (x1, y1) top left, (x2, y2) bottom right.
struct Rect {
    float x1;
    float y1;
    float x2;
    float y2;
    Rect() : x1(0.0f), y1(0.0f), x2(0.0f), y2(0.0f) {}
    Rect(float ax, float ay, float bx, float by) : x1(ax), y1(ay), x2(bx), y2(by) {}
    Point topLeft() const { return Point(x1, y1); }
    Point bottomRight() const { return Point(x2, y2); }
};

struct Velocity {
    double x;
    double y;
    double speed;
    double angle;
    Velocity() : x(0.0), y(0.0), speed(0.0), angle(0.0) {}
};

// Any non-zero value counts as BACKWARDS.
enum Direction { FORWARDS = 0, BACKWARDS = 1 };

enum Rotation { CLOCKWISE = 0, ANTICLOCKWISE = 1 };

// Geometry is computed in double and stored back in single precision.
inline float toSingle(double v) { return static_cast<float>(v); }

// Full-circle angle of (x, y) in [0, 2pi), rounded to single precision.
// invertY false: screen angle (clockwise on screen); true: mathematical angle.
double quadrantise(double x, double y, bool invertY);
double quadrantise(Point from, Point to, bool invertY);
