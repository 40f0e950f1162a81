#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "app/ILoadSave.hpp"
#include "app/IWidget.hpp"
#include "app/Geometry.hpp"
#include "app/LevelState.hpp"
#include "app/List.hpp"
#include "app/ResourceNames.hpp"
#include "play/Celebration.hpp"
#include "play/DangerWatch.hpp"
#include "play/HudFields.hpp"
#include "play/HudLayout.hpp"
#include "play/LevelBackdrop.hpp"
#include "play/Score.hpp"
#include "play/TrackBridges.hpp"
#include "play/TrackMarks.hpp"

class Bullet;
class Cannon;
class LevelDocument;
class Theme;
class TrainStation;

// One screenful of play: the cannons and stations of a level file and the
// bullets in flight between them. Not on the window manager's stack: the game
// owns it and forwards the frame calls. Owns its cannons, stations and bullets.
class Level : public IWidget, public ILoadSave {
public:
    // More bullets than this in flight and no cannon fires.
    static const int MAX_BULLETS_IN_FLIGHT = 10;
    // The most cannons and trains a level may have; a level file with more
    // is refused (each costs time in every frame, and a level of thousands
    // took many seconds to build and tear down).
    static constexpr int MAX_CANNONS = 8;
    static constexpr int MAX_STATIONS = 16;

    explicit Level(SDL_Surface* screen);
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Turns and fires every cannon from the held keys; one key set steers them all.
    bool pollKeyStates() override;
    // One frame; nothing while the level is not active.
    void animate() override;
    // Copies what does not move (background, display strip, tracks; composed
    // once per level and theme) and draws what moves over it. The picture is
    // the one drawWhole gives.
    void draw(SDL_Surface* surface) override;
    // Draws every part afresh: the background, the display strip, each
    // station's track and train in turn, the bullets, the cannons, the text.
    void drawWhole(SDL_Surface* surface);
    // Composes the still picture again at the next draw; for anyone who
    // changes a track's look after loading.
    void invalidateBackdrop() { backdrop.invalidate(); }
    // In play, the left button aims every cannon at the point and fires, the
    // right button swaps; false otherwise.
    bool mouseDown(int x, int y) override;
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override
    {
        (void)key; (void)mod; (void)unicode;
        return false;
    }

    // Reads path followed by file with the level file's reader and builds
    // the level from what it read; fatal when the reader refuses the file.
    void load(const char* path, const char* file) override;
    // The same for a level element already parsed.
    void load(xmlDocPtr document, xmlNodePtr level) override;
    // Builds the cannons, then the stations, of a level the reader accepted.
    void load(const LevelDocument& model);

    // Playing, with the level timer reset.
    void startLevel();
    LevelState getState() const { return state; }
    void setNum(int n) { number = n; }
    int getNum() const { return number; }
    // The level file's "name", or one made from its file name.
    const char* getName() const { return name.c_str(); }
    // "first-steps.xml" and "first_steps.xml" read "First Steps".
    static std::string nameFromFile(const char* file);
    // Leaving play (pause, a question) stops the level's clock.
    void setActive(bool a) override;
    bool canFireBullet() const { return bullets.count <= MAX_BULLETS_IN_FLIGHT; }
    void bulletFired(Bullet* bullet);
    // Hands every bullet in flight to the first train it hits.
    void checkBulletHits();
    // Deletes everything loaded: ready, number 0.
    void initialise();

    // Where the cannon's aim guide ends: the first carriage its bullet would
    // meet, or the edge of the play area.
    Point aimGuideEnd(Cannon* cannon);
    // The whole screen, and the part of it above the head-up display.
    Rect screenArea() const;
    Rect playArea() const;

    // The marks at the ends (and starts on the screen) of the tracks.
    int getTrackMarkCount() const { return static_cast<int>(trackMarks.size()); }
    const TrackMark& getTrackMark(int i) const { return trackMarks[static_cast<size_t>(i)]; }
    // Where tracks cross: the later station's track passes over on a bridge.
    const TrackBridges& getBridges() const { return bridges; }

