#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "app/Callback.hpp"
#include "widgets/Window.hpp"

class Button;

// A question the editor asks before anything could be lost: a few lines of
// text and a row of answers, each a button with an access key. Modal, in the
// middle of the editor's screen; answering hands the answer's index to the
// callback and closes the box. Escape gives the last answer, which is
// always the one that changes nothing.
class EditorPrompt : public Window {
public:
    static constexpr int DEFAULT_WIDTH = 360;

    struct Answer {
        std::string caption;
        SDLKey key;
    };

    // The text is wrapped to the box, `width` pixels wide; a new line in it
    // starts a line.
    EditorPrompt(SDL_Surface* screen, const std::string& question, const std::vector<Answer>& answers,
                 const Callback1Base<int>& chosen, int width = DEFAULT_WIDTH);
    ~EditorPrompt() override;
    EditorPrompt(const EditorPrompt&) = delete;
    EditorPrompt& operator=(const EditorPrompt&) = delete;

    // Escape answers with the last answer; other keys go to the buttons,
    // and any key answers a box of one answer.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    // As the author would press it; for tests and the keys.
    void answer(int index);
    const std::string& getQuestion() const { return question; }
    int answerCount() const { return static_cast<int>(buttons.size()); }
    // Where an answer's button lies on the screen.
    Rect getAnswerArea(int index) const;

    // The usual answers.
    static std::vector<Answer> saveDiscardCancel();
    static std::vector<Answer> overwriteCancel();
    // A box that only tells: one answer, Close, given by any key.
    static std::vector<Answer> close();

private:
    std::string question;
    std::vector<Button*> buttons;
    Callback1Base<int>* chosen;
    bool answered;
};
