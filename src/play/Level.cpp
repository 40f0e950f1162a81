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

// The text's line within the HUD strip.
const float HUD_TEXT_TOP = 230.0f;
const float HUD_TEXT_BOTTOM = 237.0f;

// The red ring round a track's end in danger: where it starts and how far
// it swells by the next tick.
const int DANGER_RING_RADIUS = 9;
const int DANGER_RING_GROWTH = 6;
// The lost train rolls into the end at this speed, picking up this much a
// frame up to the top speed (pixels a frame).
const double ROLL_IN_START_SPEED = 0.5;
const double ROLL_IN_SPEED_UP = 0.15;
const double ROLL_IN_TOP_SPEED = 5.0;

template <class T>
void deleteValues(List<T*>& list)
{
    for (DListNode<T*>* n = list.head; n; n = n->next) delete n->data;
    list.clear();
}

} // namespace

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
    stationDanger.clear();
    danger = 0.0;
    nextTick = 0;
    dangerFrames = 0;
    warningTicks = 0;
    rollFrames = 0;
}

std::string Level::nameFromFile(const char* file)
{
    std::string stem = file ? file : "";
    size_t slash = stem.find_last_of('/');
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    std::vector<std::string> words;
    std::string word;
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
        if (words[i].find_first_not_of("0123456789") == std::string::npos) {
            words.erase(words.begin(), words.begin() + static_cast<long>(i) + 1);
            break;
        }
    }
    std::string out;
    for (std::string& w : words) {
        if (w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
        out += (out.empty() ? "" : " ") + w;
    }
    return out;
}

void Level::setActive(bool a)
{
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
        station->getTrain()->setScore(&score);
    }
    findTrackMarks();
    findBridges();
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level:: Finsihed load node");
}

void Level::startLevel()
{
    state = LEVEL_PLAYING;
    LevelTimer::Instance()->reset();
}

void Level::bulletFired(Bullet* bullet)
{
    bullets.append(bullet);
    shotsFired++;
    score.shotFired();
}

bool Level::keyHeld(SDLKey key) const
{
    // A tap shorter than a frame counts as held for one frame.
    return key >= 0 && key < GP2X_KEYSTATE_SIZE && (keyStates[key] != 0 || GP2X_KeyTapped(key));
}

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
    if (GP2X_TakePointerMotion(&pointerX, &pointerY) && inPlayArea(pointerX, pointerY)) aimAllAt(pointerX, pointerY);
    for (cannonIter.start(); cannonIter.valid(); cannonIter.forth()) {
        Cannon* cannon = cannonIter.item();
        if (keyHeld(cannonLeftKey)) cannon->rotateLeft();
        if (keyHeld(cannonRightKey)) cannon->rotateRight();
        if (keyHeld(swapKey) && cannon->canBulletSwap()) cannon->doBulletSwap();
        if (keyHeld(fireKey) && canFireBullet() && cannon->canFireBullet()) bulletFired(cannon->fireBullet());
    }
    GP2X_KeyStatesPolled();
    return true;
}

Rect Level::playArea() const
{
    float width = surface ? static_cast<float>(surface->w) : 320.0f;
    float height = surface ? static_cast<float>(surface->h) : 240.0f;
    return Rect(0.0f, 0.0f, width, height - HUD_HEIGHT);
}

