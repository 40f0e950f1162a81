#include "screens/OptionsScreen.hpp"

#include <cstdio>

#include <SDL/SDL_mixer.h>

#include "app/Callback.hpp"
#include "app/DrawStyle.hpp"
#include "app/GP2X.hpp"
#include "app/KeyNames.hpp"
#include "app/Options.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/ResourceNames.hpp"
#include "app/Text.hpp"
#include "app/WindowManager.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/CheckBox.hpp"
#include "widgets/Label.hpp"
#include "widgets/MessageBox.hpp"
#include "widgets/Slider.hpp"
#include "widgets/TextBox.hpp"

namespace {
const int MAX_VOLUME = 128;
const int VOLUME_STEP = 16;

struct Rgb {
    Uint8 r, g, b;
};
Uint32 mapRgb(SDL_PixelFormat* format, Rgb colour) { return SDL_MapRGB(format, colour.r, colour.g, colour.b); }
// Greys that sit on the picture's blue panels; the buttons light up in the
// menus' blue.
const Rgb BOX_ACTIVE = {102, 102, 102};
const Rgb BOX_INACTIVE = {153, 153, 153};
const Rgb SLIDER_KNOB = {51, 51, 51};
const Rgb NUMBER_ACTIVE = {8, 8, 8};
const Rgb NUMBER_BORDER = {240, 240, 240};
const Rgb BUTTON_ACTIVE = {112, 183, 254};

// The layout, in window coordinates, in the order the controls are made
// (which is the order they are drawn and looked through). The upper panel of
// the picture holds the game and sound settings (y 24 to 96), the lower one
// the keys (y 101 to 154); no control overlaps another or runs out of its
// panel.
struct Caption {
    Rect area;
    const char* text;
};
const Caption CAPTIONS[] = {
    {Rect(12, 25, 68, 34), "GAME"},    {Rect(20, 36, 66, 45), "Credits"}, {Rect(96, 36, 160, 45), "Aim guide"},
    {Rect(12, 50, 68, 59), "SOUND"},   {Rect(20, 71, 66, 80), "Music"},   {Rect(20, 87, 66, 96), "Effects"},
    {Rect(12, 103, 110, 112), "CONTROLS - KEYS"},
};

// A box holding a number of a few digits, typed or stepped with the arrows.
struct NumberRow {
    Rect area;
    int digits;
    int (Options::*get)() const;
    void (OptionsScreen::*changed)();
};
const NumberRow CREDITS_ROW = {Rect(68, 35, 82, 47), 1, &Options::getCredits, &OptionsScreen::creditsChanged};

struct CheckRow {
    const char* caption; // null: captioned elsewhere
    float captionX1, captionX2;
    Point box;
    // Without a sound device there is nothing to turn on: NO_SOUND_TEXT
    // stands in the row's place.
    bool needsSound;
    bool (Options::*get)() const;
    void (OptionsScreen::*changed)();
};
const CheckRow CHECK_ROWS[OptionsScreen::CHECK_COUNT] = {
    {nullptr, 0, 0, Point(162, 37), false, &Options::getAimGuide, &OptionsScreen::aimGuideChanged},
    {"Enabled", 20, 66, Point(68, 62), true, &Options::getSoundEnabled, &OptionsScreen::soundChanged},
};
const Rect NO_SOUND_AREA(20, 61, 200, 70);

// The knob is a disc as high as the slider: it reaches half that beyond
// both ends, clear of the captions on the left. The picture has a row of
// scale dots two pixels under each (y 81 and 97), one for each volume step.
// The volumes are kept without a sound device too, for a run with one.
struct SliderRow {
    Rect area;
    unsigned char (Options::*get)() const;
    void (OptionsScreen::*changed)();
};
const SliderRow SLIDER_ROWS[OptionsScreen::SLIDER_COUNT] = {
    {Rect(72, 71, 152, 79), &Options::getMusicVolume, &OptionsScreen::musicVolumeChanged},
    {Rect(72, 87, 152, 95), &Options::getEffectVolume, &OptionsScreen::effectVolumeChagned},
};

// The key assignment's rows, in its order: a caption, then the key's name.
struct KeyRow {
    const char* caption;
    const char* prompt;
    int (Options::*get)() const;
    void (Options::*set)(int);
};
const KeyRow KEY_ROWS[OptionsScreen::KEY_COUNT] = {
    {"Fire:", "Press a key for Cannon Fire", &Options::getFireKey, &Options::setFireKey},
    {"Swap:", "Press a key for Cannon Swap", &Options::getSwapKey, &Options::setSwapKey},
    {"Left:", "Press a key for Cannon Left", &Options::getCannonLeftKey, &Options::setCannonLeftKey},
    {"Right:", "Press a key for Cannon Right", &Options::getCannonRightKey, &Options::setCannonRightKey},
};
const float KEY_ROW_TOP = 113;
const float KEY_ROW_HEIGHT = 10;
const float KEY_CAPTION_X1 = 20;
const float KEY_CAPTION_X2 = 58;
const float KEY_NAME_X1 = 60;
const float KEY_NAME_X2 = 150;

const Rect NOT_SAVED_AREA(112, 103, 232, 112);

struct ButtonRow {
    const char* caption;
    Rect area;
    SDLKey accessKey; // SDLK_UNKNOWN: none
    void (OptionsScreen::*pressed)();
};
const ButtonRow BUTTON_ROWS[] = {
    {"Keys", Rect(160, 141, 195, 152), SDLK_UNKNOWN, &OptionsScreen::assignKeys},
    {"Ok", Rect(199, 141, 232, 152), SDLK_ESCAPE, &OptionsScreen::ok},
};

TextBox* makeNumberBox(SDL_PixelFormat* format, const NumberRow& row, OptionsScreen* screen)
{
    TextBox* box = new TextBox(row.area);
    box->addChangeEvent(Callback0<OptionsScreen>(screen, row.changed));
    char text[TEXT_BUFFER_SIZE];
    snprintf(text, sizeof(text), "%d", (Options::Instance()->*row.get)());
    box->setText(text);
    box->setTextLimit(row.digits);
    box->setKind(TEXT_INTEGER);
    box->setCursorPos(0);
    box->setActiveColour(mapRgb(format, NUMBER_ACTIVE));
    box->setInActiveColour(mapRgb(format, BOX_INACTIVE));
    box->setBevelType(BEVEL_FLAT);
    box->setBorderColour(mapRgb(format, NUMBER_BORDER));
    return box;
}

CheckBox* makeCheckBox(SDL_PixelFormat* format, const CheckRow& row, OptionsScreen* screen)
{
    CheckBox* box = new CheckBox(row.box);
    box->addChangeEvent(Callback0<OptionsScreen>(screen, row.changed));
    box->setChecked((Options::Instance()->*row.get)());
    box->setActiveColour(mapRgb(format, BOX_ACTIVE));
    box->setInActiveColour(mapRgb(format, BOX_INACTIVE));
    box->setBevelType(BEVEL_SUNKEN);
    return box;
}

Slider* makeSlider(SDL_PixelFormat* format, const SliderRow& row, OptionsScreen* screen)
{
    Slider* slider = new Slider(row.area);
    slider->setActiveColour(mapRgb(format, SLIDER_KNOB));
    slider->addChangeEvent(Callback0<OptionsScreen>(screen, row.changed));
    slider->setMaxValue(MAX_VOLUME);
    slider->setStepValue(VOLUME_STEP);
    slider->setValue((Options::Instance()->*row.get)());
    return slider;
}

Button* makeButton(SDL_PixelFormat* format, const ButtonRow& row, OptionsScreen* screen)
{
    Button* button = new Button(Callback0<OptionsScreen>(screen, row.pressed), row.caption, row.area);
    button->setAccessKey(row.accessKey);
    button->setActiveColour(mapRgb(format, BUTTON_ACTIVE));
    return button;
}
}

