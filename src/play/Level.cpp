/*
 * Builds a level's cannons and stations from a level model, steps them and the bullets in flight,
 * decides the outcome and draws it all. A level is loaded, then started with startLevel; after
 * that input turns and fires the cannons, animate moves everything, and draw shows it. The clock,
 * the hits and the outcome are worked out only in LEVEL_PLAYING. Drawing puts the trains over a
 * still picture and falls back to drawing every part when there is none. The list iterators are
 * members shared by the methods, so a loop must not call a method that moves the same iterator.
 */
#include "play/Level.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/DataFiles.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/Options.hpp"
#include "app/Text.hpp"
#include "play/AimGuide.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/BulletFactory.hpp"
#include "play/Cannon.hpp"
#include "play/LevelDocument.hpp"
#include "play/LevelTimer.hpp"
#include "play/Rules.hpp"
#include "play/Track.hpp"
#include "play/TrackSection.hpp"
#include "play/TrainStation.hpp"
#include "play/Train.hpp"
#include "theme/Theme.hpp"

namespace {

// The lost train rolls into the end at this speed, picking up this much a
// frame up to the top speed (pixels a frame).
const double ROLL_IN_START_SPEED = 0.5;
// With these numbers the top speed is reached on frame 30 of the roll's 40: 0.5 + 0.15 * 30 = 5.0.
// The whole roll adds up to about 135 pixels.
const double ROLL_IN_SPEED_UP = 0.15;
const double ROLL_IN_TOP_SPEED = 5.0;

// The lists hold plain pointers, so each item is deleted through its node before the nodes are
// cleared.
template <class T>
void deleteValues(List<T*>& list)
{
    for (DListNode<T*>* n = list.head; n; n = n->next) delete n->data;
    list.clear();
}

} // namespace

// The iterators take the address of their lists, and the keys are read from the options once,
// here: a key changed later does not reach a level already built.
Level::Level(SDL_Surface* screen)
    : IWidget(), number(0), state(LEVEL_READY), surface(screen), theme(Theme::Instance()), stations(),
      stationIter(&stations, nullptr), bullets(), bulletIter(&bullets, nullptr), cannons(),
      cannonIter(&cannons, nullptr), cannonLeftKey(static_cast<SDLKey>(Options::Instance()->getCannonLeftKey())),
      cannonRightKey(static_cast<SDLKey>(Options::Instance()->getCannonRightKey())),
      fireKey(static_cast<SDLKey>(Options::Instance()->getFireKey())),
      swapKey(static_cast<SDLKey>(Options::Instance()->getSwapKey())), shotsFired(0), par(0),
      celebrating(true)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level::constructor");
    active = true;
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level::constructor end");
}

Level::~Level()
{
    deleteAll();
}

void Level::deleteAll()
{
    deleteValues(cannons);
    deleteValues(stations);
    deleteValues(bullets);
}

// Also forgets what was derived from the old stations (marks, bridges, still picture), since those
// are deleted here. What the game set, such as its HUD fields, the note width and the celebrating
// switch, stays as it was.
void Level::initialise()
{
    deleteAll();
    backdrop.invalidate();
    state = LEVEL_READY;
    // The box of a level not started yet shows its time as 0, not the time
    // of the level played before it.
    LevelTimer::Instance()->reset();
    number = 0;
    name.clear();
    shotsFired = 0;
    score.newLevel();
    par = 0;
    trackMarks.clear();
    bridges.clear();
    celebration.clear();
    dangerWatch.clear();
    rollFrames = 0;
}

