// The level checker: reads game files and every level they name the way the
// game does, and checks what the loaders cannot: that each track joins up
// and runs on screen, clear of the head-up display strip and of the cannons,
// where a cannon can reach it; that no two stretches of track lie so close
// that carriages on them would touch, except where two trains' tracks cross;
// that every colour a train carries can be fired. It prints one line per
// level and, with --coverage, which kinds of section, train, cannon and
// special bubble the games use between them.
//
//   orbrail-levelcheck [--coverage] GAMEFILE...
//   orbrail-levelcheck --resave LEVELFILE OUTFILE
//
// --resave reads a level into the level model the game and the editor share
// and writes it out again, as the editor saves it.
//
// Exit code 0 when every level passes (and, with --coverage, every kind is
// used), 1 otherwise or when a file is refused.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include "app/General.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "play/Bubble.hpp"
#include "play/Cannon.hpp"
#include "play/Carriage.hpp"
#include "play/LevelDocument.hpp"
#include "play/LevelFile.hpp"
#include "play/Track.hpp"
#include "play/TrackSection.hpp"
#include "play/TrainStation.hpp"

// The checker runs under the sanitizers in the test build; SDL's own
// allocations are not its leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libdbus\nleak:libpulse\nleak:libasound\nleak:libX11\nleak:libfontconfig\n";
}