const char* const OptionsScreen::KEEP_KEY_HINT = "Escape stops, keeping the other keys";
const char* const OptionsScreen::KEEP_KEY_HINT_HANDHELD = "START stops, keeping the other keys";
const char* const OptionsScreen::NO_SOUND_TEXT = "No sound device: silent";

OptionsScreen::OptionsScreen(SDL_Surface* surface) : Window(surface)
{
    int x = (surface->w - OPTIONS_WIDTH) / 2;
    int y = (surface->h - OPTIONS_HEIGHT) / 2;
    setSize(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + OPTIONS_WIDTH),
                 static_cast<float>(y + OPTIONS_HEIGHT)));
    loadTransparentBackgroundImage("../gfx/options.png");
    setKeyFocus(true);

    SDL_PixelFormat* format = surface->format;
    Options* options = Options::Instance();

    for (const Caption& caption : CAPTIONS) addLabel(caption.area, caption.text);

    creditsTextBox = makeNumberBox(format, CREDITS_ROW, this);
    addControl(creditsTextBox);

    for (int i = 0; i < CHECK_COUNT; i++) {
        const CheckRow& row = CHECK_ROWS[i];
        if (row.needsSound && !soundAvailable()) {
            addLabel(NO_SOUND_AREA, NO_SOUND_TEXT);
            continue;
        }
        if (row.caption) addLabel(Rect(row.captionX1, row.box.y - 1, row.captionX2, row.box.y + 8), row.caption);
        checkBoxes[i] = makeCheckBox(format, row, this);
        addControl(checkBoxes[i]);
    }

    for (int i = 0; i < SLIDER_COUNT; i++) {
        sliders[i] = makeSlider(format, SLIDER_ROWS[i], this);
        addControl(sliders[i]);
    }

    for (int i = 0; i < KEY_COUNT; i++) {
        float top = KEY_ROW_TOP + KEY_ROW_HEIGHT * static_cast<float>(i);
        float bottom = top + KEY_ROW_HEIGHT - 1;
        const KeyRow& row = KEY_ROWS[i];
        addLabel(Rect(KEY_CAPTION_X1, top, KEY_CAPTION_X2, bottom), row.caption);
        keyLabels[i] = addLabel(Rect(KEY_NAME_X1, top, KEY_NAME_X2, bottom), getKeyText((options->*row.get)()));
    }

    notSavedLabel = addLabel(NOT_SAVED_AREA, "");

    for (const ButtonRow& row : BUTTON_ROWS) addControl(makeButton(format, row, this));
}