std::string Level::nameFromFile(const char* file)
{
    std::string stem = file ? file : "";
    size_t slash = stem.find_last_of('/');
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    size_t dot = stem.find_last_of('.');
    // A dot in first place is kept, so a name that is all extension does not become empty.
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    std::vector<std::string> words;
    std::string word;
    // The added "-" ends the last word, so it is stored by the same branch as the others.
    for (char c : stem + "-") {
        if (c == '-' || c == '_' || c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // "main-01-first-steps": the game's name and the level's number are
    // shown already; the words after the number are the level's own.
    for (size_t i = 0; i + 1 < words.size(); i++) {
        // Only the first all-digit word counts, and the loop stops short of the last word, so a
        // name is never erased whole: "level-07" gives "Level 07", and "2-3-go" gives "3 Go".
        if (words[i].find_first_not_of("0123456789") == std::string::npos) {
            words.erase(words.begin(), words.begin() + static_cast<long>(i) + 1);
            break;
        }
    }
    std::string out;
    for (std::string& w : words) {
        // Only plain a to z is raised; other first characters stay. Empty words were never stored,
        // so w[0] exists.
        if (w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
        out += (out.empty() ? "" : " ") + w;
    }
    return out;
}

void Level::setActive(bool a)
{
    // Pauses only on the change from active to inactive; a second call with false finds active
    // already off and leaves the clock alone.
    if (active && !a && state == LEVEL_PLAYING) LevelTimer::Instance()->pause();
    active = a;
}

void Level::load(const char* path, const char* file)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level:: load filename");
    initialise();
    char filename[TEXT_BUFFER_SIZE];
    if (!mergeFilename(path, file, filename))
        Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Level load failed [path too long] %s%s", path, file);
    // The level is played as the level model holds it, the model the editor
    // writes: what the game plays and what the editor keeps cannot drift apart.
    LevelDocument model;
    std::string error;
    if (!model.read(filename, &error)) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", error.c_str());
    load(model);
    // Has to follow load(model), which overwrites the name with the model's, empty or not.
    if (name.empty()) name = nameFromFile(file);
    theme->playThemeMusic();
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level:: Finsihed load filename");
}

void Level::load(xmlDocPtr document, xmlNodePtr level)
{
    LevelDocument model;
    std::string error;
    if (!model.read(document, level, &error)) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", error.c_str());
    load(model);
}

// Appends to the lists without emptying them, so a level that has been used before needs
// initialise first. The state stays as it is; startLevel begins play.
void Level::load(const LevelDocument& model)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level:: load node");
    // The first bullets are chosen while loading: flags and the scan
    // direction left over from the previous level must not steer them.
    bubColorsSetup = false;
    BulletFactory::newLevel();
    backdrop.invalidate();
    // As long as the text the game shows may be.
    name = model.name.substr(0, TEXT_BUFFER_SIZE - 1);
    par = model.parSeconds();
    for (const LevelCannon& record : model.cannons) {
        Cannon* cannon = new Cannon();
        cannons.append(cannon);
        cannon->load(record);
    }
    for (const LevelTrain& record : model.trains) {
        TrainStation* station = new TrainStation();
        stations.append(station);
        station->load(record);
        // The trains get a pointer to this level's own score, which holds because the level
        // deletes its stations itself and cannot be copied.
        station->getTrain()->setScore(&score);
    }
    // Marks and bridges are worked out from the whole list of stations, so they wait until the
    // last one is loaded.
    trackMarks = findTrackMarks(stations, screenArea());
    findBridges();
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level:: Finsihed load node");
}

void Level::startLevel()
{
    state = LEVEL_PLAYING;
    LevelTimer::Instance()->reset();
}

// The one way a shot enters play: the level takes over the bullet and will delete it, and both
// shot counts go up together.
void Level::bulletFired(Bullet* bullet)
{
    bullets.append(bullet);
    shotsFired++;
    score.shotFired();
}

// The range is tested before the array is read, so a key code outside it counts as not held.
// keyStates must not be null; pollKeyStates checks that first.
bool Level::keyHeld(SDLKey key) const
{
    // A tap shorter than a frame counts as held for one frame.
    return key >= 0 && key < GP2X_KEYSTATE_SIZE && (keyStates[key] != 0 || GP2X_KeyTapped(key));
}

// Gives true without reading anything while the level is inactive, and false when there are no key
// states or the level is not in play.
bool Level::pollKeyStates()
{
    if (!active) return true;
    if (!keyStates) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "KeyStates NULL");
        return false;
    }
    if (state != LEVEL_PLAYING) return false;
    // The desktop's mouse: the cannons follow the pointer over the play area
    // whenever it moves; the keys turn them on from there.
    int pointerX = 0, pointerY = 0;
    // The motion is taken even when the pointer is over the HUD strip; it just turns no cannon
    // then.
    if (GP2X_TakePointerMotion(&pointerX, &pointerY) && inPlayArea(pointerX, pointerY)) aimAllAt(pointerX, pointerY);
    for (cannonIter.start(); cannonIter.valid(); cannonIter.forth()) {
        Cannon* cannon = cannonIter.item();
        if (keyHeld(cannonLeftKey)) cannon->rotateLeft();
        if (keyHeld(cannonRightKey)) cannon->rotateRight();
        // The swap comes before the shot, so with both keys held a cannon swaps first and fires
        // afterwards in the same poll.
        if (keyHeld(swapKey) && cannon->canBulletSwap()) cannon->doBulletSwap();
        // The limit is asked again for each cannon, as every shot adds to the count: with 10
        // bullets in flight the first ready cannon fires the 11th and the next one is refused.
        if (keyHeld(fireKey) && canFireBullet() && cannon->canFireBullet()) bulletFired(cannon->fireBullet());
    }
    // Comes after the loop, so every cannon has asked about a tapped key before the poll is
    // reported as done.
    GP2X_KeyStatesPolled();
    return true;
}

