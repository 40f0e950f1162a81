#pragma once

#include <libxml/tree.h>

#include "app/ResourceNames.hpp"


class Bullet;
struct LevelCannon;

// Hands out a cannon's bubbles from counts of colours and special kinds,
// preferring colours still on the trains.
class BulletFactory {
public:
    // Entries 0 to 4 are the colours, 5 + SFX the special kinds.
    static const int NUM_COUNTS = NUM_COLOURS + NUM_SFX;
    static const int UNLIMITED = -1;

    BulletFactory();
    virtual ~BulletFactory() {}

    // The first n colours without limit, nothing else.
    void resetFactory(int n);
    // Takes the counts of a cannon's record: its colour number, when it has
    // one, and its bullets.
    void load(const LevelCannon& record);
    // Reads a "bullets" element (the level file's reader reads it); a
    // refused one ends the program.
    virtual void load(xmlDocPtr document, xmlNodePtr bullets);
    void removeColor(int colour);
    // A new bullet owned by the caller; null when every count is used up.
    Bullet* popBullet();

    int getColourNumber() const { return colourNumber; }
    int getCount(int index) const { return counts[index]; }
    // Every level starts its factories' scans the same way, whatever the
    // levels before it fired: a level and seed always hand out the same
    // bubbles.
    static void newLevel() { incDec = INITIAL_INC_DEC; }
    // For tests: the direction of the next scan.
    static short getIncDec() { return incDec; }
    static void setIncDec(short d) { incDec = d; }

private:
    bool acceptable(int index, bool useColourFlags) const;

    int colourNumber;
    int counts[NUM_COUNTS];
    static const short INITIAL_INC_DEC = -1;
    static short incDec;
};
