#include "TestSupport.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/PlayerNotices.hpp"
#include "app/Text.hpp"
#include "theme/Theme.hpp"

void TempDirTest::SetUp()
{
    char cwd[4096];
    previous = getcwd(cwd, sizeof(cwd)) ? cwd : ".";
    char pattern[] = "/tmp/orbrail-test-XXXXXX";
    char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir = made;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Log::resetForTests();
    Log::Instance()->setLogLevel(LOG_FILE);
    // A notice an earlier test left for the player would come up over this
    // test's menu.
    char notice[TEXT_BUFFER_SIZE];
    while (takePlayerNotice(notice, sizeof(notice))) {}
}

void TempDirTest::TearDown()
{
    if (chdir(previous.c_str()) != 0) return;
    std::string command = "rm -rf '" + dir + "'";
    if (system(command.c_str()) != 0) return;
}

void SdlTest::SetUp()
{
    TempDirTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    surface = setScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    // A new video mode may come back holding what an earlier test drew.
    SDL_FillRect(surface, nullptr, 0);
    useVirtualClock(1000);
    srand(1);
    GP2X_Reset();
}

void SdlTest::TearDown()
{
    // Surfaces, fonts and sounds of the theme die with the video mode.
    Theme::resetForTests();
    screen = nullptr;
    SDL_Quit();
    TempDirTest::TearDown();
}

std::string sourcePath(const std::string& relative)
{
    return std::string(ORBRAIL_SOURCE_DIR) + "/" + relative;
}

void writeFile(const std::string& name, const std::string& text)
{
    std::ofstream out(name, std::ios::binary);
    out << text;
}

std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
