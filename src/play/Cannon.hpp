#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/ILoadSave.hpp"
#include "app/LevelState.hpp"

class Bullet;
class BulletFactory;
struct LevelCannon;

// The player's gun: turns, holds a loaded bullet at its muzzle and the next
// one beside it, fires, reloads after a fixed time and allows one swap per
// reload. Owns its factory and the two bullets it holds; a fired bullet
// belongs to the caller.
class Cannon : public ILoadSave {
public:
    Cannon();
    explicit Cannon(Point p);
    ~Cannon() override;
    Cannon(const Cannon&) = delete;
    Cannon& operator=(const Cannon&) = delete;

    // Takes its place, speeds and bullets from the level's record and loads
    // the first two bullets. A speed or reload time the record lacks is the
    // default, with a warning.
    void load(const LevelCannon& record);
    // Reads a "cannon" element (the level file's reader reads it); a refused
    // one ends the program.
    void load(xmlDocPtr document, xmlNodePtr node) override;
    using ILoadSave::load;

    float getAngle() const { return angle; }
    Point getPosition() const { return position; }
    void setBulletRate(unsigned rate) { bulletRate = rate; }
    void setBulletSpeed(unsigned s) { bulletSpeed = static_cast<int>(s); }
    int getBulletSpeed() const { return bulletSpeed; }
    unsigned getBulletRate() const { return bulletRate; }
    // The loaded bullet (null while reloading).
    Bullet* peakNextBullet() { return loadedBullet; }
    // The bullet waiting beside the cannon.
    Bullet* peakWaitingBullet() { return nextBullet; }
    BulletFactory* getFactory() { return factory; }
    bool canFireBullet() const { return loadedBullet != nullptr; }
    bool canBulletSwap() const { return canSwap; }

    // One step of 3 degrees; the angle stays within a quarter turn of upright.
    void rotateLeft();
    void rotateRight();
    // Points straight at `target` as far as the turning range allows (a
    // target below the pivot leaves the angle alone); true when it turned.
    bool aimAt(Point target);
    // The caller checks canFireBullet() first and owns the result.
    Bullet* fireBullet();
    void doBulletSwap();
    // Reloads and animates the bullets, only while the level is playing.
    void animate(LevelState state);
    void draw(SDL_Surface* surface);

    // Where the loaded and the waiting bullet sit.
    Point muzzlePosition() const;
    Point nextBulletPosition() const;

private:
    void rotateTo(double newAngle, double limit);
    void placeBullets();

    float angle;
    Point position;
    int bulletSpeed;
    unsigned bulletRate;
    Uint32 lastShot;
    BulletFactory* factory;
    Bullet* loadedBullet;
    Bullet* nextBullet;
    bool canSwap;
};