OptionsScreen::~OptionsScreen() { deletePrompt(); }

Label* OptionsScreen::addLabel(const Rect& area, const char* text)
{
    Label* label = new Label(area.topLeft(), area.bottomRight());
    label->setLabelText(text);
    addControl(label);
    return label;
}

void OptionsScreen::draw(SDL_Surface* surface)
{
    // A change that could not be saved is played with all the same; the
    // player is told where it went wrong.
    notSavedLabel->setLabelText(Options::Instance()->lastSaveFailed() ? NOT_SAVED_TEXT : "");
    Window::draw(surface);
    if (prompt) prompt->draw(surface);
}

void OptionsScreen::creditsChanged()
{
    const char* text = creditsTextBox->getText();
    char first = text ? text[0] : '\0';
    if (first < '1' || first > '9') {
        creditsTextBox->setText("1");
        creditsTextBox->setCursorPos(0);
        first = '1';
    }
    Options::Instance()->setCredits(first - '0');
}

void OptionsScreen::soundChanged()
{
    CheckBox* box = checkBoxes[SOUND_CHECK];
    if (!box) return;
    bool enabled = box->getChecked();
    Options::Instance()->setSoundEnabled(enabled);
    Theme::Instance()->pauseMusic(!enabled);
}

void OptionsScreen::aimGuideChanged() { Options::Instance()->setAimGuide(checkBoxes[AIM_GUIDE_CHECK]->getChecked()); }

void OptionsScreen::musicVolumeChanged()
{
    Options::Instance()->setMusicVolume(static_cast<unsigned char>(sliders[MUSIC_SLIDER]->getValue()));
    if (soundAvailable()) Mix_VolumeMusic(Options::Instance()->getMusicVolume());
}

void OptionsScreen::effectVolumeChagned()
{
    Options::Instance()->setEffectVolume(static_cast<unsigned char>(sliders[EFFECT_SLIDER]->getValue()));
    Theme::Instance()->playSound(SND_FIREBULLET);
}

void OptionsScreen::ok() { WindowManager::Instance()->remove(this); }

void OptionsScreen::deletePrompt()
{
    delete prompt;
    prompt = nullptr;
}

void OptionsScreen::showPrompt(const char* text)
{
    deletePrompt();
    promptText = text;
    // The way out goes under the prompt, in the box's hint line.
    prompt = new MessageBox(::screen, "%s\n%s", text, GP2X_OnHandheld() ? KEEP_KEY_HINT_HANDHELD : KEEP_KEY_HINT);
}

void OptionsScreen::assignKeys()
{
    GP2X_MouseOff();
    keyStep = 1;
    showPrompt(KEY_ROWS[0].prompt);
}

void OptionsScreen::endKeyAssignment()
{
    keyStep = 0;
    deletePrompt();
    GP2X_MouseOn();
}

bool OptionsScreen::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    if (keyStep == 0) return Window::keyPress(key, mod, unicode);
    // Escape (the handheld's START) ends the assignment: the keys chosen so
    // far are saved already, the others stay as they were.
    if (key == SDLK_ESCAPE) {
        endKeyAssignment();
        return true;
    }
    const KeyRow& row = KEY_ROWS[keyStep - 1];
    (Options::Instance()->*row.set)(key);
    keyLabels[keyStep - 1]->setLabelText(getKeyText(key));
    if (keyStep < KEY_COUNT) {
        showPrompt(KEY_ROWS[keyStep].prompt);
        keyStep++;
        return true;
    }
    endKeyAssignment();
    return true;
}
