/*
 * Turns a track's level record into editable sections, counts and colour, and turns them back into
 * a record. readLevel copies the record into level, builds the sections and derives the counts;
 * toLevel starts from that same copy and overwrites the edited values, so the rest survives the
 * round trip. Generated trains hold their counts as plain numbers, while listed trains keep theirs
 * in level.carriages and take edits from pattern, the order captured when the train was read.
 */
#include "editor/LETrain.hpp"

#include <algorithm>
#include <cstring>

#include "app/OrbrailWorld.hpp"
#include "app/ResourceNames.hpp"
#include "play/Rules.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSectionFactory.hpp"
#include "play/TrackSpiral.hpp"

namespace {

// Shows on the light and the dark theme alike.
const Uint8 DEFAULT_RED = 216;
const Uint8 DEFAULT_GREEN = 104;
const Uint8 DEFAULT_BLUE = 32;

// The carriages a generated train sends when it names no number.
int listedCarriages(const LevelTrain& train)
{
    // Specials are skipped and a carriage without a number counts as one: numbers 3 and none give
    // 4, and a negative number adds nothing.
    int listed = 0;
    for (const LevelBubble& carriage : train.carriages)
        if (carriage.special.empty()) listed += std::max(0, carriage.number.value_or(1));
    return listed;
}

} // namespace

LETrain::LETrain()
    : carriageNum(10), colourNum(3), speed(1.0), sfxRainbow(0), sfxSpeed(0), red(DEFAULT_RED), green(DEFAULT_GREEN),
      blue(DEFAULT_BLUE), colour(0), colourSet(true)
{
    level.random = "1";
    const SDL_Surface* video = ::screen;
    if (video) mapColour(video->format);
}

LETrain::~LETrain()
{
    deleteSections();
}

void LETrain::mapColour(const SDL_PixelFormat* format)
{
    colour = SDL_MapRGB(format, red, green, blue);
}

void LETrain::deleteSections()
{
    // The list holds plain pointers, so each section is deleted before clear() drops the nodes
    // that lead to it.
    for (DListIterator<TrackSection*> it = sections.getIterator(); it.valid(); it.forth()) delete it.item();
    sections.clear();
}

void LETrain::readLevel(const LevelTrain& train, const SDL_PixelFormat* format)
{
    level = train;
    pattern.clear();
    deleteSections();
    colourSet = train.hasColour;
    if (train.hasColour) {
        red = train.red;
        green = train.green;
        blue = train.blue;
    }
    // Mapped even when the record names no colour: the sections built next still need one, and
    // then get the red, green and blue the track already had.
    mapColour(format);
    for (const LevelSection& section : train.sections) {
        TrackSection* built = TrackSectionFactory::build(section);
        built->setColour(colour);
        sections.append(built);
    }
    speed = train.speed.value_or(DEFAULT_TRAIN_SPEED);
    if (train.isRandom()) {
        int listed = listedCarriages(train);
        carriageNum = train.carriageNum.value_or(0) > 0 ? *train.carriageNum : listed;
        colourNum = train.colourNum.value_or(0);
        sfxRainbow = LevelDocument::specialNumber(train.carriages, "SFX_RAINBOW");
        sfxSpeed = LevelDocument::specialNumber(train.carriages, "SFX_SPEED");
        return;
    }
    // sequence() reads level, which therefore has to be assigned before this point.
    pattern = sequence();
    // A listed train shows how many carriages it sends and how many colours
    // they take.
    carriageNum = 0;
    colourNum = 0;
    for (const LevelBubble& carriage : train.carriages) {
        int number = carriage.number.value_or(1);
        if (number < 1) continue;
        carriageNum += number;
        // Colours count from 0, so the highest one in use plus one is the number of colours:
        // colours 0 and 4 give 5.
        colourNum = std::max(colourNum, static_cast<int>(::mapColour(carriage.type.c_str())) + 1);
    }
    sfxRainbow = 0;
    sfxSpeed = 0;
}

std::vector<int> LETrain::sequence() const
{
    std::vector<int> colours;
    if (level.isRandom()) return colours;
    for (const LevelBubble& carriage : level.carriages)
        for (int i = 0; i < carriage.number.value_or(1); i++) colours.push_back(::mapColour(carriage.type.c_str()));
    return colours;
}

