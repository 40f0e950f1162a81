/*
 * Turns, aims, loads and fires a gun by passing bullets along a short queue: the factory's
 * popBullet() fills the waiting slot, animate() moves that bullet into the loaded slot once the
 * reload time has passed, and fireBullet() hands it to the caller with a velocity worked out from
 * the angle. A null slot is an empty one, so it is tested before use. Bullets store their own
 * positions, so a turn must move the loaded one, and a load, reload or swap must place both.
 */
#include "play/Cannon.hpp"

#include <algorithm>
#include <cmath>

#include "app/Clock.hpp"
#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/BulletFactory.hpp"
#include "play/LevelDocument.hpp"
#include "play/Rules.hpp"
#include "theme/Theme.hpp"

namespace {

const int DEFAULT_COLOURS = 3;
// The waiting bullet sits beside the cannon, down in the HUD strip.
const float NEXT_BULLET_OFFSET = 16.0f;
const float NEXT_BULLET_Y = HUD_TOP + 8.0f;

} // namespace

// Both slots stay empty and the factory's counts are zero until load() fills them.
Cannon::Cannon()
    : angle(0.0f), position(defaultCannonPosition()), bulletSpeed(0), bulletRate(0), lastShot(0),
      factory(new BulletFactory()), loadedBullet(nullptr), nextBullet(nullptr), canSwap(false)
{
}

Cannon::Cannon(Point p)
    : angle(0.0f), position(p), bulletSpeed(DEFAULT_CANNON_BULLET_SPEED),
      bulletRate(static_cast<unsigned>(DEFAULT_CANNON_RELOAD_MS)), lastShot(0), factory(new BulletFactory()),
      loadedBullet(nullptr), nextBullet(nullptr), canSwap(true)
{
    factory->resetFactory(DEFAULT_COLOURS);
    loadedBullet = factory->popBullet();
    nextBullet = factory->popBullet();
}

Cannon::~Cannon()
{
    delete factory;
    factory = nullptr;
    delete loadedBullet;
    loadedBullet = nullptr;
    delete nextBullet;
    nextBullet = nullptr;
}

void Cannon::load(xmlDocPtr document, xmlNodePtr node)
{
    (void)document;
    LevelCannon record;
    std::string error;
    if (!LevelDocument::readCannon(node, &record, &error)) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", error.c_str());
    load(record);
}

void Cannon::load(const LevelCannon& record)
{
    position = record.position;
    if (record.bulletSpeed) {
        bulletSpeed = *record.bulletSpeed;
    } else {
        bulletSpeed = DEFAULT_CANNON_BULLET_SPEED;
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Cannon: bulletspeed found but not correct defaulting to %d",
                             bulletSpeed);
    }
    if (record.bulletReloadTime) {
        bulletRate = static_cast<unsigned>(*record.bulletReloadTime);
    } else {
        bulletRate = static_cast<unsigned>(DEFAULT_CANNON_RELOAD_MS);
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Cannon: bulletrate found but not correct defaulting to %d",
                             static_cast<int>(bulletRate));
    }

    // Without bullets in the record the factory keeps the counts it already had.
    if (record.hasBullets) factory->load(record);

    // A cannon built at a point already holds two bullets, so they are freed before the slots are
    // refilled.
    delete loadedBullet;
    delete nextBullet;
    loadedBullet = factory->popBullet();
    nextBullet = factory->popBullet();
    placeBullets();
    canSwap = true;
}

Point Cannon::muzzlePosition() const
{
    // Angle 0 is upright and positive angles lean left: at 0 the muzzle is straight above the
    // pivot, at a quarter turn straight left of it.
    return Point(toSingle(position.x - MUZZLE_DISTANCE * std::sin(angle)),
                 toSingle(position.y - MUZZLE_DISTANCE * std::cos(angle)));
}

Point Cannon::nextBulletPosition() const
{
    return Point(position.x + NEXT_BULLET_OFFSET, NEXT_BULLET_Y);
}

void Cannon::placeBullets()
{
    if (loadedBullet) loadedBullet->setPosition(muzzlePosition());
    if (nextBullet) nextBullet->setPosition(nextBulletPosition());
}

