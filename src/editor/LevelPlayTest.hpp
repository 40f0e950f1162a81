#pragma once

#include <string>

#include <SDL/SDL.h>

#include "app/IWidget.hpp"

class Level;
class LevelEditor;
class MessageBox;

// The level being edited, played as the game plays it (on the game's screen,
// without the bot) on top of the editor, which waits hidden below. Won, lost
// or left with Escape, it hands back to the editor with the author's work as
// it was. Owns its level and its message box.
class LevelPlayTest : public IWidget {
public:
    // Plays the level file at `file` (read at once; the caller may remove it).
    LevelPlayTest(LevelEditor* editor, SDL_Surface* screen, const char* file, const char* theme);
    ~LevelPlayTest() override;
    LevelPlayTest(const LevelPlayTest&) = delete;
    LevelPlayTest& operator=(const LevelPlayTest&) = delete;

    bool pollKeyStates() override;
    void animate() override;
    void draw(SDL_Surface* surface) override;
    // Escape leaves at once; any other key starts the level when it waits,
    // and goes back to the editor once it is won or lost.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    bool mouseDown(int x, int y) override;

    Level* getLevel() const { return level; }

private:
    void advance();
    void finish();

    LevelEditor* editor;
    Level* level;
    MessageBox* message;
    bool finished;
};
