#pragma once

#include "play/TrackSection.hpp"

// What an arc and a spiral share: a centre they turn round, clockwise or
// anticlockwise on the screen, both in their record of the level file; a
// picture of the curve drawn into the square round the centre; and the rule
// of which side of a carriage a fired bubble goes.
class TrackCurve : public TrackSection {
public:
    Point getCentrePosition() const { return centre; }
    Rotation getRotation() const { return rotation; }

    // Recomputes what follows from the points and the rotation.
    virtual void initialise() = 0;

    // Draws onto `target`, building the picture of the curve first if needed.
    void draw(SDL_Surface* target) override;
    // The section's record with the centre and rotation.
    LevelSection record() const override;

protected:
    // What the curve's messages say. Each is a whole text, given as it is
    // (never as a format), so that drawing a frame formats nothing.
    struct Words {
        const char* className;           // "TrackArc", before the drawing's warnings
        const char* transparencyFailure; // making the picture's key transparent failed
        const char* blitFailure;         // putting the picture on the target failed
    };
    TrackCurve(SectionType type, const Words& words);

    void takeRecord(const LevelSection& record) override;

    // The radius the picture must hold round the centre, and half the
    // picture's side in pixels.
    virtual double pictureRadius() const = 0;
    virtual int pictureHalfSide() const = 0;
    // Draws the curve into the new picture, whose pixel (0, 0) is the
    // target's pixel (originX, originY).
    virtual void drawCurve(SDL_Surface* picture, float originX, float originY) = 0;

    // Whether the fired bubble lies behind the carriage, by their angles
    // round the centre; `wrapped` when the two may lie either side of angle
    // 0, so that angles more than three quarters of a turn apart are taken
    // a turn apart.
    bool bulletBehind(Point bullet, Point carriage, bool wrapped) const;

    Point centre;
    Rotation rotation;

private:
    Words words;
};
