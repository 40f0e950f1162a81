/*
 * Plays the closing messages one after another in letter bubbles over a fountain, then chooses the
 * screen that follows. start() queues the messages and points nextMessage at the first; from then
 * on animate() holds the letters, moves them off the screen and writes the next message once the
 * letters list is empty. With no message left it opens the name entry if a table takes the result,
 * else the main menu. The finished flag, shared with loadMenu(), makes the handover happen once.
 */
#include "screens/GameEnd.hpp"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Clock.hpp"
#include "app/DrawStyle.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/ResourceNames.hpp"
#include "app/Text.hpp"
#include "app/WindowManager.hpp"
#include "play/ExplodingBubble.hpp"
#include "play/TextExplodingBubble.hpp"
#include "screens/BestScores.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeText.hpp"
#include "screens/MainMenu.hpp"
#include "theme/Theme.hpp"

namespace {
// A random colour of the first `colours` ones, drawn as (colours * r) / RAND_MAX
// in 64 bits; the last colour comes up only when r is RAND_MAX.
Colour randomColour(int64_t colours)
{
    // With 4 colours, a draw six tenths of the way to RAND_MAX gives 2.4, cut to 2.
    int64_t pick = (colours * static_cast<int64_t>(rand())) / RAND_MAX;
    // A draw of exactly RAND_MAX yields `colours` itself, so the limit keeps the cast from going
    // beyond ORANGE.
    if (pick > ORANGE) pick = ORANGE;
    return static_cast<Colour>(pick);
}

Rect screenRect()
{
    SDL_Surface* video = ::screen;
    return Rect(0, 0, static_cast<float>(video->w), static_cast<float>(video->h));
}

// Frees and unlinks the bubbles that have left the area. The loop needs remove() to leave the
// iterator on the following node, which is why forth() is called only for a bubble that stays;
// calling it after a removal would skip one.
template <class T>
void deleteOffScreen(List<T*>& bubbles, Rect onScreenArea)
{
    DListIterator<T*> it = bubbles.getIterator();
    while (it.valid()) {
        if (!it.item()->onScreen(onScreenArea, false)) {
            // The list holds bare pointers, so the bubble is deleted while the iterator still
            // gives access to it.
            delete it.item();
            bubbles.remove(it);
        } else {
            it.forth();
        }
    }
}
}

// Without a whole result the score stays 0 and does not count, so only the time can lead to the
// name entry, and only when there is no refusal text.
GameEnd::GameEnd(SDL_Surface* screen, const char* name, int levelReached, int total, const char* refused)
    : Window(screen, Rect(0, 0, static_cast<float>(screen->w), static_cast<float>(screen->h))), gameName(nullptr),
      refusal(refused ? refused : ""), level(levelReached), totalTime(total), score(0), scoreCounts(false), writtenAt(0),
      holdTime(HOLD_MILLISECONDS), messagesWritten(0), finished(false)
{
    gameName = strdup(name ? name : "");
    start();
}

GameEnd::GameEnd(SDL_Surface* screen, const GameResult& result)
    : Window(screen, Rect(0, 0, static_cast<float>(screen->w), static_cast<float>(screen->h))), gameName(nullptr),
      refusal(result.timeRefusal), level(result.level), totalTime(result.totalTime), score(result.score),
      scoreCounts(result.scoreCounts), writtenAt(0), holdTime(HOLD_MILLISECONDS), messagesWritten(0), finished(false)
{
    gameName = strdup(result.game.c_str());
    start();
}

void GameEnd::start()
{
    Theme::Instance()->load("", "default");
    loadBackgroundImage("../gfx/endgame.png");
    addMessage("Congratulations");
    addMessage("Level\n%s\nCompleted", gameName);
    addMessage("Your\nGood");
    addMessage("Total Time %d", totalTime);
    if (score > 0) addMessage("Score %d", score);
    addMessage("Brought to you\nby");
    addMessage("the Orbrail team");
    addMessage("and");
    addMessage("you");
    addMessage("Thank you for playing\nOrbrail");
    // Taken after the last append, so that the iterator starts on the first message of a filled
    // list.
    nextMessage = messages.getIterator();
    writtenAt = getTicks();
}

GameEnd::~GameEnd()
{
    deleteLetters();
    for (DListIterator<ExplodingBubble*> it = fountain.getIterator(); it.valid(); it.forth()) delete it.item();
    fountain.clear();
    // The messages come from strdup() and so are released with free(), unlike the bubbles, which
    // are deleted.
    for (DListIterator<char*> it = messages.getIterator(); it.valid(); it.forth()) free(it.item());
    messages.clear();
    free(gameName);
    gameName = nullptr;
}

void GameEnd::addMessage(const char* format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    // A message too long for the buffer is cut, not written past its end.
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    messages.append(strdup(text));
}

// Walks the list from its head; an index past the last message gives null, and a negative one
// gives the first message.
const char* GameEnd::getMessage(int index) const
{
    DListNode<char*>* node = messages.head;
    for (int i = 0; node && i < index; i++) node = node->next;
    return node ? node->data : nullptr;
}

void GameEnd::deleteLetters()
{
    for (DListIterator<TextExplodingBubble*> it = letters.getIterator(); it.valid(); it.forth()) delete it.item();
    letters.clear();
}