Rect Level::screenArea() const
{
    // Without a surface the standard screen size stands in, so the areas can still be worked out.
    float width = surface ? static_cast<float>(surface->w) : static_cast<float>(SCREEN_WIDTH);
    float height = surface ? static_cast<float>(surface->h) : static_cast<float>(SCREEN_HEIGHT);
    return Rect(0.0f, 0.0f, width, height);
}

Rect Level::playArea() const
{
    Rect area = screenArea();
    area.y2 -= HUD_HEIGHT;
    return area;
}

bool Level::inPlayArea(int x, int y) const
{
    Rect area = playArea();
    // The right and bottom edges are outside, so the first row of the HUD strip does not count as
    // play area.
    return x >= area.x1 && x < area.x2 && y >= area.y1 && y < area.y2;
}

void Level::aimAllAt(int x, int y)
{
    for (cannonIter.start(); cannonIter.valid(); cannonIter.forth())
        cannonIter.item()->aimAt(Point(static_cast<float>(x), static_cast<float>(y)));
    // The virtual mouse stays off in play; the desktop's own pointer shows
    // where the player aims once it is used.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetVideoSurface()) SDL_ShowCursor(SDL_ENABLE);
}

// A left or right click in play returns true even when no cannon was ready to fire or swap.
bool Level::mouseDown(int x, int y)
{
    if (!active || state != LEVEL_PLAYING) return false;
    int button = GP2X_ClickButton();
    if (button == SDL_BUTTON_LEFT) {
        // A click on the HUD strip still fires, but along the angle the cannons already have.
        if (inPlayArea(x, y)) aimAllAt(x, y);
        for (cannonIter.start(); cannonIter.valid(); cannonIter.forth()) {
            Cannon* cannon = cannonIter.item();
            if (canFireBullet() && cannon->canFireBullet()) bulletFired(cannon->fireBullet());
        }
        return true;
    }
    if (button == SDL_BUTTON_RIGHT) {
        for (cannonIter.start(); cannonIter.valid(); cannonIter.forth())
            if (cannonIter.item()->canBulletSwap()) cannonIter.item()->doBulletSwap();
        return true;
    }
    return false;
}

// The guide stops at the play area's edge, while animate lets a bullet fly on until it leaves the
// whole screen.
Point Level::aimGuideEnd(Cannon* cannon)
{
    return AimGuide::endPoint(cannon->muzzlePosition(), cannon->getAngle(), stations, playArea());
}

void Level::drawAimGuides(SDL_Surface* target)
{
    if (!target || !Options::Instance()->getAimGuide()) return;
    if (state != LEVEL_PLAYING && state != LEVEL_READY) return;
    Uint32 colour = theme->getAimGuideColour(target);
    for (cannonIter.start(); cannonIter.valid(); cannonIter.forth()) {
        Cannon* cannon = cannonIter.item();
        AimGuide::draw(target, cannon->muzzlePosition(), aimGuideEnd(cannon), colour);
    }
}

