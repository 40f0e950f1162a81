#include "play/CarriageFactory.hpp"

#include <cstdlib>
#include <cstring>

#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/LevelDocument.hpp"

namespace {

// Counts 0 to 4 are the colours, 5 + SFX the special kinds.
const int NUM_COUNTS = NUM_COLOURS + NUM_SFX;
const int UNLIMITED = -1;
// More than any screen can show; keeps a hostile file from exhausting memory.
const int MAX_CARRIAGES = 10000;

long clampCount(long n)
{
    if (n < 0) return 0;
    return n > MAX_CARRIAGES ? MAX_CARRIAGES : n;
}

// "number": 1 when missing or empty; never negative.
int numberOf(const LevelBubble& carriage)
{
    return static_cast<int>(clampCount(carriage.number.value_or(1)));
}

int clampColourNum(int colourNum)
{
    if (colourNum < 0) return 0;
    return colourNum > NUM_COLOURS ? NUM_COLOURS : colourNum;
}

// The colour a carriage made from count i shows: specials are red.
Colour countColour(int i)
{
    return i < NUM_COLOURS ? static_cast<Colour>(i) : RED;
}

} // namespace

CarriageFactory::CarriageFactory() : carriages(), maxColours(0) {}

CarriageFactory::~CarriageFactory()
{
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Clearing up carriagefactory");
    deleteCarriages();
}

void CarriageFactory::deleteCarriages()
{
    for (DListNode<Carriage*>* n = carriages.head; n; n = n->next) delete n->data;
    carriages.clear();
}

void CarriageFactory::load(xmlDocPtr document, xmlNodePtr node)
{
    (void)document;
    LevelTrain record;
    std::string error;
    if (!LevelDocument::readCarriages(node, &record, &error)) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", error.c_str());
    load(record);
}

void CarriageFactory::load(const LevelTrain& record)
{
    if (!record.isRandom()) {
        // The sequence replaces whatever the station queued before loading.
        deleteCarriages();
        loadSetSequence(record.carriages);
        return;
    }
    int colourNum = 0;
    int carriageNum = 0;
    if (record.colourNum) {
        colourNum = static_cast<int>(clampCount(*record.colourNum));
        maxColours = colourNum;
    }
    // A negative number asks for fewer carriages than none: the station
    // starts empty (0 alone means "as many as listed").
    if (record.carriageNum) {
        carriageNum = *record.carriageNum;
        if (carriageNum > 0) carriageNum = static_cast<int>(clampCount(carriageNum));
    }
    loadRandom(record.carriages, colourNum, carriageNum);
}

void CarriageFactory::loadSetSequence(const std::vector<LevelBubble>& listed)
{
    for (const LevelBubble& carriage : listed) {
        Colour colour = mapColour(carriage.type.c_str());
        int number = numberOf(carriage);
        for (int i = 0; i < number && carriages.count < MAX_CARRIAGES; i++) carriages.append(new Carriage(colour));
    }
}

void CarriageFactory::loadRandom(const std::vector<LevelBubble>& listed, int colourNum, int carriageNum)
{
    deleteCarriages();
    // Above five, colour-num simply means every colour: it never makes
    // special kinds unlimited.
    int unlimitedColours = clampColourNum(colourNum);
    int counts[NUM_COUNTS];
    for (int i = 0; i < NUM_COUNTS; i++) counts[i] = i < unlimitedColours ? UNLIMITED : 0;

    int total = 0;
    for (const LevelBubble& carriage : listed) {
        bool isSpecial = !carriage.special.empty();
        int index = isSpecial ? NUM_COLOURS + mapSfxResourceID(carriage.type.c_str()) : mapColour(carriage.type.c_str());
        int number = numberOf(carriage);
        counts[index] = static_cast<int>(clampCount(static_cast<long>(counts[index]) + number + 1)) - 1;
        if (!isSpecial) total = static_cast<int>(clampCount(static_cast<long>(total) + number));
    }
    // The kind "none" is no special at all: a special child of an unknown
    // kind adds nothing.
    counts[NUM_COLOURS + SFX_NONE] = 0;

    // As many as listed; the level file's reader refuses a train that asks
    // for that and lists none.
    if (carriageNum == 0) carriageNum = total;
    int made = 0;
    while (made < carriageNum) {
        // Stop rather than draw forever when nothing left can follow.
        bool possible = false;
        for (int i = 0; i < NUM_COUNTS && !possible; i++)
            possible = counts[i] != 0 && colourAllowed(countColour(i));
        if (!possible) {
            Log::Instance()->log(SEV_WARNING, SEV_WARNING,
                                 "CarriageFactory: only %d of %d carriages could be generated", made, carriageNum);
            break;
        }
        int i = rand() % NUM_COUNTS;
        if (counts[i] == 0) continue;
        // The carriage is built before it is judged, so a speed bubble that
        // is turned away has still drawn its effect: the same seed gives the
        // same train on every build.
        Carriage* carriage = i >= NUM_COLOURS ? new Carriage(static_cast<SFX>(i - NUM_COLOURS))
                                              : new Carriage(static_cast<Colour>(i));
        if (!colourAllowed(carriage->getBubble()->getColour())) {
            delete carriage;
            continue;
        }
        carriages.append(carriage);
        counts[i]--;
        made++;
    }
}

void CarriageFactory::reset(int carriageNum, int colourNum)
{
    maxColours = colourNum;
    deleteCarriages();
    carriageNum = static_cast<int>(clampCount(carriageNum));
    int colours = clampColourNum(colourNum);
    if (colours == 0) return;
    for (int made = 0; made < carriageNum; made++) {
        // With one colour, a third carriage would always make three in a row.
        if (colours == 1 && !colourAllowed(BLUE)) break;
        Colour colour;
        do {
            colour = static_cast<Colour>(rand() % colours);
        } while (!colourAllowed(colour));
        carriages.append(new Carriage(colour));
    }
}

void CarriageFactory::pushCarriage(Carriage* carriage)
{
    carriages.prepend(carriage);
}

Carriage* CarriageFactory::popCarriage()
{
    if (!carriages.head) return nullptr;
    Carriage* carriage = carriages.head->data;
    carriages.removeHead();
    return carriage;
}

bool CarriageFactory::colourAllowed(Colour c)
{
    if (carriages.count < 2) return true;
    return !(carriages.tail->data->getBubble()->getColour() == c &&
             carriages.tail->prev->data->getBubble()->getColour() == c);
}
