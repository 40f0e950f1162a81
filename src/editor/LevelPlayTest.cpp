/*
 * Runs one level as a widget on top of the editor. The level's state drives everything: while it
 * is playing, frames and key polling pass through to it; in any other state a message box lies
 * over it, and a key or click moves on. That starts a waiting level or ends the test, which takes
 * the widget off the window manager and gives the editor the outcome.
 */
#include "editor/LevelPlayTest.hpp"

#include "app/WindowManager.hpp"
#include "editor/LevelEditor.hpp"
#include "play/Level.hpp"
#include "theme/Theme.hpp"
#include "widgets/MessageBox.hpp"

LevelPlayTest::LevelPlayTest(LevelEditor* owner, SDL_Surface* screen, const char* file, const char* theme)
    : IWidget(), editor(owner), level(nullptr), message(nullptr), finished(false)
{
    Theme::Instance()->load("", theme);
    level = new Level(screen);
    level->load("", file);
    level->setNum(1);
}

LevelPlayTest::~LevelPlayTest()
{
    delete message;
    message = nullptr;
    delete level;
    level = nullptr;
}

bool LevelPlayTest::pollKeyStates()
{
    if (finished || level->getState() != LEVEL_PLAYING) return false;
    return level->pollKeyStates();
}

void LevelPlayTest::animate()
{
    if (finished) return;
    level->animate();
}

void LevelPlayTest::draw(SDL_Surface* surface)
{
    level->draw(surface);
    LevelState state = level->getState();
    if (state == LEVEL_PLAYING || finished) return;
    // Built on the first frame of a waiting or ended level and kept until `advance` drops it, so
    // its text is chosen once per state.
    if (!message) {
        const char* text = state == LEVEL_READY ? "Play-test: press a key"
                                                : (state == LEVEL_WON ? "Won - back to the editor" : "Lost - back to the editor");
        message = new MessageBox(surface, "%s", text);
    }
    message->draw(surface);
}

void LevelPlayTest::advance()
{
    // Without this, "press a key" would still be showing when the level is won or lost, since
    // `draw` keeps a box it already has.
    delete message;
    message = nullptr;
    if (level->getState() == LEVEL_READY) level->startLevel();
    else if (level->getState() != LEVEL_PLAYING) finish();
}

bool LevelPlayTest::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    (void)mod;
    (void)unicode;
    if (key == SDLK_ESCAPE) finish();
    else advance();
    return true;
}

bool LevelPlayTest::mouseDown(int x, int y)
{
    (void)x;
    (void)y;
    advance();
    return true;
}

void LevelPlayTest::finish()
{
    if (finished) return;
    // Set before the widget is removed, so a second call returns above and the editor is told
    // once.
    finished = true;
    LevelState state = level->getState();
    WindowManager::Instance()->remove(this);
    editor->endPlayTest(state == LEVEL_WON ? "Play-test won" : (state == LEVEL_LOST ? "Play-test lost" : "Play-test left"));
}