// Everything moves first, and only then are hits, danger and the outcome judged, so they all see
// the same frame. Cannons, stations and bullets keep moving in every state while the level is
// active.
void Level::animate()
{
    if (!active) return;
    for (cannonIter.start(); cannonIter.valid(); cannonIter.forth()) cannonIter.item()->animate(state);

    // The colour flags are cleared before the stations animate, and bubColorsSetup turns true
    // again only after all of them have, and only in play.
    for (int i = 0; i < NUM_COLOURS; i++) bubColors[i] = false;
    bubColorsSetup = false;
    for (stationIter.start(); stationIter.valid(); stationIter.forth()) stationIter.item()->animate(state);

    Rect screenRect = screenArea();
    bulletIter.start();
    while (bulletIter.valid()) {
        Bullet* bullet = bulletIter.item();
        bullet->animate();
        if (bullet->onScreen(screenRect, false)) {
            bulletIter.forth();
            continue;
        }
        // Bullets that fly off before or after play are deleted without counting as misses.
        if (state == LEVEL_PLAYING) score.shotMissed();
        delete bullet;
        // No forth follows: the loop relies on remove leaving the iterator at the next bullet.
        bullets.remove(bulletIter);
    }
    celebration.animate();
    if (state == LEVEL_LOST) rollIn();

    if (state != LEVEL_PLAYING) {
        celebration.take(score);
        return;
    }
    bubColorsSetup = true;
    LevelTimer::Instance()->increment();
    checkBulletHits();

    // Taken after the hits and before the outcome is decided, because a loss returns early and
    // would otherwise put off this frame's bursts.
    celebration.take(score);
    if (dangerWatch.watch(stations)) theme->playSound(SND_WARNING);

    int cleared = 0;
    for (stationIter.start(); stationIter.valid(); stationIter.forth()) {
        TrainStation* station = stationIter.item();
        // A loss goes before a win: one train at its end loses the level even when all the others
        // are cleared.
        if (station->getTrainState() == TRAIN_REACHED_END) {
            state = LEVEL_LOST;
            // The roll starts on the next frame, when animate finds LEVEL_LOST; until
            // ROLL_IN_FRAMES have passed, isSettled stays false.
            rollFrames = 0;
            theme->playSound(SND_GAMEOVER);
            return;
        }
        // An empty train is not enough; its station must be empty too before it counts as cleared.
        if (station->getTrainState() == TRAIN_EMPTY && station->isStationEmpty()) cleared++;
    }
    if (cleared == stations.count) {
        state = LEVEL_WON;
        score.levelWon(LevelTimer::Instance()->getTime(), par);
        theme->playSound(SND_GAMEWON);
    }
}

// Only trains that reached their end move; the others stand. The step is taken from the frame
// number, so it needs no speed kept between calls.
void Level::rollIn()
{
    if (rollFrames >= ROLL_IN_FRAMES) return;
    rollFrames++;
    // Picking up speed as it goes.
    double step = std::min(ROLL_IN_TOP_SPEED, ROLL_IN_START_SPEED + ROLL_IN_SPEED_UP * rollFrames);
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next)
        if (n->data->getTrainState() == TRAIN_REACHED_END) n->data->getTrain()->rollIn(step);
}

// Stations are asked in list order and the first to take the bubble ends the search, so one bullet
// cannot hit two trains. The bullet is deleted after that, so a station must not hold on to the
// bubble it was passed.
void Level::checkBulletHits()
{
    bulletIter.start();
    while (bulletIter.valid()) {
        Bullet* bullet = bulletIter.item();
        bool taken = false;
        for (stationIter.start(); stationIter.valid() && !taken; stationIter.forth())
            taken = stationIter.item()->checkCollisionAndAdd(bullet->getBubble());
        if (!taken) {
            bulletIter.forth();
            continue;
        }
        delete bullet;
        bullets.remove(bulletIter);
    }
}

// Takes no surface: it draws wherever the theme points, which composeBackdrop switches to the
// still picture and drawWhole leaves alone.
void Level::drawGround()
{
    theme->drawSurface(GFX_BACKGROUND, Point(0.0f, 0.0f), 0.0f);
    theme->drawSurface(GFX_HUD, Point(0.0f, playArea().y2), 0.0f);
    // The marks go under the trains: a train reaching its end covers the hole.
    for (const TrackMark& mark : trackMarks)
        if (theme->hasGraphic(mark.picture)) theme->drawOffsetSurface(mark.picture, mark.position, mark.angle, 50, 50);
}

// The order here is the rule draw has to match: a later station's track and bridges cover the
// trains of earlier stations, and its own train goes on top of them.
void Level::drawWhole(SDL_Surface* target)
{
    drawGround();
    int index = 0;
    for (stationIter.start(); stationIter.valid(); stationIter.forth(), index++) {
        stationIter.item()->getTrack()->draw(target);
        bridges.draw(target, index);
        stationIter.item()->getTrain()->draw(target);
    }
    drawForeground(target);
}

// The tracks are passed in station order, so the index given to bridges.draw is the station's
// place in the list.
void Level::findBridges()
{
    std::vector<Track*> tracks;
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next) tracks.push_back(n->data->getTrack());
    bridges.find(tracks);
}

