/*
 * Builds the program's screens one after another and checks where their controls lie. A table
 * pairs a name for each case with a function that builds its window. The test hands the window to
 * faults(), which collects the visible controls through placed() and compares their rectangles
 * with the window's size and with one another. The faults come back as text, so an empty string is
 * a pass and a failure prints the controls concerned. Cases run in table order and share the
 * program's audio state.
 */
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/OrbrailWorld.hpp"
#include "screens/AboutUs.hpp"
#include "screens/BestScoresScreen.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/FastestTimeText.hpp"
#include "screens/GameSelect.hpp"
#include "screens/HowToPlay.hpp"
#include "screens/MainMenu.hpp"
#include "screens/OptionsScreen.hpp"
#include "screens/ScreensFixture.hpp"
#include "widgets/Control.hpp"
#include "widgets/Label.hpp"
#include "widgets/MessageBox.hpp"

namespace {

// Every screen lays its controls out so that no two of them meet (their
// rectangles, taken as running up to but not including their far edges, do
// not intersect unless one holds the other by design) and none runs out of
// its window.
class ScreenLayoutTest : public ScreensTest {
protected:
    // The name serves both the fault messages and the matching against heldByDesign; the area is
    // in the window's own coordinates.
    struct Placed {
        std::string name;
        Rect area;
    };

    static std::string describe(IWidget* w)
    {
        if (Button* b = dynamic_cast<Button*>(w)) return std::string("button \"") + b->getText() + "\"";
        if (Label* l = dynamic_cast<Label*>(w)) return std::string("label \"") + l->getLabelText() + "\"";
        return "control";
    }

    // Copies the bounds, so the result stays usable without going back to the widgets. A widget
    // that is neither a Control nor a Label is left out without a word.
    static std::vector<Placed> placed(Window* window)
    {
        std::vector<Placed> out;
        for (int i = 0; i < window->controlCount(); i++) {
            IWidget* w = window->controlAt(i);
            // A hidden control is not laid out: it takes no room and no click.
            if (!w->getVisible()) continue;
            std::ostringstream name;
            // The index tells controls with equal captions apart: two OK buttons read as #0 button
            // "OK" and #3 button "OK".
            name << "#" << i << " " << describe(w);
            if (Control* c = dynamic_cast<Control*>(w)) out.push_back({name.str(), c->getBounds()});
            else if (Label* l = dynamic_cast<Label*>(w)) out.push_back({name.str(), l->getBounds()});
        }
        return out;
    }

    // Strict comparisons let neighbours touch: spans 0 to 10 and 10 to 20 do not meet, 0 to 11 and
    // 10 to 20 do.
    static bool meet(const Rect& a, const Rect& b)
    {
        return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
    }

    // Shared edges count as held, so a control may fill its window exactly.
    static bool holds(const Rect& outer, const Rect& inner)
    {
        return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
    }

    // The faults of one screen, one a line; empty when it is laid out well.
    static std::string faults(Window* window, const std::vector<std::string>& heldByDesign = {})
    {
        std::string out;
        Rect area = window->getArea();
        // Bounds are relative to the window, so its area is moved to the origin: one spanning 40
        // to 280 gives 0 to 240.
        Rect inside(0, 0, area.x2 - area.x1, area.y2 - area.y1);
        std::vector<Placed> controls = placed(window);
        for (size_t i = 0; i < controls.size(); i++) {
            const Placed& a = controls[i];
            bool exempt = false;
            // A listed name matches anywhere in the description, so "list" would also exempt a
            // button "Playlist".
            for (const std::string& name : heldByDesign) exempt = exempt || a.name.find(name) != std::string::npos;
            if (!holds(inside, a.area) && !exempt) out += a.name + " runs out of its window\n";
            // Starting after i reports each pair once and keeps a control from meeting itself.
            for (size_t j = i + 1; j < controls.size(); j++) {
                const Placed& b = controls[j];
                if (!meet(a.area, b.area)) continue;
                bool designed = false;
                // A listed name excuses full containment alone: 10 to 20 inside 0 to 30 passes,
                // while 25 to 40 against 0 to 30 is still reported.
                for (const std::string& name : heldByDesign)
                    if (a.name.find(name) != std::string::npos || b.name.find(name) != std::string::npos)
                        designed = holds(a.area, b.area) || holds(b.area, a.area);
                if (!designed) out += a.name + " meets " + b.name + "\n";
            }
        }
        return out;
    }
};

TEST_F(ScreenLayoutTest, NoTwoControlsOfAnyScreenMeet)
{
    struct Case {
        const char* screen;
        std::function<Window*()> build;
        std::vector<std::string> heldByDesign;
    };
    // The builders run later, in the loop, and their side effects last: audio closed for one case
    // stays closed until a later builder opens the mixer again.
    const Case cases[] = {
        {"main menu", [this] { return new MainMenu(surface); }, {}},
        {"main menu with the level editor",
         [this] {
             // The factory is set just while the constructor runs, so the menus built after this
             // case do not get it.
             MainMenu::setLevelEditorFactory([](SDL_Surface*) -> IWidget* { return nullptr; });
             Window* w = new MainMenu(surface);
             MainMenu::setLevelEditorFactory(nullptr);
             return w;
         },
         {}},
        {"main menu without sound",
         [this] {
             closeAudioAtExit();
             MainMenu::forgetToldSilent();
             return new MainMenu(surface);
         },
         {}},
        {"options", [this] {
             openMixer();
             return new OptionsScreen(surface);
         }, {}},
        {"options without sound", [this] {
             closeAudioAtExit();
             return new OptionsScreen(surface);
         }, {}},
        {"how to play", [this] { return new HowToPlay(surface); }, {}},
        {"game select", [this] { return new GameSelect(surface); }, {}},
        {"fastest times", [this] { return new FastestTimeScreen(surface); }, {}},
        {"name entry", [this] { return new FastestTimeText(surface, "walk", 2, 80); }, {}},
        {"name entry for a best score",
         [this] {
             GameResult result;
             result.game = "walk.gms";
             result.score = 1234;
             return new FastestTimeText(surface, result, true, true);
         },
         {}},
        {"best scores", [this] { return new BestScoresScreen(surface); }, {}},
        {"about", [this] { return new AboutUs(surface); }, {}},
        {"message box", [this] { return new MessageBox(surface, "%s", "Game Over"); }, {}},
    };
    for (const Case& c : cases) {
        // The window is deleted at the end of each pass, before the next builder changes the audio
        // or the factory.
        std::unique_ptr<Window> window(c.build());
        EXPECT_EQ(faults(window.get(), c.heldByDesign), "") << c.screen;
    }
}

}  // namespace