void Cannon::rotateTo(double newAngle, double limit)
{
    // A step past the end stops at the limit without a sound: 88 degrees plus 3 gives 90, not 91.
    if (std::fabs(newAngle) > CANNON_MAX_ANGLE) {
        angle = static_cast<float>(limit);
    } else {
        angle = static_cast<float>(newAngle);
        Theme::Instance()->playSound(SND_CANNONMOVE);
    }
    if (loadedBullet) loadedBullet->setPosition(muzzlePosition());
}

void Cannon::rotateLeft()
{
    rotateTo(static_cast<double>(angle) + CANNON_TURN_STEP, CANNON_MAX_ANGLE);
}

void Cannon::rotateRight()
{
    rotateTo(static_cast<double>(angle) - CANNON_TURN_STEP, -CANNON_MAX_ANGLE);
}

bool Cannon::aimAt(Point target)
{
    double dx = static_cast<double>(target.x) - position.x;
    double dy = static_cast<double>(target.y) - position.y;
    // Straight below, or on the pivot itself, neither side is nearer. A target below but off to
    // one side goes on and is clamped to that side's limit.
    if (dy >= 0.0 && dx == 0.0) return false;
    // Measured from upright, hence the swapped and negated arguments: dx -10, dy -10 gives
    // atan2(10, 10), 45 degrees to the left.
    double wanted = std::max(-CANNON_MAX_ANGLE, std::min(CANNON_MAX_ANGLE, std::atan2(-dx, -dy)));
    float turned = static_cast<float>(wanted);
    // Compared as floats, the type angle is stored in, so aiming twice at the same target reports
    // no second turn.
    if (turned == angle) return false;
    // As loud as the keys: a sound for each step's worth of turning.
    bool audible = std::fabs(static_cast<double>(turned) - angle) >= CANNON_TURN_STEP / 2.0;
    angle = turned;
    if (audible) Theme::Instance()->playSound(SND_CANNONMOVE);
    if (loadedBullet) loadedBullet->setPosition(muzzlePosition());
    return true;
}

Bullet* Cannon::fireBullet()
{
    // Set even when nothing is loaded, so a call on an empty cannon restarts the reload wait.
    lastShot = getTicks();
    Bullet* fired = loadedBullet;
    loadedBullet = nullptr;
    if (!fired) return nullptr;
    Velocity v;
    v.speed = static_cast<double>(static_cast<unsigned>(bulletSpeed));
    // A quarter turn converts from zero at upright to zero along x: angle 0 becomes 90 degrees,
    // giving x near 0 and y equal to the speed, upwards.
    v.angle = static_cast<double>(angle) + M_PI / 2.0;
    v.x = std::cos(v.angle) * v.speed;
    v.y = std::sin(v.angle) * v.speed;
    fired->setVelocity(v);
    Theme::Instance()->playSound(SND_FIREBULLET);
    return fired;
}

void Cannon::doBulletSwap()
{
    if (!canSwap || !loadedBullet || !nextBullet) return;
    Bullet* swapped = loadedBullet;
    loadedBullet = nextBullet;
    nextBullet = swapped;
    placeBullets();
    // Stays false until animate() next reloads or a level is loaded.
    canSwap = false;
    Theme::Instance()->playSound(SND_CANNONRELOAD);
}

void Cannon::animate(LevelState state)
{
    if (state != LEVEL_PLAYING) return;
    if (!loadedBullet && getTicks() - lastShot > bulletRate) {
        // A factory that had nothing to give may have something now that
        // the colours on the trains have changed.
        if (!nextBullet) nextBullet = factory->popBullet();
        if (nextBullet) {
            loadedBullet = nextBullet;
            // May be null when the counts are used up; the bullet just loaded can still be fired.
            nextBullet = factory->popBullet();
            placeBullets();
            canSwap = true;
            Theme::Instance()->playSound(SND_CANNONRELOAD);
        }
    }
    if (loadedBullet) loadedBullet->animate();
    if (nextBullet) nextBullet->animate();
}

void Cannon::draw(SDL_Surface* surface)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Cannon::draw");
    // Drawn before the cannon, so the barrel covers it where they overlap.
    if (loadedBullet) loadedBullet->draw(surface);
    Theme::Instance()->drawOffsetSurface(GFX_CANNON, position, angle, 50, 80);
    // The next bubble last: the barrel turned low towards it passes under it.
    if (nextBullet) nextBullet->draw(surface);
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Cannon::finsihed draw");
}