void Level::composeBackdrop(SDL_Surface* target)
{
    if (!backdrop.start(target, theme->getGeneration())) return;
    SDL_Surface* picture = backdrop.getSurface();
    // Kept so that the theme can be pointed back once the picture is done; otherwise later drawing
    // would land in the still picture.
    SDL_Surface* previous = theme->getTargetSurface();
    theme->initialise(picture);
    drawGround();
    // Each track is also drawn alone over a clear and a full picture, to
    // learn which pixels it covers whatever their colour.
    bool overlapsKnown = true;
    int index = 0;
    for (stationIter.start(); stationIter.valid(); stationIter.forth(), index++) {
        Track* track = stationIter.item()->getTrack();
        SDL_Surface* clear = backdrop.newProbe(false);
        SDL_Surface* full = backdrop.newProbe(true);
        if (clear && full) {
            theme->initialise(clear);
            track->draw(clear);
            bridges.draw(clear, index);
            theme->initialise(full);
            track->draw(full);
            bridges.draw(full, index);
            backdrop.markTrack(index, clear, full);
        } else {
            overlapsKnown = false;
        }
        // The probes are freed for each track, so at most two exist at a time.
        if (clear) SDL_FreeSurface(clear);
        if (full) SDL_FreeSurface(full);
        theme->initialise(picture);
        track->draw(picture);
        bridges.draw(picture, index);
    }
    theme->initialise(previous);
    // Without the probes the overlaps are unknown: no still picture then.
    if (!overlapsKnown) backdrop.invalidate();
}

void Level::draw(SDL_Surface* target)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level::draw");
    if (!target) return;
    if (!backdrop.fits(target, theme->getGeneration())) composeBackdrop(target);
    // Asked again because composing may have failed; the frame is then drawn whole, and the next
    // draw tries to compose once more.
    if (!backdrop.fits(target, theme->getGeneration())) {
        drawWhole(target);
        return;
    }
    backdrop.copyTo(target);
    int index = 0;
    for (stationIter.start(); stationIter.valid(); stationIter.forth(), index++) {
        Train* train = stationIter.item()->getTrain();
        if (!backdrop.hasTracksAfter(index)) {
            train->draw(target);
            continue;
        }
        // Where a later track crosses this train, the track lies on top.
        trainAreas.clear();
        // Records the rectangles this train draws on, so only those are searched for later tracks.
        // Recording must stop before anything else is drawn.
        theme->recordDrawnAreas(&trainAreas);
        train->draw(target);
        theme->recordDrawnAreas(nullptr);
        for (const SDL_Rect& area : trainAreas) backdrop.restoreTracksAfter(target, index, area);
    }
    drawForeground(target);
}

// Goes from the bottom up: danger marks and burst effects, guides, bullets, cannons, and last the
// HUD text, so bullets and cannons are not hidden by the effects.
void Level::drawForeground(SDL_Surface* target)
{
    if (celebrating) {
        dangerWatch.draw(target, theme, trackMarks);
        celebration.draw(target, playArea());
    }
    drawAimGuides(target);
    for (bulletIter.start(); bulletIter.valid(); bulletIter.forth()) bulletIter.item()->draw(target);
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level::Cannons");
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level::draw Cannons");
    for (cannonIter.start(); cannonIter.valid(); cannonIter.forth()) cannonIter.item()->draw(target);
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level::finsihed draw Cannons");
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level::Name");
    // In the display strip, below every track and clear of the cannons:
    // always in sight, never over a track and never under a cannon.
    arrangeHud();
    // Relies on the arrangeHud call just before it, which lays out this frame's values.
    hudFields.draw(theme);
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level::Finished draw");
}

// The fields stay shown from the first call on; loading another level does not hide them.
void Level::setGameFields(int totalTime, int lives)
{
    gameFieldsShown = true;
    gameTotalTime = totalTime;
    gameLives = lives;
}

const HudLayout& Level::arrangeHud()
{
    HudFields::Values values;
    values.time = LevelTimer::Instance()->getTime();
    values.sumShown = gameFieldsShown;
    values.sum = gameTotalTime;
    values.scoreShown = celebrating;
    values.score = score.total();
    values.level = number;
    values.livesShown = gameFieldsShown;
    values.lives = gameLives;
    values.noteWidth = hudNoteWidth;
    return hudFields.arrange(theme, values, cannons);
}

// Reads the last layout, so after a change of values arrangeHud has to run first.
std::string Level::hudText(HudLayout::Field field) const
{
    return hudFields.text(field);
}

// Walks the nodes with its own pointer and leaves stationIter alone, so it may be called inside a
// loop over the stations.
int Level::getRemovedCount()
{
    int removed = 0;
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next) removed += n->data->getTrain()->getRemovedCount();
    return removed;
}
