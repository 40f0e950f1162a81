/*
 * Lays out a centred question box and turns a button press or a key into one answer. Buttons and
 * keys both end in answer(), which accepts the first call only, takes the box out of the window
 * manager and hands the index to the callback. An index is the position in the list of answers
 * given to the constructor, so the order of that list matters to the callback and to Escape.
 */
#include "editor/EditorPrompt.hpp"

#include <algorithm>

#include "app/WindowManager.hpp"
#include "editor/TextWrap.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"

namespace {

const int MARGIN = 12;
const int LINE_HEIGHT = 12;
const int BUTTON_WIDTH = 90;
const int BUTTON_HEIGHT = 20;
const int BUTTON_GAP = 10;

// One button of the box: pressing it answers.
class PromptAnswer : public Callback0Base {
public:
    PromptAnswer(EditorPrompt* prompt, int index) : prompt(prompt), index(index) {}
    void operator()() const override { prompt->answer(index); }
    // The copy refers to the same prompt and index; the caller owns it.
    Callback0Base* clone() const override { return new PromptAnswer(*this); }

private:
    EditorPrompt* prompt;
    int index;
};

}

// The callback is cloned, so the caller's own object is not needed after the constructor returns.
// The box is never wider than the screen, and its height follows from the wrapped text: two lines
// give 12 + 24 + 12 + 20 + 12 = 80 pixels.
EditorPrompt::EditorPrompt(SDL_Surface* screen, const std::string& question, const std::vector<Answer>& answers,
                           const Callback1Base<int>& chosen, int width)
    : Window(screen), question(question), buttons(), chosen(chosen.clone()), answered(false)
{
    const int BOX_WIDTH = std::min(width, screen->w);
    std::vector<std::string> lines = wrapText(question, BOX_WIDTH - 2 * MARGIN, FONT_DEFAULT);
    int textHeight = static_cast<int>(lines.size()) * LINE_HEIGHT;
    int height = MARGIN + textHeight + MARGIN + BUTTON_HEIGHT + MARGIN;
    int left = (screen->w - BOX_WIDTH) / 2;
    int top = (screen->h - height) / 2;
    setSize(Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + BOX_WIDTH),
                 static_cast<float>(top + height)));
    for (size_t i = 0; i < lines.size(); i++) {
        float y = static_cast<float>(MARGIN + static_cast<int>(i) * LINE_HEIGHT);
        Label* label = new Label(Rect(MARGIN, y, BOX_WIDTH - MARGIN, y + LINE_HEIGHT - 2));
        label->setLabelText(lines[i].c_str());
        addControl(label);
    }
    // The row of buttons is centred in the box: three take 3 * 90 + 2 * 10 = 290 pixels, so in a
    // box of 360 they start at 35, 135 and 235.
    int count = static_cast<int>(answers.size());
    int rowWidth = count * BUTTON_WIDTH + (count - 1) * BUTTON_GAP;
    int x = (BOX_WIDTH - rowWidth) / 2;
    float y = static_cast<float>(MARGIN + textHeight + MARGIN);
    Uint32 buttonColour = SDL_MapRGB(screen->format, 112, 183, 254);
    for (int i = 0; i < count; i++) {
        Rect area(static_cast<float>(x), y, static_cast<float>(x + BUTTON_WIDTH), y + BUTTON_HEIGHT);
        Button* button = new Button(PromptAnswer(this, i), answers[static_cast<size_t>(i)].caption.c_str(), area);
        button->setAccessKey(answers[static_cast<size_t>(i)].key);
        button->setActiveColour(buttonColour);
        addControl(button);
        buttons.push_back(button);
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
    setBackgroundColour(SDL_MapRGB(screen->format, 154, 53, 104));
    setInnerBevel(true);
    setBorderThickness(2);
}

EditorPrompt::~EditorPrompt()
{
    delete chosen;
    chosen = nullptr;
}

// Returns true on every path, so a key counts as handled even when no button wanted it.
bool EditorPrompt::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    if (key == SDLK_ESCAPE && !buttons.empty()) {
        answer(static_cast<int>(buttons.size()) - 1);
        return true;
    }
    // A box that only tells closes at any key but a modifier.
    bool modifier = key >= SDLK_NUMLOCK && key <= SDLK_COMPOSE;
    if (buttons.size() == 1 && !modifier) {
        answer(0);
        return true;
    }
    Window::keyPress(key, mod, unicode);
    return true;
}

void EditorPrompt::answer(int index)
{
    // A second key in the same frame must not answer twice.
    if (answered) return;
    // Set before the removal and the callback, so a further call made from within either returns
    // at once.
    answered = true;
    WindowManager::Instance()->remove(this);
    (*chosen)(index);
}

// Button positions are relative to the box, so its corner is added. The index must lie between 0
// and answerCount() - 1.
Rect EditorPrompt::getAnswerArea(int index) const
{
    Rect box = getArea();
    const Button* button = buttons[static_cast<size_t>(index)];
    Point at = button->getPosition();
    return Rect(box.x1 + at.x, box.y1 + at.y, box.x1 + at.x + static_cast<float>(button->getWidth()),
                box.y1 + at.y + static_cast<float>(button->getHeight()));
}

// Callers get 0 for Save, 1 for Discard and 2 for Cancel. Cancel must stay last, because Escape
// picks the last answer.
std::vector<EditorPrompt::Answer> EditorPrompt::saveDiscardCancel()
{
    return {{"Save", SDLK_s}, {"Discard", SDLK_d}, {"Cancel", SDLK_c}};
}

std::vector<EditorPrompt::Answer> EditorPrompt::overwriteCancel()
{
    return {{"Overwrite", SDLK_o}, {"Cancel", SDLK_c}};
}

// With one answer keyPress accepts more than Return, so this access key is not the only way to
// close the box.
std::vector<EditorPrompt::Answer> EditorPrompt::close() { return {{"Close", SDLK_RETURN}}; }