void LETrain::setCarriageCounts(int carriages, int colours, int rainbows, int speeds)
{
    // A listed train with nothing listed has no order to keep.
    if (!level.isRandom() && pattern.empty()) makeRandom();
    if (!level.isRandom()) {
        if (carriages == carriageNum && colours == colourNum) return;
        const std::vector<int>& order = pattern;
        std::vector<int> edited;
        // With the pattern 0, 1, 2, asking for 5 carriages and 2 colours gives 0, 1, 0, 0, 1. The
        // pattern itself stays untouched, so typing 0 on the way to another number does not lose
        // the order.
        for (int i = 0; i < carriages && !order.empty(); i++) {
            int colour = order[static_cast<size_t>(i) % order.size()];
            edited.push_back(colours > 0 ? colour % colours : colour);
        }
        // Written again as runs of one colour, each one element.
        level.carriages.clear();
        for (int colour : edited) {
            if (!level.carriages.empty() && ::mapColour(level.carriages.back().type.c_str()) == colour) {
                level.carriages.back().number = level.carriages.back().number.value_or(1) + 1;
                continue;
            }
            LevelBubble carriage;
            carriage.type = colourName(colour);
            level.carriages.push_back(carriage);
        }
        // The counts shown come from the result, not the request: asking for 4 colours when the
        // pattern uses only 0 and 1 leaves colourNum at 2.
        carriageNum = static_cast<int>(edited.size());
        colourNum = 0;
        for (int colour : edited) colourNum = std::max(colourNum, colour + 1);
        return;
    }
    if (carriages == carriageNum && colours == colourNum && rainbows == sfxRainbow && speeds == sfxSpeed) return;
    carriageNum = carriages;
    colourNum = colours;
    sfxRainbow = rainbows;
    sfxSpeed = speeds;
}

void LETrain::makeRandom()
{
    if (level.isRandom()) return;
    level.random = "1";
    // With the list and the recorded counts gone, toLevel finds 0 carriages listed and so writes
    // the counts held here, which are raised to at least 1.
    level.carriages.clear();
    level.carriageNum.reset();
    level.colourNum.reset();
    colourNum = std::max(1, colourNum);
    carriageNum = std::max(1, carriageNum);
    sfxRainbow = 0;
    sfxSpeed = 0;
}

LevelTrain LETrain::toLevel() const
{
    LevelTrain train = level;
    // Values the file left to the game's defaults stay unwritten while they
    // are unchanged.
    if (level.speed || speed != DEFAULT_TRAIN_SPEED) train.speed = speed;
    train.hasColour = colourSet;
    if (colourSet) {
        train.red = red;
        train.green = green;
        train.blue = blue;
    }
    train.sections.clear();
    for (DListNode<TrackSection*>* n = sections.head; n; n = n->next) {
        const TrackSection* built = n->data;
        LevelSection section;
        section.type = built->getSectionType();
        section.start = built->getStartPosition();
        section.end = built->getEndPosition();
        if (section.type == SECTION_ARC) {
            const TrackArc* arc = static_cast<const TrackArc*>(built);
            section.centre = arc->getCentrePosition();
            section.rotation = arc->getRotation();
        } else if (section.type == SECTION_SPIRAL) {
            const TrackSpiral* spiral = static_cast<const TrackSpiral*>(built);
            section.centre = spiral->getCentrePosition();
            section.rotation = spiral->getRotation();
        }
        // Attributes the editor does not know are found again by position, and are taken over only
        // when the section type there is the same.
        size_t index = train.sections.size();
        if (index < level.sections.size() && level.sections[index].type == section.type)
            section.other = level.sections[index].other;
        train.sections.push_back(section);
    }
    if (!train.isRandom()) return train;
    if (level.colourNum || colourNum != 0) train.colourNum = colourNum;
    // Written if the record had a count or if the count differs from the listed sum: with 4 listed
    // and no recorded count, 4 stays unwritten and 6 is written.
    if (level.carriageNum || carriageNum != listedCarriages(level)) train.carriageNum = carriageNum;
    LevelDocument::setSpecialNumber(&train.carriages, "SFX_RAINBOW", sfxRainbow);
    LevelDocument::setSpecialNumber(&train.carriages, "SFX_SPEED", sfxSpeed);
    return train;
}