namespace {

const double SAMPLE_STEP = 2.0;
const size_t MAX_SAMPLES = 20000;
// A carriage is 12 pixels across; its whole bubble stays on screen and above
// the head-up display strip (the bottom 14 pixels).
const double HALF_BUBBLE = 6.0;
const double HUD_TOP = 226.0;
// The first stretch of a track is its station: it may start at the edge.
const double STATION_LENGTH = 12.0;
// The cannon's picture reaches 33 pixels above its pivot; a carriage stays
// clear of it as it turns.
const double CANNON_CLEARANCE = 42.0;
// Carriages on different stretches of track never come this close.
const double TRACK_SEPARATION = 14.0;
// Stretches of one track nearer than this along it are neighbours, not
// different stretches.
const double NEIGHBOUR_ALONG = 40.0;
const double JOIN_TOLERANCE = 0.5;
// Two tracks that cross at 40 degrees or more stay this close for at most
// this far along either of them.
const double CROSSING_LENGTH = 44.0;

struct Sampled {
    std::vector<Point> points;
    bool reachedEnd;
};

struct Coverage {
    std::set<std::string> used;
    void add(const std::string& kind) { used.insert(kind); }
};

int problems = 0;

void problem(const char* level, const char* format, ...) ORBRAIL_PRINTF(2, 3);

void problem(const char* level, const char* format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    fprintf(stderr, "%s: %s\n", level, text);
    problems++;
}

void reportDeath(int exitCode, const char* message)
{
    (void)exitCode;
    fputs(message, stderr);
    size_t length = strlen(message);
    if (length == 0 || message[length - 1] != '\n') fputc('\n', stderr);
}

double distance(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

Sampled sampleTrack(Track* track)
{
    Sampled sampled;
    sampled.reachedEnd = false;
    Carriage probe(BLUE);
    probe.bubble->setPosition(track->getTrackStartPosition());
    for (size_t i = 0; i < MAX_SAMPLES; i++) {
        Point before = probe.bubble->getPosition();
        sampled.points.push_back(before);
        int result = track->move(&probe, FORWARDS, SAMPLE_STEP);
        if (result == TRACK_END_REACHED) {
            sampled.reachedEnd = true;
            break;
        }
        Point after = probe.bubble->getPosition();
        if (after.x == before.x && after.y == before.y) break;
    }
    return sampled;
}

std::string textAttribute(xmlNodePtr node, const char* name)
{
    char buffer[TEXT_BUFFER_SIZE];
    if (!readTextAttribute(node, name, buffer, sizeof(buffer))) return "";
    return buffer;
}

int intAttribute(xmlNodePtr node, const char* name, int fallback)
{
    int value = fallback;
    readIntAttribute(node, name, &value);
    return value;
}

std::vector<xmlNodePtr> children(xmlNodePtr node, const char* name)
{
    std::vector<xmlNodePtr> found;
    for (xmlNodePtr child = firstChildElement(node, name); child; child = nextSiblingElement(child, name))
        found.push_back(child);
    return found;
}

std::vector<xmlNodePtr> select(xmlDocPtr document, xmlNodePtr node, const char* expression)
{
    std::vector<xmlNodePtr> found;
    xmlXPathObjectPtr result = searchDocXpath(document, node, expression);
    int count = xpathNodeCount(result);
    for (int i = 0; i < count; i++) {
        xmlNodePtr n = result->nodesetval->nodeTab[i];
        if (n->type == XML_ELEMENT_NODE) found.push_back(n);
    }
    if (result) xmlXPathFreeObject(result);
    return found;
}

// What a level file says about the bubbles: the colours each train carries,
// the colours the cannons fire without limit, the kinds used.
void readBubbles(const char* name, xmlDocPtr document, xmlNodePtr root, Coverage* coverage, std::string* summary)
{
    int unlimited = 0;
    std::string bullets;
    for (xmlNodePtr cannon : select(document, root, "cannons/cannon")) {
        xmlNodePtr list = firstChildElement(cannon, "bullets");
        int colours = list ? intAttribute(list, "colour-num", 0) : 0;
        if (colours < 1) problem(name, "a cannon has no colour without limit: it could run dry");
        unlimited = std::max(unlimited, colours);
        if (!list) continue;
        for (xmlNodePtr bullet : children(list, "bullet")) {
            std::string type = textAttribute(bullet, "type");
            int number = intAttribute(bullet, "number", 1);
            if (textAttribute(bullet, "special").empty()) continue;
            coverage->add("bullet " + type);
            coverage->add("limited special bullets");
            char item[64];
            snprintf(item, sizeof(item), " %s x%d", type.c_str() + (type.compare(0, 4, "SFX_") == 0 ? 4 : 0), number);
            bullets += item;
        }
    }
    std::string trains;
    for (xmlNodePtr train : select(document, root, "trainstations/train")) {
        std::vector<xmlNodePtr> carriages = select(document, train, "carriages");
        if (carriages.size() != 1) continue;
        xmlNodePtr node = carriages[0];
        bool random = textAttribute(node, "random") == "1";
        int highest = 0;
        char item[96];
        if (random) {
            coverage->add("random train");
            highest = intAttribute(node, "colour-num", 0);
            snprintf(item, sizeof(item), " random(%d colours, %d)", highest, intAttribute(node, "carriage-num", 0));
        } else {
            coverage->add("fixed-sequence train");
            int count = 0;
            for (xmlNodePtr carriage : children(node, "carriage")) count += std::max(0, intAttribute(carriage, "number", 1));
            snprintf(item, sizeof(item), " fixed(%d)", count);
        }
        trains += item;
        int lightning = 0;
        for (xmlNodePtr carriage : children(node, "carriage")) {
            std::string type = textAttribute(carriage, "type");
            if (random && !textAttribute(carriage, "special").empty()) {
                coverage->add("train " + type);
                if (type == "SFX_SPEED") lightning += intAttribute(carriage, "number", 1);
                snprintf(item, sizeof(item), "+%s", type.c_str() + (type.compare(0, 4, "SFX_") == 0 ? 4 : 0));
                trains += item;
                continue;
            }
            highest = std::max(highest, static_cast<int>(mapColour(type.c_str())) + 1);
        }
        if (highest > unlimited)
            problem(name, "a train carries %d colours but the cannons fire only %d without limit", highest, unlimited);
        // Two lightning carriages in the pushed part can cancel the train's
        // speed exactly, and a train that nobody plays then never arrives.
        if (lightning > 1) problem(name, "a train carries %d lightning carriages: two can stop it for good", lightning);
    }
    *summary = "trains" + trains + "; bullets " + std::to_string(unlimited) + " colours" + bullets;
}

void checkLevel(const char* gamePath, const char* source, const char* theme, Coverage* coverage)
{
    char file[TEXT_BUFFER_SIZE];
    if (!mergeFilename(gamePath, source, file)) {
        problem(source, "path too long");
        return;
    }
    xmlDocPtr document = loadXMLDocument(file);
    if (!checkRootNode(document, "level")) {
        if (document) xmlFreeDoc(document);
        problem(source, "not a level file");
        return;
    }
    xmlNodePtr root = xmlDocGetRootElement(document);
    coverage->add(std::string("theme ") + theme);

    // The game's own loaders: a file they refuse ends the checker as it
    // would end the game.
    std::vector<Cannon*> cannons;
    for (xmlNodePtr node : select(document, root, "cannons/cannon")) {
        Cannon* cannon = new Cannon();
        cannon->load(document, node);
        cannons.push_back(cannon);
    }
    std::vector<TrainStation*> stations;
    for (xmlNodePtr node : select(document, root, "trainstations/train")) {
        TrainStation* station = new TrainStation();
        station->load(document, node);
        stations.push_back(station);
    }
    if (cannons.empty()) problem(source, "no cannon");
    if (stations.empty()) problem(source, "no train");
    if (cannons.size() >= 2) coverage->add("two cannons");
    if (stations.size() >= 2) coverage->add("two trains");
    if (stations.size() >= 3) coverage->add("three trains");

    std::vector<Sampled> tracks;
    double totalLength = 0.0;
    for (size_t t = 0; t < stations.size(); t++) {
        Track* track = stations[t]->getTrack();
        std::set<int> kinds;
        TrackSection* previous = nullptr;
        for (DListNode<TrackSection*>* n = track->getSections().head; n; n = n->next) {
            TrackSection* section = n->data;
            int type = section->getSectionType();
            kinds.insert(type);
            coverage->add(type == SECTION_LINE ? "line" : (type == SECTION_ARC ? "arc" : "spiral"));
            if (previous && distance(previous->getEndPosition(), section->getStartPosition()) > JOIN_TOLERANCE)
                problem(source, "train %zu: a section starts at (%.1f, %.1f), away from the end of the one before", t + 1,
                        section->getStartPosition().x, section->getStartPosition().y);
            previous = section;
        }
        if (kinds.size() >= 2) coverage->add("mixed track");
        if (kinds.size() >= 3) coverage->add("track of all three kinds");

        Sampled sampled = sampleTrack(track);
        if (!sampled.reachedEnd) problem(source, "train %zu: a carriage cannot run to the end of the track", t + 1);
        double along = 0.0;
        for (size_t i = 0; i < sampled.points.size(); i++, along += SAMPLE_STEP) {
            Point p = sampled.points[i];
            double margin = along < STATION_LENGTH ? 0.0 : HALF_BUBBLE;
            if (p.x < margin || p.x > SCREEN_WIDTH - margin || p.y < margin || p.y > HUD_TOP - HALF_BUBBLE) {
                problem(source, "train %zu: the track leaves the screen or meets the display strip at (%.1f, %.1f)", t + 1,
                        p.x, p.y);
                break;
            }
            bool reached = false;
            bool clear = true;
            for (Cannon* cannon : cannons) {
                Point pivot = cannon->getPosition();
                if (distance(p, pivot) < CANNON_CLEARANCE) clear = false;
                // A cannon turns a quarter turn either way from upright.
                if (p.y < pivot.y - HALF_BUBBLE) reached = true;
            }
            if (!clear) {
                problem(source, "train %zu: the track runs into a cannon at (%.1f, %.1f)", t + 1, p.x, p.y);
                break;
            }
            if (!reached) {
                problem(source, "train %zu: no cannon can reach the track at (%.1f, %.1f)", t + 1, p.x, p.y);
                break;
            }
        }
        // Stretches of this track that are not neighbours along it stay apart.
        bool crowded = false;
        size_t skip = static_cast<size_t>(NEIGHBOUR_ALONG / SAMPLE_STEP);
        for (size_t i = 0; i < sampled.points.size() && !crowded; i++) {
            for (size_t j = i + skip; j < sampled.points.size() && !crowded; j++) {
                if (distance(sampled.points[i], sampled.points[j]) < TRACK_SEPARATION) {
                    problem(source, "train %zu: the track comes back within %.0f pixels of itself at (%.1f, %.1f)", t + 1,
                            TRACK_SEPARATION, sampled.points[j].x, sampled.points[j].y);
                    crowded = true;
                }
            }
        }
        // Another train's track may cross this one, but only across it: a
        // short stretch near it, where carriages pass over each other. Along
        // a longer stretch the two trains would run side by side, touching.
        for (size_t o = 0; o < tracks.size(); o++) {
            double near = 0.0;
            for (size_t i = 0; i < sampled.points.size(); i++) {
                bool close = false;
                for (const Point& q : tracks[o].points) {
                    if (distance(sampled.points[i], q) < TRACK_SEPARATION) {
                        close = true;
                        break;
                    }
                }
                near = close ? near + SAMPLE_STEP : 0.0;
                if (near == SAMPLE_STEP) coverage->add("crossing tracks");
                if (near > CROSSING_LENGTH) {
                    problem(source, "trains %zu and %zu: the tracks run within %.0f pixels of each other at (%.1f, %.1f)",
                            o + 1, t + 1, TRACK_SEPARATION, sampled.points[i].x, sampled.points[i].y);
                    break;
                }
            }
        }
        totalLength += (sampled.points.size() - 1) * SAMPLE_STEP;
        tracks.push_back(sampled);
    }

    std::string summary;
    readBubbles(source, document, root, coverage, &summary);
    printf("%-32s %-7s cannons %zu, track %4.0f px, %s\n", source, theme, cannons.size(), totalLength, summary.c_str());

    for (Cannon* cannon : cannons) delete cannon;
    for (TrainStation* station : stations) delete station;
    xmlFreeDoc(document);
}

void checkGame(const char* gameFile, Coverage* coverage)
{
    std::string path(gameFile);
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    xmlDocPtr document = loadXMLDocument(gameFile);
    if (!checkRootNode(document, "game")) {
        if (document) xmlFreeDoc(document);
        problem(gameFile, "not a game file");
        return;
    }
    xmlNodePtr root = xmlDocGetRootElement(document);
    std::vector<xmlNodePtr> levels = children(root, "level");
    printf("%s: %zu levels\n", gameFile, levels.size());
    if (levels.empty()) problem(gameFile, "no level");
    for (xmlNodePtr level : levels) {
        std::string source = textAttribute(level, "src");
        std::string theme = textAttribute(level, "theme");
        if (source.empty()) {
            problem(gameFile, "a level without src");
            continue;
        }
        if (theme.empty()) problem(gameFile, "level %s has no theme", source.c_str());
        // The game looks for themes beside the levels' directory.
        std::string themeFile = directory + "../themes/" + (theme.empty() ? "default" : theme) + "/theme.xml";
        if (!fileExist(themeFile.c_str())) problem(gameFile, "level %s: no theme file %s", source.c_str(), themeFile.c_str());
        checkLevel(directory.c_str(), source.c_str(), theme.empty() ? "default" : theme.c_str(), coverage);
    }
    xmlFreeDoc(document);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && strcmp(argv[1], "--resave") == 0) {
        LevelDocument level;
        std::string error;
        if (!level.read(argv[2], &error)) {
            fprintf(stderr, "%s: %s%s", argv[2], error.c_str(), !error.empty() && error.back() == '\n' ? "" : "\n");
            return 1;
        }
        if (!level.write(argv[3])) {
            fprintf(stderr, "%s: cannot be written\n", argv[3]);
            return 1;
        }
        return 0;
    }
    bool wantCoverage = false;
    std::vector<const char*> games;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--coverage") == 0) {
            wantCoverage = true;
        } else if (argv[i][0] == '-') {
            fputs("usage: orbrail-levelcheck [--coverage] GAMEFILE... | --resave LEVELFILE OUTFILE\n", stderr);
            return 2;
        } else {
            games.push_back(argv[i]);
        }
    }
    if (games.empty()) {
        fputs("usage: orbrail-levelcheck [--coverage] GAMEFILE... | --resave LEVELFILE OUTFILE\n", stderr);
        return 2;
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Log::setDieHandler(reportDeath);
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        Log::Instance()->die(1, SEV_FATAL, "Couldn't initialize SDL: %s\n", SDL_GetError());
    if (!setScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT))
        Log::Instance()->die(2, SEV_FATAL, "Couldn't set %d x %d x 16 video mode: %s\n", SCREEN_WIDTH, SCREEN_HEIGHT,
                             SDL_GetError());

    Coverage coverage;
    for (const char* game : games) checkGame(game, &coverage);

    if (wantCoverage) {
        static const char* const wanted[] = {"line", "arc", "spiral", "mixed track", "track of all three kinds",
                                             "two trains", "three trains", "two cannons", "crossing tracks", "random train",
                                             "fixed-sequence train", "train SFX_RAINBOW", "train SFX_SPEED",
                                             "bullet SFX_RAINBOW", "bullet SFX_SPEED", "bullet SFX_BOMB",
                                             "bullet SFX_COLOUR_BOMB", "limited special bullets", "theme default",
                                             "theme night"};
        printf("coverage:");
        for (const char* kind : wanted) {
            bool used = coverage.used.count(kind) > 0;
            printf(" [%s%s]", used ? "" : "MISSING ", kind);
            if (!used) problems++;
        }
        printf("\n");
    }
    SDL_Quit();
    if (problems) {
        fprintf(stderr, "%d problem(s)\n", problems);
        return 1;
    }
    return 0;
}
