#include "play/BulletFactory.hpp"

#include <cstdlib>

#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/LevelDocument.hpp"
#include "play/Train.hpp"

namespace {

// Far more than a level can fire; keeps sums of hostile numbers in range.
const long MAX_COUNT = 100000;

long clampCount(long n)
{
    if (n < 0) return 0;
    return n > MAX_COUNT ? MAX_COUNT : n;
}

} // namespace

short BulletFactory::incDec = INITIAL_INC_DEC;

BulletFactory::BulletFactory() : colourNumber(0)
{
    for (int i = 0; i < NUM_COUNTS; i++) counts[i] = 0;
}

void BulletFactory::resetFactory(int n)
{
    colourNumber = n;
    // More than five colours still means only the colours: never unlimited
    // specials.
    int unlimited = n > NUM_COLOURS ? NUM_COLOURS : n;
    for (int i = 0; i < NUM_COUNTS; i++) counts[i] = i < unlimited ? UNLIMITED : 0;
    counts[NUM_COLOURS + SFX_NONE] = 0;
}

void BulletFactory::load(xmlDocPtr document, xmlNodePtr bullets)
{
    (void)document;
    LevelCannon record;
    std::string error;
    if (!LevelDocument::readBullets(bullets, &record, &error)) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", error.c_str());
    load(record);
}

void BulletFactory::load(const LevelCannon& record)
{
    if (record.colourNum) resetFactory(static_cast<int>(clampCount(*record.colourNum)));
    for (const LevelBubble& bullet : record.bullets) {
        int index = bullet.special.empty() ? mapColour(bullet.type.c_str())
                                           : NUM_COLOURS + mapSfxResourceID(bullet.type.c_str());
        int number = bullet.number.value_or(1);
        // -1 (unlimited) plus n leaves n - 1: a limited count.
        counts[index] = static_cast<int>(clampCount(static_cast<long>(counts[index]) + clampCount(number) + 1) - 1);
    }
    // The kind "none" is not a special: a special of an unknown name adds nothing.
    counts[NUM_COLOURS + SFX_NONE] = 0;
}

void BulletFactory::removeColor(int colour)
{
    if (colour >= 0 && colour < NUM_COLOURS) counts[colour] = 0;
}

bool BulletFactory::acceptable(int index, bool useColourFlags) const
{
    if (counts[index] == 0) return false;
    return !(useColourFlags && index < NUM_COLOURS && !bubColors[index]);
}

Bullet* BulletFactory::popBullet()
{
    incDec = static_cast<short>(-incDec);
    int start = rand() % NUM_COUNTS;
    int chosen = -1;
    // One scan of all ten entries, from a random start, alternately upwards
    // and downwards. When no colour still on the trains has a count, any
    // count will do; when nothing has a count the cannon stays empty.
    for (int pass = bubColorsSetup ? 0 : 1; pass < 2 && chosen < 0; pass++) {
        int index = start;
        for (int tried = 0; tried < NUM_COUNTS; tried++) {
            if (acceptable(index, pass == 0)) {
                chosen = index;
                break;
            }
            index = (index + incDec + NUM_COUNTS) % NUM_COUNTS;
        }
    }
    if (chosen < 0) return nullptr;
    if (counts[chosen] > 0) counts[chosen]--;
    Bullet* bullet = chosen < NUM_COLOURS ? new Bullet(static_cast<Colour>(chosen))
                                          : new Bullet(static_cast<SFX>(chosen - NUM_COLOURS));
    bullet->getBubble()->setMaxColour(colourNumber);
    return bullet;
}
