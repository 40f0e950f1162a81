/*
 * Checks the problems LevelCheck finds in a level description. The first test takes one playable
 * level, spoils a single thing in the document already read, and looks at the text and severity of
 * the first problem. The second reads whole level texts and compares one full check with a
 * LevelCheckRun advanced in steps of several sizes. Both go through level.tmp, which is written
 * anew before each read.
 */
#include "play/LevelCheck.hpp"

#include <string>

#include "TestSupport.hpp"
#include "play/LevelDocument.hpp"

namespace {

// The cases below lean on these values: one cannon, and one train of speed 1 on a single line
// ending at (300, 40). Changing them changes the expected lines, such as the "speed 1.00" of the
// slow rush.
const char* const PLAYABLE =
    "<level><cannons><cannon pos='160,230'><bullets colour-num='3'/></cannon></cannons><trainstations>"
    "<train speed='1'><track><line startpos='0,40' endpos='300,40'/></track>"
    "<carriages random='1' colour-num='3' carriage-num='20'/></train></trainstations></level>";

// Each call reads a fresh document, so the faults of one case don't carry over to the next. The
// read is checked with EXPECT because ASSERT can't be used in a function that returns a value.
LevelDocument playable()
{
    writeFile("level.tmp", PLAYABLE);
    LevelDocument level;
    std::string error;
    EXPECT_TRUE(level.read("level.tmp", &error)) << error;
    return level;
}

}

class LevelCheckTest : public SdlTest {};

// One scale for the editor and the checker: each fault is an error (the
// level cannot be played) or a warning (it can, poorly), and reads the same
// line in both.
TEST_F(LevelCheckTest, EachFaultHasItsSeverity)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough since the lambdas capture nothing.
        void (*spoil)(LevelDocument*);
        // The start of the expected line, severity included; empty means that no problem may be
        // found.
        const char* line;
    };
    // The playable rush sits right on the limits, a share of 0.90 and a speed of 12.00, so these
    // must pass while 1.5 and 20 bring warnings. The next bubble shows 16 right of the cannon and
    // 4 below it: a cannon at (310, 230) is on the screen, its bubble at (326, 234) is not.
    const Case cases[] = {
        {"a playable level", [](LevelDocument*) {}, ""},
        {"a playable rush", [](LevelDocument* l) { l->trains[0].rush = 0.9; l->trains[0].rushSpeed = 12.0; }, ""},
        {"a rush at four times the speed", [](LevelDocument* l) { l->trains[0].rush = 0.3; }, ""},
        {"a cannon right of the screen", [](LevelDocument* l) { l->cannons[0].position = Point(400, 150); },
         "error: cannon 1 stands off the screen at (400.0, 150.0)"},
        {"a cannon above and left of it", [](LevelDocument* l) { l->cannons[0].position = Point(-50, -50); },
         "error: cannon 1 stands off the screen at (-50.0, -50.0)"},
        {"a cannon whose next bubble is off it", [](LevelDocument* l) { l->cannons[0].position = Point(310, 230); },
         "error: cannon 1 shows its next bubble off the screen at (326.0, 234.0)"},
        {"a still train", [](LevelDocument* l) { l->trains[0].speed = 0.0; },
         "error: train 1: the train does not move (speed 0.00)"},
        {"a track with a gap",
         [](LevelDocument* l) {
             // A copy rather than a reference, as it is changed and then pushed into the same
             // list. It starts 20 below the end of the first section, which makes the gap.
             LevelSection next = l->trains[0].sections[0];
             next.start = Point(300, 60);
             next.end = Point(20, 60);
             l->trains[0].sections.push_back(next);
         },
         "error: train 1: a section starts at (300.0, 60.0), away from the end of the one before"},
        {"a rush past the end", [](LevelDocument* l) { l->trains[0].rush = 1.5; },
         "warning: train 1: the rush share 1.50 is not within 0 to 0.90: the game takes 0.90"},
        {"a rush too fast", [](LevelDocument* l) { l->trains[0].rush = 0.3; l->trains[0].rushSpeed = 20.0; },
         "warning: train 1: the rush speed 20.00 is not above 0 and at most 12.00: the game takes 12.00"},
        {"a rush speed and no rush", [](LevelDocument* l) { l->trains[0].rushSpeed = 3.0; },
         "warning: train 1: a rush speed without a rush share: no rush"},
        {"a slow rush", [](LevelDocument* l) { l->trains[0].rush = 0.3; l->trains[0].rushSpeed = 0.5; },
         "warning: train 1: the rush (speed 0.50) is no faster than the train (speed 1.00)"},
        {"a track into the display strip", [](LevelDocument* l) { l->trains[0].sections[0].end = Point(300, 235); },
         "warning: train 1: the track leaves the screen or meets the display strip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDocument level = playable();
        c.spoil(&level);
        std::vector<LevelProblem> problems = LevelCheck::check(level);
        if (*c.line == '\0') {
            // The message is only built when the expectation fails, so front() isn't called on an
            // empty list.
            EXPECT_TRUE(problems.empty()) << LevelCheck::line(problems.front());
            continue;
        }
        ASSERT_FALSE(problems.empty());
        std::string line = LevelCheck::line(problems.front());
        // Only the beginning is compared, so a line may go on after the expected text.
        EXPECT_EQ(c.line, line.substr(0, strlen(c.line)));
        // If the first problem is a warning, no error may hide further down the list.
        EXPECT_EQ(problems.front().unplayable, LevelCheck::anyUnplayable(problems));
    }
}

