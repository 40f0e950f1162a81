#pragma once

#include "play/TrackCurve.hpp"

// The most turns a spiral is given from its number of turns.
const double MAX_SPIRAL_TURNS = 20.0;

// A logarithmic spiral winding inward around its centre from its start point
// to its end point: after travelling the angle phi from the start a point lies
// at startRadius * e^(-0.1 |phi|) from the centre, so each turn shrinks the
// distance to about 0.53 of what it was. Angles are mathematical and unwound
// (they keep growing or shrinking past a full turn); a clockwise spiral's
// angles are shifted down by 2pi. Its tolerance is 3 pixels either side.
class TrackSpiral : public TrackCurve {
public:
    TrackSpiral();
    // The editor's form: the end point follows from the turns.
    TrackSpiral(Point start, Point centre, double turns, Rotation rotation);
    // The level file's form: the turns follow from the end point.
    TrackSpiral(Point start, Point end, Point centre, Rotation rotation);

    // Limits the turns to 0..20 (a negative or unreadable count gives 1)
    // and places the end point that many turns in.
    void calcEndPosFromTurns();
    // Recomputes the angles, radii and turns from the three points. An end
    // point need not lie on the curve: the curve runs to the end point's
    // angle on the turn the end point is nearest, and a carriage reaching
    // the curve's last point is put on the end point itself.
    void initialise() override;
    // startRadius * e^(-0.1 |angle|).
    double calcRadius(double angle) const;
    // The winding search: the unwound angle, starting from `angle`, of the
    // turn on which a point at `radius` from the centre lies. Steps whole
    // turns inward while the point lies inside the boundary half a turn
    // further on; never takes more steps than a spiral may have turns, plus
    // one, so it ends whatever the numbers.
    double adjustAngleFromRadius(double angle, double radius) const;

    double getNumberOfTurns() const { return numberOfTurns; }
    double getRadius() const { return startRadius; }
    double getStartAngle() const { return startAngle; }
    double getEndAngle() const { return endAngle; }
    double getStartRadius() const { return startRadius; }
    double getEndRadius() const { return endRadius; }
    // The radius follows from the start and centre; setting it does nothing.
    void setRadius(double r) { (void)r; }

    // Start, centre, rotation and turns move the end point; the end point
    // itself changes the turns.
    void setStartPosition(Point p) override;
    void setEndPosition(Point p) override;
    void setCentrePosition(Point p);
    void setRotation(Rotation r);
    void setNumberOfTurns(double turns);

    double move(Point* position, Direction direction, double distance) override;
    bool onTrack(Point p) override;
    bool bulletInsertPosition(Point bullet, Point carriage) override;
    Point nearestPoint(Point p) override;

protected:
    double pictureRadius() const override { return startRadius; }
    int pictureHalfSide() const override { return static_cast<int>(startRadius + 1.0); }
    // A polyline with a vertex every degree.
    void drawCurve(SDL_Surface* picture, float originX, float originY) override;

private:
    // The unwound angle of a point: its mathematical angle (less 2pi for a
    // clockwise spiral), wound onto its turn. The last answer is kept: a
    // carriage's move asks it of the very point the search for the
    // carriage's section just asked onTrack about.
    double unwoundAngle(Point p, double distance) const;
    // Forgets the kept answer: the geometry changed.
    void forgetUnwoundAngle() { unwoundKnown = false; }
    // Whether radius <= startRadius * exp(z), as the winding search asks.
    bool radiusWithin(double radius, double z) const;
    // Whether |distance - calcRadius(angle)| < 3, as onTrack asks.
    bool nearCurve(double distance, double angle) const;
    // The point of the curve at the unwound angle theta.
    Point curvePoint(double theta) const;

    double startAngle;
    double endAngle;
    double startRadius;
    double endRadius;
    double numberOfTurns;
    // Nearest the centre a point of the track comes: the end point or the
    // curve's last point, whichever lies further in.
    double innermostRadius;
    // The ring onTrack looks in: from the start's radius to the innermost,
    // each with the outer tolerance.
    Band band;
    // The last point unwoundAngle was asked about, at its distance, and the
    // answer.
    mutable bool unwoundKnown;
    mutable Point unwoundPoint;
    mutable double unwoundDistance;
    mutable double unwoundAnswer;
};