    List<TrainStation*>& getStations() { return stations; }
    List<Cannon*>& getCannons() { return cannons; }
    List<Bullet*>& getBullets() { return bullets; }
    // Bullets fired since loading, and carriages burst or bombed.
    int getShotsFired() const { return shotsFired; }
    int getRemovedCount();
    // The points of the game the level is played in; the trains tell it of
    // their bursts. Loading a level starts the level's own tally again.
    Score& getScore() { return score; }
    // The level file's optional "par", in seconds; 0 for none.
    int getPar() const { return par; }
    // Off: the score, the sparks and notes of bursts and the danger marks are
    // not drawn, to compare a screen with one of a game without them.
    void setCelebrating(bool on) { celebrating = on; }
    const Celebration& getCelebration() const { return celebration; }

    // How near the nearest train is to the end of its track: 0 while every
    // leading carriage is further than DANGER_DISTANCE from its end, rising
    // to 1 at the end. In danger the end mark pulses red and the warning
    // ticks, faster as it nears 1.
    double getDanger() const { return dangerWatch.getDanger(); }
    // A station's own danger, by its number in the list (0 when none).
    double getStationDanger(int station) const { return dangerWatch.getStationDanger(station); }
    // Warning ticks sounded since loading.
    int getWarningTicks() const { return dangerWatch.getTicks(); }
    // Once a level is lost the train that lost it rolls on into the end of
    // its track for a moment; settled when that is over (always, in the
    // other states). The game shows the level's outcome once settled.
    bool isSettled() const { return state != LEVEL_LOST || rollFrames >= ROLL_IN_FRAMES; }
    static constexpr int ROLL_IN_FRAMES = 40;
    // The game's own fields of the HUD strip, written with the level's:
    // the game's total time and the lives left (-1: no limit). A level
    // played alone (the tools) shows neither.
    void setGameFields(int totalTime, int lives);
    // A passing note `width` pixels wide (0: none) that the game writes in
    // the strip: the fields make room for it (see HudLayout::noteArea).
    void setHudNote(int width) { hudNoteWidth = width; }
    // Lays the HUD strip's fields out with the texts they show now, clear
    // of the cannons and their previews; the layout for checks.
    const HudLayout& arrangeHud();
    // A field's text as arrangeHud placed it; empty when not shown.
    std::string hudText(HudLayout::Field field) const;

private:
    void deleteAll();
    bool keyHeld(SDLKey key) const;
    void composeBackdrop(SDL_Surface* target);
    // The background, the HUD strip and the track marks, on the theme's target.
    void drawGround();
    // What is drawn over the still picture: aim guides, bullets, cannons, the text.
    void drawForeground(SDL_Surface* target);
    bool inPlayArea(int x, int y) const;
    void aimAllAt(int x, int y);
    void findBridges();
    void drawAimGuides(SDL_Surface* target);
    // The lost train's carriages roll on into the end of its track.
    void rollIn();

    int number;
    std::string name;
    LevelState state;
    SDL_Surface* surface;
    Theme* theme;
    List<TrainStation*> stations;
    DListIterator<TrainStation*> stationIter;
    List<Bullet*> bullets;
    DListIterator<Bullet*> bulletIter;
    List<Cannon*> cannons;
    DListIterator<Cannon*> cannonIter;
    SDLKey cannonLeftKey;
    SDLKey cannonRightKey;
    SDLKey fireKey;
    SDLKey swapKey;
    int shotsFired;
    Score score;
    int par;
    bool celebrating;
    HudFields hudFields;
    bool gameFieldsShown = false;
    int gameTotalTime = 0;
    int gameLives = 0;
    int hudNoteWidth = 0;
    LevelBackdrop backdrop;
    // The places the trains drew on in a frame (kept to spare reallocation).
    std::vector<SDL_Rect> trainAreas;
    std::vector<TrackMark> trackMarks;
    TrackBridges bridges;
    Celebration celebration;
    DangerWatch dangerWatch;
    int rollFrames = 0;
};
