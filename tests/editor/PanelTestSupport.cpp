/*
 * Builds the surroundings for a panel test and takes them down again. SetUp goes from data links
 * and an empty home directory to the screen, the theme and one editor window. The screen must
 * exist before the theme and window, which are both given it; TearDown empties the window manager
 * before it resets the theme.
 */
#include "PanelTestSupport.hpp"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/Callback.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "theme/Theme.hpp"
#include "widgets/Window.hpp"

void PanelTest::SetUp()
{
    SdlTest::SetUp();
    for (const char* data : {"themes", "gfx", "snd"})
        ASSERT_EQ(symlink(sourcePath(std::string("data/") + data).c_str(), data), 0);
    ASSERT_EQ(mkdir("home", 0755), 0);
    // The links were made before this step, so they lie one directory above.
    ASSERT_EQ(chdir("home"), 0);
    ASSERT_NE(nullptr, setScreenMode(640, 480));
    Theme::Instance()->initialise(screen);
    Theme::Instance()->load("", "default");
    editor = new Window(screen, Rect(0, 0, 640, 480));
    editor->setModal(false);
    colours = PropertyPanel::Colours{SDL_MapRGB(screen->format, 124, 124, 124), SDL_MapRGB(screen->format, 51, 51, 51),
                                     SDL_MapRGB(screen->format, 153, 153, 153)};
    WindowManager::Instance()->push(editor);
}

void PanelTest::TearDown()
{
    WindowManager* winman = WindowManager::Instance();
    winman->clear();
    winman->clearList();
    editor = nullptr;
    Theme::resetForTests();
    SdlTest::TearDown();
}

void PanelTest::listen(PropertyPanel* panel)
{
    panel->setHandler(Callback1<int, PanelTest>(this, &PanelTest::takeInput));
}