bool Level::inPlayArea(int x, int y) const
{
    Rect area = playArea();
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

bool Level::mouseDown(int x, int y)
{
    if (!active || state != LEVEL_PLAYING) return false;
    int button = GP2X_ClickButton();
    if (button == SDL_BUTTON_LEFT) {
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

void Level::findTrackMarks()
{
    // How far along the track the direction at either end is taken.
    const double SPAN = 6.0;
    trackMarks.clear();
    int stationNumber = -1;
    Rect screenArea(0.0f, 0.0f, surface ? static_cast<float>(surface->w) : 320.0f,
                    surface ? static_cast<float>(surface->h) : 240.0f);
    for (stationIter.start(); stationIter.valid(); stationIter.forth()) {
        stationNumber++;
        List<TrackSection*>& sections = stationIter.item()->getTrack()->getSections();
        if (!sections.head) continue;
        TrackSection* last = sections.tail->data;
        Point end = last->getEndPosition();
        Point before = end;
        last->move(&before, BACKWARDS, SPAN);
        // The picture points the way the train runs as it arrives.
        float endAngle = static_cast<float>(std::atan2(-(static_cast<double>(end.x) - before.x),
                                                       -(static_cast<double>(end.y) - before.y)));
        trackMarks.push_back({GFX_TRACK_END, end, endAngle, stationNumber});

        TrackSection* first = sections.head->data;
        Point start = first->getStartPosition();
        bool onScreen = start.x >= screenArea.x1 && start.x < screenArea.x2 && start.y >= screenArea.y1 &&
                        start.y < screenArea.y2;
        if (!onScreen) continue;
        Point after = start;
        first->move(&after, FORWARDS, SPAN);
        float startAngle = static_cast<float>(std::atan2(-(static_cast<double>(after.x) - start.x),
                                                         -(static_cast<double>(after.y) - start.y)));
        trackMarks.push_back({GFX_TRACK_START, start, startAngle, stationNumber});
    }
}

void Level::animate()
{
    if (!active) return;
    for (cannonIter.start(); cannonIter.valid(); cannonIter.forth()) cannonIter.item()->animate(state);

    for (int i = 0; i < NUM_COLOURS; i++) bubColors[i] = false;
    bubColorsSetup = false;
    for (stationIter.start(); stationIter.valid(); stationIter.forth()) stationIter.item()->animate(state);

    Rect screenRect(0.0f, 0.0f, surface ? static_cast<float>(surface->w) : 320.0f,
                    surface ? static_cast<float>(surface->h) : 240.0f);
    bulletIter.start();
    while (bulletIter.valid()) {
        Bullet* bullet = bulletIter.item();
        bullet->animate();
        if (bullet->onScreen(screenRect, false)) {
            bulletIter.forth();
            continue;
        }
        if (state == LEVEL_PLAYING) score.shotMissed();
        delete bullet;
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

    celebration.take(score);
    watchDanger();

    int cleared = 0;
    for (stationIter.start(); stationIter.valid(); stationIter.forth()) {
        TrainStation* station = stationIter.item();
        if (station->getTrainState() == TRAIN_REACHED_END) {
            state = LEVEL_LOST;
            rollFrames = 0;
            theme->playSound(SND_GAMEOVER);
            return;
        }
        if (station->getTrainState() == TRAIN_EMPTY && station->isStationEmpty()) cleared++;
    }
    if (cleared == stations.count) {
        state = LEVEL_WON;
        score.levelWon(LevelTimer::Instance()->getTime(), par);
        theme->playSound(SND_GAMEWON);
    }
}

int Level::warningInterval(double d)
{
    // From a tick a second at the edge of danger to three a second... and
    // six at the very end.
    const int SLOWEST = 30;
    const int FASTEST = 5;
    if (d <= 0.0) return SLOWEST;
    if (d >= 1.0) return FASTEST;
    return static_cast<int>(SLOWEST - (SLOWEST - FASTEST) * d);
}

double Level::getStationDanger(int station) const
{
    if (station < 0 || station >= static_cast<int>(stationDanger.size())) return 0.0;
    return stationDanger[static_cast<size_t>(station)];
}

void Level::watchDanger()
{
    stationDanger.assign(static_cast<size_t>(stations.count), 0.0);
    danger = 0.0;
    size_t i = 0;
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next, i++) {
        Train* train = n->data->getTrain();
        if (train->getCarriages().count == 0) continue;
        double left = train->getDistanceToEnd();
        if (!(left < DANGER_DISTANCE)) continue;
        double d = 1.0 - left / DANGER_DISTANCE;
        stationDanger[i] = d;
        if (d > danger) danger = d;
    }
    if (danger <= 0.0) {
        // Coming into danger again ticks at once.
        nextTick = 0;
        dangerFrames = 0;
        return;
    }
    dangerFrames++;
    if (--nextTick > 0) return;
    nextTick = warningInterval(danger);
    warningTicks++;
    theme->playSound(SND_WARNING);
}

void Level::rollIn()
{
    if (rollFrames >= ROLL_IN_FRAMES) return;
    rollFrames++;
    // Picking up speed as it goes.
    double step = std::min(ROLL_IN_TOP_SPEED, ROLL_IN_START_SPEED + ROLL_IN_SPEED_UP * rollFrames);
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next)
        if (n->data->getTrainState() == TRAIN_REACHED_END) n->data->getTrain()->rollIn(step);
}

void Level::drawDanger(SDL_Surface* target)
{
    if (!target || danger <= 0.0) return;
    for (const TrackMark& mark : trackMarks) {
        if (mark.picture != GFX_TRACK_END) continue;
        double d = getStationDanger(mark.station);
        if (d <= 0.0) continue;
        // A ring that swells from the mark at every tick and fades as it
        // grows; two at once when the end is near.
        int interval = warningInterval(d);
        int phase = interval - std::max(0, std::min(nextTick, interval));
        int radius = DANGER_RING_RADIUS + phase * DANGER_RING_GROWTH / interval;
        int fade = 255 - 160 * phase / interval;
        Uint32 red = SDL_MapRGB(target->format, static_cast<Uint8>(fade), static_cast<Uint8>(fade / 6), 0);
        theme->drawCircle(target, red, mark.position, radius);
        theme->drawCircle(target, red, mark.position, radius + 1);
        if (d > 0.5) theme->drawCircle(target, SDL_MapRGB(target->format, 255, 40, 20), mark.position, DANGER_RING_RADIUS - 1);
    }
}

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

void Level::drawWhole(SDL_Surface* target)
{
    float height = surface ? static_cast<float>(surface->h) : 240.0f;
    theme->drawSurface(GFX_BACKGROUND, Point(0.0f, 0.0f), 0.0f);
    theme->drawSurface(GFX_HUD, Point(0.0f, height - HUD_HEIGHT), 0.0f);
    // The marks go under the trains: a train reaching its end covers the hole.
    for (const TrackMark& mark : trackMarks)
        if (theme->hasGraphic(mark.picture)) theme->drawOffsetSurface(mark.picture, mark.position, mark.angle, 50, 50);
    int index = 0;
    for (stationIter.start(); stationIter.valid(); stationIter.forth(), index++) {
        stationIter.item()->getTrack()->draw(target);
        bridges.draw(target, index);
        stationIter.item()->getTrain()->draw(target);
    }
    drawForeground(target);
}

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
    SDL_Surface* previous = theme->getTargetSurface();
    float height = surface ? static_cast<float>(surface->h) : 240.0f;
    theme->initialise(picture);
    theme->drawSurface(GFX_BACKGROUND, Point(0.0f, 0.0f), 0.0f);
    theme->drawSurface(GFX_HUD, Point(0.0f, height - HUD_HEIGHT), 0.0f);
    // The marks go under the trains: a train reaching its end covers the hole.
    for (const TrackMark& mark : trackMarks)
        if (theme->hasGraphic(mark.picture)) theme->drawOffsetSurface(mark.picture, mark.position, mark.angle, 50, 50);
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
        theme->recordDrawnAreas(&trainAreas);
        train->draw(target);
        theme->recordDrawnAreas(nullptr);
        for (const SDL_Rect& area : trainAreas) backdrop.restoreTracksAfter(target, index, area);
    }
    drawForeground(target);
}

