#include "play/GameFixture.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <SDL/SDL_mixer.h>

#include "app/OrbrailWorld.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/Options.hpp"
#include "app/WindowManager.hpp"
#include "play/Game.hpp"
#include "play/SpecialNote.hpp"
#include "theme/Theme.hpp"

void GameWorldTest::SetUp()
{
    SdlTest::SetUp();
    home = dir + "/home";
    levelsDir = dir + "/levels";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(levelsDir.c_str(), 0755), 0);
    for (const char* shared : {"themes", "gfx", "snd"})
        ASSERT_EQ(symlink(sourcePath(std::string("data/") + shared).c_str(), (dir + "/" + shared).c_str()), 0);
    ASSERT_EQ(chdir(home.c_str()), 0);
    Options::Instance()->resetToDefaults();
    // Every test is a run of its own: its specials are told afresh.
    SpecialNote::forgetTold();
    Theme::Instance()->initialise(surface);
    WindowManager::Instance()->clearList();
    WindowManager::Instance()->setAcceptMouseInput(true);
    GP2X_MouseOn();
}

void GameWorldTest::TearDown()
{
    WindowManager::Instance()->clearList();
    Game::setExits(nullptr);
    Theme::resetForTests();
    if (mixerOpened) Mix_CloseAudio();
    mixerOpened = false;
    SdlTest::TearDown();
}

bool GameWorldTest::openMixer()
{
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128) != 0) {
        ADD_FAILURE() << "no mixer on the dummy audio driver: " << Mix_GetError();
        return false;
    }
    mixerOpened = true;
    // A death test's child ends in exit() with the audio thread running:
    // the mixer is closed first, as the game does.
    static const bool closedAtExit = atexit(closeAudioAtExit) == 0;
    (void)closedAtExit;
    return true;
}

void GameWorldTest::writeWonLevel(const std::string& file)
{
    writeFile("../levels/" + file,
              "<?xml version=\"1.0\"?>\n<level>\n"
              "  <cannons><cannon pos=\"160,215\" bulletspeed=\"8\" bulletreloadtime=\"500\">"
              "<bullets colour-num=\"3\"/></cannon></cannons>\n"
              "  <trainstations><train speed=\"1.00\"><track><line startpos=\"10,10\" endpos=\"300,10\"/></track>"
              "<carriages random=\"0\"/></train></trainstations>\n"
              "</level>\n");
}

void GameWorldTest::writeLostLevel(const std::string& file)
{
    writeFile("../levels/" + file,
              "<?xml version=\"1.0\"?>\n<level>\n"
              "  <cannons><cannon pos=\"160,215\" bulletspeed=\"8\" bulletreloadtime=\"500\">"
              "<bullets colour-num=\"3\"/></cannon></cannons>\n"
              "  <trainstations><train speed=\"2.00\"><track><line startpos=\"10,10\" endpos=\"50,10\"/></track>"
              "<carriages random=\"0\"><carriage type=\"red\"/><carriage type=\"blue\"/><carriage type=\"green\"/>"
              "<carriage type=\"red\"/></carriages></train></trainstations>\n"
              "</level>\n");
}

void GameWorldTest::writeGame(const std::string& file, const std::vector<std::pair<std::string, std::string>>& levels)
{
    std::string text = "<?xml version=\"1.0\"?>\n<game>\n";
    for (const auto& level : levels) {
        text += "  <level src=\"" + level.first + "\"";
        if (!level.second.empty()) text += " theme=\"" + level.second + "\"";
        text += "/>\n";
    }
    text += "</game>\n";
    writeFile("../levels/" + file, text);
}

void GameWorldTest::writeWonGame(const std::string& file, int count)
{
    std::string stem = file.substr(0, file.find('.'));
    std::vector<std::pair<std::string, std::string>> levels;
    for (int i = 1; i <= count; i++) {
        std::string level = stem + "-" + std::to_string(i) + ".xml";
        writeWonLevel(level);
        levels.push_back({level, "default"});
    }
    writeGame(file, levels);
}
