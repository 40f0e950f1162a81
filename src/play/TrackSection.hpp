#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/ILoadSave.hpp"

struct LevelSection;

enum SectionType { SECTION_LINE = 0, SECTION_ARC = 1, SECTION_SPIRAL = 2 };

// Colour of a section until a track or the editor gives it another.
const Uint32 DEFAULT_SECTION_COLOUR = 20;

// Arcs and spirals larger than this are not drawn (and say so in the log):
// their pictures would be drawn chord by chord over millions of pixels that
// can never be seen, with coordinates beyond the drawing primitives' range.
const double MAX_PICTURE_RADIUS = 16384.0;

// One piece of a track: a line, an arc or a spiral from its start point to
// its end point. A section draws itself from a cached picture, built on first
// draw and thrown away whenever its geometry or colour changes.
class TrackSection : public ILoadSave {
public:
    explicit TrackSection(SectionType type);
    ~TrackSection() override;
    TrackSection(const TrackSection&) = delete;
    TrackSection& operator=(const TrackSection&) = delete;

    // Each section type recomputes its geometry after storing the point.
    virtual void setStartPosition(Point p);
    virtual void setEndPosition(Point p);

    // Moves *position by `distance` pixels towards the end (FORWARDS) or the
    // start (any other direction). When the way to that end is shorter, the
    // position becomes exactly that end point and the surplus is returned
    // (positive) for the neighbouring section; otherwise 0. Expects a
    // position that onTrack accepted; never returns a negative number or
    // not-a-number.
    virtual double move(Point* position, Direction direction, double distance) = 0;
    // Draws onto `target`, building the cached picture first if needed.
    virtual void draw(SDL_Surface* target) = 0;
    // Whether p lies on the section within its tolerance.
    virtual bool onTrack(Point p) = 0;
    // The point of the section nearest p (its end points included), for
    // putting back on the track a position that lies just off it.
    virtual Point nearestPoint(Point p) = 0;
    // True when the fired bubble lies behind the carriage (before it in the
    // direction start to end); the carriage is a position onTrack accepted.
    virtual bool bulletInsertPosition(Point bullet, Point carriage) = 0;

    // The section as the level file records it: its kind and end points, and
    // an arc's or spiral's centre and rotation.
    virtual LevelSection record() const;
    // Reads the section's element ("line", "arc" or "spiral") through the
    // level file's reader and takes its record; every problem in it ends the
    // program.
    void load(xmlDocPtr doc, xmlNodePtr node) final;
    // Adds the section's element under `parent`.
    void save(xmlDocPtr doc, xmlNodePtr parent) final;

    Point getStartPosition() const { return startPosition; }
    Point getEndPosition() const { return endPosition; }
    int getSectionType() const { return sectionType; }
    Uint32 getColour() const { return colour; }
    // Stores the colour and throws the picture away.
    void setColour(Uint32 c);
    // Throws the cached picture away so that the next draw builds it again.
    void discardPicture();

    // The cached picture and where it goes (null before the first draw).
    SDL_Surface* getSurface() const { return surface; }
    const SDL_Rect& getDestRect() const { return destRect; }
    const SDL_Rect& getSrcRect() const { return srcRect; }

    // False only for a point certainly outside the box in which onTrack can
    // accept a point: a cheap test that spares asking onTrack. Not-a-number
    // anywhere says true, as onTrack may then say anything.
    bool mayHold(Point p) const
    {
        double x = p.x;
        double y = p.y;
        return !(x < reachLeft || x > reachRight || y < reachTop || y > reachBottom);
    }
    // Whether the two sections' boxes meet: only then can a point lie on both.
    bool reachMeets(const TrackSection& other) const;
    // Counts the changes to any section's geometry, so that what a track
    // works out from its sections' boxes can tell when it is out of date.
    static unsigned long geometryRevision() { return revision; }

