#pragma once

#include <string>

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/List.hpp"
#include "play/GameExits.hpp"
#include "widgets/Window.hpp"

class ExplodingBubble;
class TextExplodingBubble;

// Shown after the last level of a game was won: a sequence of messages
// written in letter bubbles that hold still, then burst off the screen, over
// a fountain of bubbles. Hands over to the name entry when the time earns a
// place, else to the main menu; any key or click goes to the menu at once.
class GameEnd : public Window {
public:
    static constexpr unsigned HOLD_MILLISECONDS = 3000;
    static constexpr int FOUNTAIN_SIZE = 10;
    // Letters and lines are this many pixels apart.
    static constexpr int LETTER_SPACING = 12;

    // `refusal`, when not null, says in one line why the result cannot
    // enter the fastest times: it is shown under the messages, and the
    // screen ends with the main menu.
    GameEnd(SDL_Surface* screen, const char* gameName, int level, int totalTime, const char* refusal = nullptr);
    // The same for a whole result: its score is written after the time
    // when above 0, and a score that earns a place in the game's best scores
    // goes to the name entry as well.
    GameEnd(SDL_Surface* screen, const GameResult& result);
    ~GameEnd() override;

    void animate() override;
    // The background, then the fountain, then the letters, then the line
    // saying why the result is not in the fastest times.
    void draw(SDL_Surface* s) override;
    // The letters and the fountain move all the time.
    bool needsRedraw() override { return true; }
    // Skips to the main menu; the name entry is never shown this way.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    bool mouseDown(int x, int y) override;

    // Appends one bubble per letter of `text`, each line centred on the
    // centre's x, the first on its y; each word gets its own colour.
    static void writeBubbleText(List<TextExplodingBubble*>* letters, const char* text, Point centre);

    // Inspection, for tests.
    int getMessageCount() const { return messages.count; }
    const char* getMessage(int index) const;
    // The number of messages written so far.
    int getMessagesWritten() const { return messagesWritten; }
    // Empty when the result may enter the fastest times.
    const char* getRefusal() const { return refusal.c_str(); }
    List<TextExplodingBubble*>* getLetters() { return &letters; }
    List<ExplodingBubble*>* getFountain() { return &fountain; }

private:
    void addMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void loadMenu();
    void deleteLetters();
    void start();

    char* gameName;
    std::string refusal;
    int level;
    int totalTime;
    int score;
    bool scoreCounts;
    List<char*> messages;
    DListIterator<char*> nextMessage;
    List<TextExplodingBubble*> letters;
    List<ExplodingBubble*> fountain;
    Uint32 writtenAt;
    unsigned holdTime;
    int messagesWritten;
    // Set once the screen has handed over; it is dropped in the next frame.
    bool finished;
};
