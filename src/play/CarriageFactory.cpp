#include "play/CarriageFactory.hpp"

#include <cstdlib>
#include <cstring>

#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/LevelFile.hpp"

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
int readNumber(xmlNodePtr node)
{
    int number = 1;
    readIntAttribute(node, "number", &number);
    return static_cast<int>(clampCount(number));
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
    if (xmlStrcmp(node->name, BAD_CAST "carriages") != 0)
        Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Carriages: node trying to load is not carriages but %s\n",
                             reinterpret_cast<const char*>(node->name));
    xmlChar* random = getAttribute(node, "random");
    bool isRandom = random && xmlStrcmp(random, BAD_CAST "1") == 0;
    if (random) xmlFree(random);
    if (!isRandom) {
        // The sequence replaces whatever the station queued before loading.
        deleteCarriages();
        loadSetSequence(node);
        return;
    }
    int colourNum = 0;
    int carriageNum = 0;
    if (readIntAttribute(node, "colour-num", &colourNum)) {
        colourNum = static_cast<int>(clampCount(colourNum));
        maxColours = colourNum;
    }
    // A negative number asks for fewer carriages than none: the station
    // starts empty (0 alone means "as many as listed").
    if (readIntAttribute(node, "carriage-num", &carriageNum) && carriageNum > 0)
        carriageNum = static_cast<int>(clampCount(carriageNum));
    loadRandom(node, colourNum, carriageNum);
}

void CarriageFactory::loadSetSequence(xmlNodePtr node)
{
    for (xmlNodePtr child = firstChildElement(node, "carriage"); child; child = nextSiblingElement(child, "carriage")) {
        xmlChar* type = getAttribute(child, "type");
        if (!type) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "CarriageFactory: Colour not found for carriage\n");
        Colour colour = mapColour(reinterpret_cast<const char*>(type));
        xmlFree(type);
        int number = readNumber(child);
        for (int i = 0; i < number && carriages.count < MAX_CARRIAGES; i++) carriages.append(new Carriage(colour));
    }
}

void CarriageFactory::loadRandom(xmlNodePtr node, int colourNum, int carriageNum)
{
    deleteCarriages();
    // Above five, colour-num simply means every colour: it never makes
    // special kinds unlimited.
    int unlimitedColours = clampColourNum(colourNum);
    int counts[NUM_COUNTS];
    for (int i = 0; i < NUM_COUNTS; i++) counts[i] = i < unlimitedColours ? UNLIMITED : 0;

    int total = 0;
    for (xmlNodePtr child = firstChildElement(node, "carriage"); child; child = nextSiblingElement(child, "carriage")) {
        xmlChar* special = getAttribute(child, "special");
        bool isSpecial = special != nullptr;
        if (special) xmlFree(special);
        xmlChar* type = getAttribute(child, "type");
        if (!type) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "CarriageFactory: Colour not found for carriage\n");
        int index = isSpecial ? NUM_COLOURS + mapSfxResourceID(reinterpret_cast<const char*>(type))
                              : mapColour(reinterpret_cast<const char*>(type));
        xmlFree(type);
        int number = readNumber(child);
        counts[index] = static_cast<int>(clampCount(static_cast<long>(counts[index]) + number + 1)) - 1;
        if (!isSpecial) total = static_cast<int>(clampCount(static_cast<long>(total) + number));
    }
    // The kind "none" is no special at all: a special child of an unknown
    // kind adds nothing.
    counts[NUM_COLOURS + SFX_NONE] = 0;

    if (carriageNum == 0) {
        carriageNum = total;
        if (carriageNum == 0) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "CarriageFactory: No carriages found to generate\n");
    }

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