void Level::drawForeground(SDL_Surface* target)
{
    if (celebrating) {
        drawDanger(target);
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
    for (int f = 0; f < HudLayout::FIELD_COUNT; f++) {
        HudLayout::Field field = static_cast<HudLayout::Field>(f);
        if (!hudLayout.placed(field)) continue;
        Rect at = hudLayout.area(field);
        theme->drawText(FONT_SCORE, Rect(at.x1, HUD_TEXT_TOP, at.x2 + 1, HUD_TEXT_BOTTOM), VA_CENTRE, HA_LEFT, "%s",
                        hudText(field).c_str());
    }
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Level::Finished draw");
}

void Level::setGameFields(int totalTime, int lives)
{
    gameFieldsShown = true;
    gameTotalTime = totalTime;
    gameLives = lives;
}

const HudLayout& Level::arrangeHud()
{
    char text[TEXT_BUFFER_SIZE];
    auto set = [&](HudLayout::Field f, bool shown, const char* wideFormat, const char* narrowFormat, int value) {
        hudWide[f].clear();
        hudNarrow[f].clear();
        if (!shown) return;
        snprintf(text, sizeof(text), wideFormat, value);
        hudWide[f] = text;
        snprintf(text, sizeof(text), narrowFormat, value);
        hudNarrow[f] = text;
    };
    set(HudLayout::FIELD_TIME, true, "Time %d", "T%d", LevelTimer::Instance()->getTime());
    set(HudLayout::FIELD_SUM, gameFieldsShown, "Sum %d", "S%d", gameTotalTime);
    set(HudLayout::FIELD_SCORE, celebrating, "Score %d", "P%d", score.total());
    set(HudLayout::FIELD_LEVEL, number != 0, "Level %d", "L%d", number);
    if (gameFieldsShown && gameLives == -1) {
        hudWide[HudLayout::FIELD_LIVES] = "Infinite";
        hudNarrow[HudLayout::FIELD_LIVES] = "Inf";
    } else {
        set(HudLayout::FIELD_LIVES, gameFieldsShown, "Lives %d", "x%d", gameLives);
    }
    int wide[HudLayout::FIELD_COUNT], narrow[HudLayout::FIELD_COUNT];
    for (int f = 0; f < HudLayout::FIELD_COUNT; f++) {
        unsigned w = 0;
        if (!hudWide[f].empty()) theme->textSize(FONT_SCORE, &w, nullptr, "%s", hudWide[f].c_str());
        wide[f] = static_cast<int>(w);
        w = 0;
        if (!hudNarrow[f].empty()) theme->textSize(FONT_SCORE, &w, nullptr, "%s", hudNarrow[f].c_str());
        narrow[f] = static_cast<int>(w);
    }
    hudLayout.clearCannons();
    for (DListNode<Cannon*>* n = cannons.head; n; n = n->next)
        hudLayout.addCannon(n->data->getPosition(), n->data->nextBulletPosition());
    hudLayout.arrange(wide, narrow, hudNoteWidth);
    return hudLayout;
}

std::string Level::hudText(HudLayout::Field field) const
{
    if (!hudLayout.placed(field)) return "";
    return hudLayout.isShort(field) ? hudNarrow[field] : hudWide[field];
}

int Level::getRemovedCount()
{
    int removed = 0;
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next) removed += n->data->getTrain()->getRemovedCount();
    return removed;
}
