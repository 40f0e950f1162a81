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

// The layout, in window coordinates. The upper panel of the picture holds
// the game and sound settings (y 24 to 96), the lower one the keys (y 101
// to 154); no control overlaps another or runs out of its panel.
struct Caption {
    float x1, y1, x2, y2;
    const char* text;
};
const Caption CAPTIONS[] = {
    {12, 25, 68, 34, "GAME"},    {20, 36, 66, 45, "Credits"}, {96, 36, 160, 45, "Aim guide"},
    {12, 50, 68, 59, "SOUND"},   {20, 71, 66, 80, "Music"},   {20, 87, 66, 96, "Effects"},
    {12, 103, 110, 112, "CONTROLS - KEYS"},
};

struct CheckRow {
    const char* caption; // null: captioned elsewhere
    float captionX1, captionX2;
    Point box;
    bool (Options::*get)() const;
    void (OptionsScreen::*changed)();
};
const CheckRow AIM_GUIDE_ROW = {nullptr, 0, 0, Point(162, 37), &Options::getAimGuide, &OptionsScreen::aimGuideChanged};
const CheckRow SOUND_ROW = {"Enabled", 20, 66, Point(68, 62), &Options::getSoundEnabled, &OptionsScreen::soundChanged};

struct SliderRow {
    Rect area;
    unsigned char (Options::*get)() const;
    void (OptionsScreen::*changed)();
};
// The knob is a disc as high as the slider: it reaches half that beyond
// both ends, clear of the captions on the left. The picture has a row of
// scale dots two pixels under each (y 81 and 97), one for each volume step.
const SliderRow MUSIC_ROW = {Rect(72, 71, 152, 79), &Options::getMusicVolume, &OptionsScreen::musicVolumeChanged};
const SliderRow EFFECT_ROW = {Rect(72, 87, 152, 95), &Options::getEffectVolume, &OptionsScreen::effectVolumeChagned};

// The key assignment's rows, in its order.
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
const Rect KEYS_BUTTON(160, 141, 195, 152);
const Rect OK_BUTTON(199, 141, 232, 152);
const Rect NOT_SAVED_AREA(112, 103, 232, 112);
const Rect NO_SOUND_AREA(20, 61, 200, 70);

CheckBox* makeCheckBox(SDL_PixelFormat* format, const CheckRow& row, OptionsScreen* screen)
{
    CheckBox* box = new CheckBox(row.box);
    box->addChangeEvent(Callback0<OptionsScreen>(screen, row.changed));
    box->setChecked((Options::Instance()->*row.get)());
    box->setActiveColour(SDL_MapRGB(format, 102, 102, 102));
    box->setInActiveColour(SDL_MapRGB(format, 153, 153, 153));
    box->setBevelType(BEVEL_SUNKEN);
    return box;
}

Slider* makeSlider(SDL_PixelFormat* format, const SliderRow& row, OptionsScreen* screen)
{
    Slider* slider = new Slider(row.area);
    slider->setActiveColour(SDL_MapRGB(format, 51, 51, 51));
    slider->addChangeEvent(Callback0<OptionsScreen>(screen, row.changed));
    slider->setMaxValue(MAX_VOLUME);
    slider->setStepValue(VOLUME_STEP);
    slider->setValue((Options::Instance()->*row.get)());
    return slider;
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
    char text[TEXT_BUFFER_SIZE];

    for (const Caption& c : CAPTIONS) addLabel(c.x1, c.y1, c.x2, c.y2, c.text);

    creditsTextBox = new TextBox(Rect(68, 35, 82, 47));
    creditsTextBox->addChangeEvent(Callback0<OptionsScreen>(this, &OptionsScreen::creditsChanged));
    snprintf(text, sizeof(text), "%d", options->getCredits());
    creditsTextBox->setText(text);
    creditsTextBox->setTextLimit(1);
    creditsTextBox->setKind(TEXT_INTEGER);
    creditsTextBox->setCursorPos(0);
    creditsTextBox->setActiveColour(SDL_MapRGB(format, 8, 8, 8));
    creditsTextBox->setInActiveColour(SDL_MapRGB(format, 153, 153, 153));
    creditsTextBox->setBevelType(BEVEL_FLAT);
    creditsTextBox->setBorderColour(SDL_MapRGB(format, 240, 240, 240));
    addControl(creditsTextBox);

    aimGuideCheckBox = makeCheckBox(format, AIM_GUIDE_ROW, this);
    addControl(aimGuideCheckBox);

    // Without a sound device there is nothing to turn on; the volumes are
    // still kept for a run with one.
    if (soundAvailable()) {
        addLabel(SOUND_ROW.captionX1, SOUND_ROW.box.y - 1, SOUND_ROW.captionX2, SOUND_ROW.box.y + 8, SOUND_ROW.caption);
        soundCheckBox = makeCheckBox(format, SOUND_ROW, this);
        addControl(soundCheckBox);
    } else {
        addLabel(NO_SOUND_AREA.x1, NO_SOUND_AREA.y1, NO_SOUND_AREA.x2, NO_SOUND_AREA.y2, NO_SOUND_TEXT);
    }
    musicSlider = makeSlider(format, MUSIC_ROW, this);
    addControl(musicSlider);
    effectSlider = makeSlider(format, EFFECT_ROW, this);
    addControl(effectSlider);

    for (int i = 0; i < KEY_COUNT; i++) {
        float top = KEY_ROW_TOP + KEY_ROW_HEIGHT * static_cast<float>(i);
        float bottom = top + KEY_ROW_HEIGHT - 1;
        const KeyRow& row = KEY_ROWS[i];
        int key = (options->*row.get)();
        addLabel(20, top, 58, bottom, row.caption);
        keyLabels[i] = addLabel(60, top, 150, bottom, getKeyText(key));
    }

    notSavedLabel = addLabel(NOT_SAVED_AREA.x1, NOT_SAVED_AREA.y1, NOT_SAVED_AREA.x2, NOT_SAVED_AREA.y2, "");

    Button* keys = new Button(Callback0<OptionsScreen>(this, &OptionsScreen::assignKeys), "Keys", KEYS_BUTTON);
    keys->setActiveColour(SDL_MapRGB(format, 112, 183, 254));
    addControl(keys);

    Button* okButton = new Button(Callback0<OptionsScreen>(this, &OptionsScreen::ok), "Ok", OK_BUTTON);
    okButton->setAccessKey(SDLK_ESCAPE);
    okButton->setActiveColour(SDL_MapRGB(format, 112, 183, 254));
    addControl(okButton);
}

OptionsScreen::~OptionsScreen() { deletePrompt(); }

Label* OptionsScreen::addLabel(float x1, float y1, float x2, float y2, const char* text)
{
    Label* label = new Label(Point(x1, y1), Point(x2, y2));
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
    if (!soundCheckBox) return;
    bool enabled = soundCheckBox->getChecked();
    Options::Instance()->setSoundEnabled(enabled);
    Theme::Instance()->pauseMusic(!enabled);
}

void OptionsScreen::aimGuideChanged() { Options::Instance()->setAimGuide(aimGuideCheckBox->getChecked()); }

void OptionsScreen::musicVolumeChanged()
{
    Options::Instance()->setMusicVolume(static_cast<unsigned char>(musicSlider->getValue()));
    if (soundAvailable()) Mix_VolumeMusic(Options::Instance()->getMusicVolume());
}

void OptionsScreen::effectVolumeChagned()
{
    Options::Instance()->setEffectVolume(static_cast<unsigned char>(effectSlider->getValue()));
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