// The editor checks a level a few steps at a time between frames: the steps
// find what the whole check finds, in the same order, whatever their size.
TEST_F(LevelCheckTest, ACheckInStepsFindsWhatTheWholeCheckFinds)
{
    const char* const levels[] = {
        PLAYABLE,
        // A cannon off the screen, a track with no sections and one with a gap.
        "<level><cannons><cannon pos='400,150'/></cannons><trainstations><train speed='1'><track/><carriages random='1' colour-num='3' "
        "carriage-num='20'/></train><train speed='1'><track><line startpos='0,40' endpos='300,40'/>"
        "<line startpos='300,60' endpos='20,60'/></track><carriages random='1' colour-num='3' "
        "carriage-num='20'/></train></trainstations></level>",
        // A track that comes back near itself, one that runs beside it, one
        // that crosses both, and one off the screen past the cannon.
        "<level><cannons><cannon pos='160,230'><bullets colour-num='3'/></cannon></cannons><trainstations>"
        "<train speed='1'><track><line startpos='0,40' endpos='280,40'/><arc startpos='280,40' endpos='280,50' "
        "centre='280,45' rotation='clockwise'/><line startpos='280,50' endpos='0,50'/></track>"
        "<carriages random='1' colour-num='3' carriage-num='20'/></train>"
        "<train speed='1'><track><line startpos='0,62' endpos='300,62'/></track>"
        "<carriages random='1' colour-num='3' carriage-num='20'/></train>"
        "<train speed='1'><track><line startpos='150,0' endpos='150,150'/></track>"
        "<carriages random='1' colour-num='3' carriage-num='20'/></train>"
        "<train speed='1'><track><line startpos='100,200' endpos='400,200'/></track>"
        "<carriages random='1' colour-num='5' carriage-num='20'/></train></trainstations></level>",
    };
    for (const char* text : levels) {
        SCOPED_TRACE(text);
        writeFile("level.tmp", text);
        LevelDocument level;
        std::string error;
        // Read as a draft, unlike in playable(): faults such as a track with no sections are here
        // for the check to find.
        ASSERT_TRUE(level.read("level.tmp", &error, LevelDocument::READ_DRAFT)) << error;
        bool crossWhole = false;
        std::vector<LevelProblem> whole = LevelCheck::check(level, &crossWhole);
        // This compares pointers, not letters, which works because the array holds PLAYABLE
        // itself. A faulty level must give at least one problem, or two empty lists would agree
        // and prove little.
        EXPECT_FALSE(whole.empty() && text != PLAYABLE);
        // Single steps, an uneven size and a large one stop the run at different places, which
        // must not change the result.
        for (size_t steps : {size_t(1), size_t(7), size_t(1000)}) {
            LevelCheckRun run(level);
            // Counting starts at 1 because the loop leaves out the call that returns true: a run
            // done on its third call gives 3.
            int calls = 1;
            while (!run.advance(steps)) calls++;
            EXPECT_TRUE(run.done());
            // A track of a few hundred points takes many single steps.
            if (steps == 1) {
                // A run that did all its work in the first call would give 1 here.
                EXPECT_GT(calls, 100);
            }
            // The sizes must agree before the loop uses one index for both lists.
            ASSERT_EQ(whole.size(), run.problems().size()) << steps;
            for (size_t i = 0; i < whole.size(); i++)
                EXPECT_EQ(LevelCheck::line(whole[i]), LevelCheck::line(run.problems()[i])) << steps;
            // Whether tracks cross is reported apart from the problems, so it needs its own
            // comparison.
            EXPECT_EQ(crossWhole, run.tracksCross());
            // Done is done.
            EXPECT_TRUE(run.advance(1));
        }
    }
}
