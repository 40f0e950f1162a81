#pragma once

#include <optional>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <libxml/tree.h>

#include "app/Geometry.hpp"

// An attribute the level model has no field for, kept as written so that a
// file read and written again loses nothing.
struct LevelAttribute {
    std::string name;
    std::string value;
    bool operator==(const LevelAttribute& other) const { return name == other.name && value == other.value; }
};
typedef std::vector<LevelAttribute> LevelAttributes;

// A "bullet" of a cannon or a "carriage" of a train: a colour name, or a
// special name when `special` is not empty.
struct LevelBubble {
    std::string type;
    std::string special;
    // Absent: one.
    std::optional<int> number;
    LevelAttributes other;
    bool operator==(const LevelBubble& o) const
    {
        return type == o.type && special == o.special && number == o.number && other == o.other;
    }
};

struct LevelCannon {
    LevelCannon();
    Point position;
    // Absent: the game's defaults, with its warnings.
    std::optional<int> bulletSpeed;
    std::optional<int> bulletReloadTime;
    bool hasBullets;
    // Of "bullets": how many colours are fired without limit.
    std::optional<int> colourNum;
    std::vector<LevelBubble> bullets;
    LevelAttributes other;
    LevelAttributes bulletsOther;
    bool operator==(const LevelCannon& o) const;
};

// One "line", "arc" or "spiral"; lines have no centre and no rotation.
struct LevelSection {
    LevelSection();
    int type;
    Point start;
    Point end;
    Point centre;
    Rotation rotation;
    LevelAttributes other;
    bool operator==(const LevelSection& o) const;
};

struct LevelTrain {
    LevelTrain();
    bool isRandom() const { return random == "1"; }
    // Absent: the train's default speed.
    std::optional<double> speed;
    // The opening rush: "rush", the share of the track the leading carriage
    // covers at "rushspeed" before the train runs at its own speed. Absent:
    // no rush, and a rush speed of four times the train's.
    std::optional<double> rush;
    std::optional<double> rushSpeed;
    bool hasColour;
    Uint8 red;
    Uint8 green;
    Uint8 blue;
    std::vector<LevelSection> sections;
    // "1": generated at random from the counts; anything else: the carriages
    // in the order listed. Empty when the file had none.
    std::string random;
    std::optional<int> colourNum;
    std::optional<int> carriageNum;
    std::vector<LevelBubble> carriages;
    LevelAttributes other;
    LevelAttributes trackOther;
    LevelAttributes carriagesOther;
    bool operator==(const LevelTrain& o) const;
};

// A level file as data: what the game's loader plays, the editor edits and
// the level checker examines. Reading refuses, with the game's own message,
// every file the game's loaders refuse, and never ends the program; writing
// gives back every element and attribute the game reads, and the ones it
// does not know, so that a read and a write change nothing the game sees.
class LevelDocument {
public:
    LevelDocument() = default;

    // How strict a read is: as the game plays a level, or as the editor
    // takes back an author's unfinished draft, whose tracks may still have
    // no section and whose trains may have no carriages yet.
    enum ReadRule { READ_PLAYABLE, READ_DRAFT };

    // False for a file the game refuses; `error` then holds its message
    // (without a trailing new line) and the document is left empty.
    bool read(const char* file, std::string* error, ReadRule rule = READ_PLAYABLE);
    bool read(xmlDocPtr document, xmlNodePtr level, std::string* error, ReadRule rule = READ_PLAYABLE);
    // A new document the caller frees; null only when libxml2 fails.
    xmlDocPtr toXml() const;
    // Replaces the file atomically; false when it could not be written.
    bool write(const char* file) const;
    void clear();

    // The level's optional "par" in seconds, kept among the attributes the
    // model has no field for; 0 for none (missing, empty or not above 0).
    int parSeconds() const;

    // The number of a special kind in a list of bullets or carriages (0 when
    // it has none), and setting it: 0 removes the element, another number
    // changes it where it stands or adds one at the end.
    static int specialNumber(const std::vector<LevelBubble>& list, const char* type);
    static void setSpecialNumber(std::vector<LevelBubble>* list, const char* type, int number);

    bool operator==(const LevelDocument& o) const;
    bool operator!=(const LevelDocument& o) const { return !(*this == o); }

    // The optional "name" of the level, shown to the player; empty when none.
    std::string name;
    // An optional theme the level was made for; empty when none.
    std::string theme;
    LevelAttributes other;
    // Comments ahead of the root element, such as the author's note.
    std::vector<std::string> comments;
    std::vector<LevelCannon> cannons;
    std::vector<LevelTrain> trains;

    // One element of a level file, read as `read` reads it within a whole
    // level: for the game's classes that load a single element. False, with
    // the game's message for it, when the game refuses the element; one of
    // another name than the reader's is refused too.
    static bool readCannon(xmlNodePtr node, LevelCannon* cannon, std::string* error);
    // A cannon's "bullets" (no check of the name: the cannon chose it).
    static bool readBullets(xmlNodePtr bullets, LevelCannon* cannon, std::string* error);
    // A "line", "arc" or "spiral": `type` says which one the caller wants.
    static bool readSection(xmlNodePtr node, int type, LevelSection* section, std::string* error);
    // A "track": its sections and colour, into the train's record.
    static bool readTrack(xmlNodePtr track, LevelTrain* train, std::string* error, ReadRule rule = READ_PLAYABLE);
    // A "carriages" element, into the train's record.
    static bool readCarriages(xmlNodePtr carriages, LevelTrain* train, std::string* error,
                              ReadRule rule = READ_PLAYABLE);
    // The attributes of a "train" element alone (its speed), not its track
    // or carriages; nothing in them is refused.
    static void readTrainAttributes(xmlNodePtr node, LevelTrain* train);
    // A "train": its attributes, its one "track" and its one "carriages".
    static bool readTrain(xmlDocPtr document, xmlNodePtr node, LevelTrain* train, std::string* error,
                          ReadRule rule = READ_PLAYABLE);

private:
    static bool readBubbles(xmlNodePtr parent, const char* element, const char* missingType,
                            std::vector<LevelBubble>* list, std::string* error);
};