    // Distance between two points the way every section measures it: the
    // squares summed in single precision, the root in double; 0 when the sum
    // is not positive.
    static double distanceBetween(Point a, Point b);
    // The square distanceBetween takes the root of: summed in single
    // precision, 0 when not positive.
    static double squaredDistanceBetween(Point a, Point b)
    {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float sum = dx * dx + dy * dy;
        return sum > 0.0f ? static_cast<double>(sum) : 0.0;
    }

protected:
    // Takes the points of a record of the section's kind (an arc or spiral
    // its centre and rotation too), throws the picture away and works the
    // geometry out again.
    virtual void takeRecord(const LevelSection& record) = 0;

    // The squares of the radii of a ring round a centre, a little beyond
    // (far) and within (near) each edge: what onTrack compares a point's
    // squared distance with before it takes a root. Worked out when the
    // geometry is.
    struct Band {
        bool outerKnown; // outer >= 0
        bool innerKnown; // inner > 0
        double outerFar;
        double outerNear;
        double innerFar;
        double innerNear;
        Band(double outer, double inner)
            : outerKnown(outer >= 0.0), innerKnown(inner > 0.0), outerFar(outer * outer * 1.001),
              outerNear(outer * outer * 0.999), innerFar(inner * inner * 1.001), innerNear(inner * inner * 0.999)
        {
        }
    };

    // Sets the box that holds every point onTrack can accept, given as the
    // geometry's own extent: it is widened for rounding here. A bound that
    // is not a number makes the box hold everything.
    void setReach(double left, double top, double right, double bottom);
    // Whichever of the candidate and the two end points lies nearest p.
    Point nearestOfEnds(Point p, Point candidate) const;
    // Where a picture whose full box is (x, y, w, h) in target pixels goes:
    // the part of the box that lies on the target. Sets destRect to that
    // part's top-left corner and size and srcRect to (0, 0, size); false when
    // nothing of the box lies on the target. The picture's pixel (0, 0) is
    // then the target's pixel (destRect.x, destRect.y).
    bool placeVisiblePart(SDL_Surface* target, double x, double y, double w, double h);
    // A blank picture like `target`, filled with the key colour. Null (the
    // failure logged) when SDL cannot make it.
    SDL_Surface* newPicture(SDL_Surface* target, int w, int h);
    // Cuts the picture, drawn but not yet made transparent, down to the
    // smallest box holding every pixel drawn, and moves destRect and srcRect
    // with it: an arc or spiral of a small sweep needs no picture of its
    // whole circle. A picture with nothing drawn is dropped.
    void fitPictureToDrawing();
    // Makes the key colour of the picture transparent, logging `failure`.
    void makeKeyTransparent(const char* failure);
    // Blits srcRect of the picture to the target at destRect, logging
    // `failure`. SDL writes the clipped rectangle back into the rectangle it
    // is given, so it gets a copy: the stored place must survive the frame.
    void blitPicture(SDL_Surface* target, bool wholePicture, const char* failure);
    // Whether the picture must be (re)built for this target: none yet, or
    // built for a target of another size.
    bool needsPicture(SDL_Surface* target) const;
    // Frees the picture before it is built again (a failure already logged
    // stays logged).
    void freePicture();
    // Records that a picture (or the finding that nothing is visible) now
    // stands for this target.
    void pictureBuiltFor(SDL_Surface* target);
    // The key colour on a surface: colour + 10 within the format's pixel bits,
    // so that it can never wrap onto a value the key test cannot match.
    Uint32 keyColour(SDL_Surface* s) const;

    Point startPosition;
    Point endPosition;
    SDL_Surface* surface;
    SDL_Rect destRect;
    SDL_Rect srcRect;
    int sectionType;
    Uint32 colour;

    // Picture bookkeeping: the target size the picture stands for
    // (0 by 0 when there is none), and whether a failure was already logged.
    int pictureTargetW;
    int pictureTargetH;
    bool pictureFailureLogged;

private:
    // Everything until the geometry is first worked out.
    double reachLeft;
    double reachTop;
    double reachRight;
    double reachBottom;
    static unsigned long revision;
};