void GameEnd::writeBubbleText(List<TextExplodingBubble*>* letters, const char* text, Point centre)
{
    Colour colour = randomColour(NUM_COLOURS);
    const char* lineEnd = strchr(text, '\n');
    size_t lineLength = lineEnd ? static_cast<size_t>(lineEnd - text) : strlen(text);
    // x is the centre of the first letter: a line of 3 letters around 100 starts at 100 - 18 + 6 =
    // 88, so its letters stand at 88, 100 and 112.
    float x = centre.x - LETTER_SPACING / 2 * static_cast<float>(lineLength) + LETTER_SPACING / 2;
    float y = centre.y;
    char letter[2] = {0, 0};
    for (const char* c = text; *c; c++) {
        if (*c == '\n') {
            lineEnd = strchr(c + 1, '\n');
            // Each line is measured only up to its own break, so that it is centred by itself
            // whatever the length of the others.
            lineLength = lineEnd ? static_cast<size_t>(lineEnd - (c + 1)) : strlen(c + 1);
            x = centre.x - LETTER_SPACING / 2 * static_cast<float>(lineLength) + LETTER_SPACING / 2;
            y += LETTER_SPACING;
            colour = randomColour(NUM_COLOURS);
        } else if (*c == ' ') {
            x += LETTER_SPACING;
            colour = randomColour(NUM_COLOURS);
        } else {
            TextExplodingBubble* bubble = new TextExplodingBubble(colour, Point(x, y));
            letter[0] = *c;
            bubble->setText(letter);
            letters->append(bubble);
            x += LETTER_SPACING;
        }
    }
}

void GameEnd::animate()
{
    if (finished) return;
    SDL_Surface* video = ::screen;
    Rect area = screenRect();
    // Until the hold time is over the letters are not animated and so stand still. After it they
    // move in each frame, and those outside the screen are deleted until none is left.
    if (getTicks() - writtenAt > holdTime) {
        for (DListIterator<TextExplodingBubble*> it = letters.getIterator(); it.valid(); it.forth()) it.item()->animate();
        deleteOffScreen(letters, area);
    }
    // Also true in the first frame, so the first message appears without waiting.
    if (letters.count == 0) {
        if (!nextMessage.valid()) {
            finished = true;
            // A refusal settles the matter first: checkAddHS() is then not asked at all.
            bool fastest = refusal.empty() && FastestTime::Instance()->checkAddHS(gameName, level, totalTime);
            bool best = false;
            if (scoreCounts && score > 0) {
                // Reloaded first, so that the score is judged against the table as it is stored
                // now.
                BestScores::Instance()->reload();
                best = BestScores::Instance()->qualifies(gameName, score);
            }
            if (fastest || best) {
                Log::Instance()->log("GameEnd::Displaying fastest time name entry box");
                // Only this window goes when the name entry follows; the way to the main menu
                // clears all windows.
                WindowManager::Instance()->remove(this);
                GameResult result;
                result.game = gameName;
                result.level = level;
                result.totalTime = totalTime;
                result.score = score;
                result.timeRefusal = refusal;
                result.scoreCounts = scoreCounts;
                WindowManager::Instance()->push(new FastestTimeText(video, result, fastest, best));
            } else {
                Log::Instance()->log("GameEnd::Your rubbish displaying the main menu");
                WindowManager::Instance()->clear();
                WindowManager::Instance()->push(new MainMenu(video));
            }
            return;
        }
        writeBubbleText(&letters, nextMessage.item(), Point(static_cast<float>(video->w / 2), static_cast<float>(video->h / 2)));
        nextMessage.forth();
        messagesWritten++;
        writtenAt = getTicks();
    }
    // Tops the fountain up from the centre of the screen. Bubbles deleted at the end of this
    // method are replaced in the next frame.
    while (fountain.count < FOUNTAIN_SIZE)
        fountain.append(new ExplodingBubble(randomColour(4), Point(static_cast<float>(video->w / 2),
                                                                   static_cast<float>(video->h / 2))));
    for (DListIterator<ExplodingBubble*> it = fountain.getIterator(); it.valid(); it.forth()) it.item()->animate();
    deleteOffScreen(fountain, area);
}

void GameEnd::draw(SDL_Surface* s)
{
    Window::draw(s);
    for (DListIterator<ExplodingBubble*> it = fountain.getIterator(); it.valid(); it.forth()) it.item()->draw(s);
    for (DListIterator<TextExplodingBubble*> it = letters.getIterator(); it.valid(); it.forth()) it.item()->draw(s);
    if (refusal.empty()) return;
    float w = static_cast<float>(s->w);
    float h = static_cast<float>(s->h);
    // The refusal is passed as an argument, not as the format, so a percent sign in it is drawn as
    // it stands.
    Theme::Instance()->drawText(s, FONT_MENU, Rect(0, h - 22, w, h - 6), VA_CENTRE, HA_CENTRE, "%s", refusal.c_str());
}

void GameEnd::loadMenu()
{
    if (finished) return;
    finished = true;
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(new MainMenu(::screen));
}

bool GameEnd::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    (void)key;
    (void)mod;
    (void)unicode;
    loadMenu();
    return true;
}

bool GameEnd::mouseDown(int x, int y)
{
    (void)x;
    (void)y;
    loadMenu();
    return true;
}
