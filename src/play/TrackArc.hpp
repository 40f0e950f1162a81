#pragma once

#include "play/TrackCurve.hpp"

// A circular-arc section from its start point to its end point around a
// centre, clockwise or anticlockwise on the screen. Angles are mathematical
// (anticlockwise on the screen) in [0, 2pi). Its tolerance is 1 pixel either
// side of the circle.
class TrackArc : public TrackCurve {
public:
    TrackArc();
    // The editor's form: the centre follows from the radius (and flip).
    TrackArc(Point start, Point end, double radius, Rotation rotation);
    // The level file's form.
    TrackArc(Point start, Point end, Point centre, Rotation rotation);

    // Recomputes radius, startAngle, endAngle and crossesZero.
    void initialise() override;
    // Puts the centre on the chord's perpendicular bisector at distance
    // max(r, half the chord) from both ends: left of the chord's direction on
    // the screen, or right of it when `flip` is set.
    void calcCentrePoint(double r);
    // Whether the mathematical angle t lies on the arc.
    bool inAngleBounds(double t) const;

    double getRadius() const { return radius; }
    bool getFlip() const { return flip; }
    double getStartAngle() const { return startAngle; }
    double getEndAngle() const { return endAngle; }
    bool getCrossesZero() const { return crossesZero; }

    // The end points and radius keep the radius and move the centre; the
    // centre and rotation are taken as given.
    void setStartPosition(Point p) override;
    void setEndPosition(Point p) override;
    void setRadius(double r);
    void setFlip(bool f);
    void setCentrePosition(Point p);
    void setRotation(Rotation r);

    double move(Point* position, Direction direction, double distance) override;
    bool onTrack(Point p) override;
    bool bulletInsertPosition(Point bullet, Point carriage) override;
    Point nearestPoint(Point p) override;

protected:
    double pictureRadius() const override { return radius; }
    int pictureHalfSide() const override { return static_cast<int>(radius + 2.0); }
    void drawCurve(SDL_Surface* picture, float originX, float originY) override;

private:
    // The mathematical angle of a point around the centre. The last answer
    // is kept: a carriage's move asks it of the very point the search for
    // the carriage's section just asked onTrack about.
    double angleOf(Point p) const;

    double startAngle;
    double endAngle;
    bool crossesZero;
    double radius;
    bool flip;
    // The ring onTrack looks in: radius + and - the tolerance.
    Band band;
    // The last point angleOf was asked about and the answer.
    mutable bool angleKnown;
    mutable Point anglePoint;
    mutable double angleAnswer;
};
