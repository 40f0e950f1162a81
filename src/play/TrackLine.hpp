#pragma once

#include "play/Distance.hpp"
#include "play/TrackSection.hpp"

// A straight section. Its tolerance is 1 pixel either side and 1 pixel
// beyond either end.
class TrackLine : public TrackSection {
public:
    TrackLine();
    TrackLine(Point start, Point end);

    // Recomputes angle, gradient, intercept, perpGradient, length and
    // vertical from the two end points.
    void initialise();

    void setStartPosition(Point p) override;
    void setEndPosition(Point p) override;

    double move(Point* position, Direction direction, double distance) override;
    void draw(SDL_Surface* target) override;
    bool onTrack(Point p) override;
    bool bulletInsertPosition(Point bullet, Point carriage) override;
    Point nearestPoint(Point p) override;

    double getAngle() const { return angle; }
    double getGradient() const { return gradient; }
    double getIntercept() const { return intercept; }
    double getPerpGradient() const { return perpGradient; }
    double getLength() const { return length; }
    bool isVertical() const { return vertical; }

protected:
    void takeRecord(const LevelSection& record) override;

private:
    double angle;
    // cos and sin of the angle, for every move along the line.
    double angleCos;
    double angleSin;
    double gradient;
    double intercept;
    double perpGradient;
    double length;
    bool vertical;
    // How far from either end onTrack accepts a point: length + tolerance.
    RootLimit reachFromEnds;
};
