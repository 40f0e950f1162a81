#include "screens/OptionsScreen.hpp"

#include <cstdio>

#include <SDL/SDL_mixer.h>

#include "app/Callback.hpp"
#include "app/General.hpp"
#include "app/GP2X.hpp"
#include "app/Options.hpp"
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
const int KEY_COUNT = 4;
// The prompts of the key assignment, in its order.
const char* const PROMPTS[KEY_COUNT] = {"Press a key for Cannon Fire", "Press a key for Cannon Swap",
                                        "Press a key for Cannon Left", "Press a key for Cannon Right"};
}

const char* const OptionsScreen::KEEP_KEY_HINT = "Escape keeps the old key";

OptionsScreen::OptionsScreen(SDL_Surface* surface)
    : Window(surface), keyStep(0), soundCheckBox(nullptr), musicSlider(nullptr), effectSlider(nullptr),
      creditsTextBox(nullptr), fireKeyLabel(nullptr), swapKeyLabel(nullptr), leftKeyLabel(nullptr),
      rightKeyLabel(nullptr), notSavedLabel(nullptr), prompt(nullptr), promptText("")
{
    int x = (surface->w - OPTIONS_WIDTH) / 2;
    int y = (surface->h - OPTIONS_HEIGHT) / 2;
    setSize(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + OPTIONS_WIDTH),
                 static_cast<float>(y + OPTIONS_HEIGHT)));
    loadTransparentBackgroundImage("../gfx/options.png");

    SDL_PixelFormat* format = surface->format;
    Options* options = Options::Instance();
    char text[TEXT_BUFFER_SIZE];

    addLabel(12, 23, 68, 33, "GAME");
    addLabel(20, 34, 68, 44, "Credits");
    creditsTextBox = new TextBox(Rect(68, 34, 82, 50));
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

    addLabel(100, 34, 156, 44, "Aim guide");
    aimGuideCheckBox = new CheckBox(Point(156, 34));
    aimGuideCheckBox->addChangeEvent(Callback0<OptionsScreen>(this, &OptionsScreen::aimGuideChanged));
    aimGuideCheckBox->setChecked(options->getAimGuide());
    aimGuideCheckBox->setActiveColour(SDL_MapRGB(format, 102, 102, 102));
    aimGuideCheckBox->setInActiveColour(SDL_MapRGB(format, 153, 153, 153));
    aimGuideCheckBox->setBevelType(BEVEL_SUNKEN);
    addControl(aimGuideCheckBox);

    addLabel(12, 45, 68, 55, "SOUND");
    addLabel(20, 56, 68, 66, "Enabled");
    soundCheckBox = new CheckBox(Point(68, 56));
    soundCheckBox->addChangeEvent(Callback0<OptionsScreen>(this, &OptionsScreen::soundChanged));
    soundCheckBox->setChecked(options->getSoundEnabled());
    soundCheckBox->setActiveColour(SDL_MapRGB(format, 102, 102, 102));
    soundCheckBox->setInActiveColour(SDL_MapRGB(format, 153, 153, 153));
    soundCheckBox->setBevelType(BEVEL_SUNKEN);
    addControl(soundCheckBox);

    addLabel(20, 67, 68, 77, "Volume");
    addLabel(20, 78, 68, 88, "Music");
    musicSlider = new Slider(Rect(68, 78, 154, 88));
    musicSlider->setActiveColour(SDL_MapRGB(format, 51, 51, 51));
    musicSlider->addChangeEvent(Callback0<OptionsScreen>(this, &OptionsScreen::musicVolumeChanged));
    musicSlider->setMaxValue(MAX_VOLUME);
    musicSlider->setStepValue(VOLUME_STEP);
    musicSlider->setValue(options->getMusicVolume());
    addControl(musicSlider);

    addLabel(20, 89, 68, 99, "Effects");
    effectSlider = new Slider(Rect(68, 89, 154, 99));
    effectSlider->setActiveColour(SDL_MapRGB(format, 51, 51, 51));
    effectSlider->addChangeEvent(Callback0<OptionsScreen>(this, &OptionsScreen::effectVolumeChagned));
    effectSlider->setMaxValue(MAX_VOLUME);
    effectSlider->setStepValue(VOLUME_STEP);
    effectSlider->setValue(options->getEffectVolume());
    addControl(effectSlider);

    addLabel(12, 100, 212, 110, "CONTROLS - KEYS");
    addLabel(20, 111, 68, 121, "Fire: ");
    fireKeyLabel = addLabel(68, 111, 154, 121, getKeyText(options->getFireKey()));
    addLabel(20, 122, 68, 132, "Swap: ");
    swapKeyLabel = addLabel(68, 122, 154, 132, getKeyText(options->getSwapKey()));
    addLabel(20, 133, 68, 143, "Left: ");
    leftKeyLabel = addLabel(68, 133, 154, 143, getKeyText(options->getCannonLeftKey()));
    addLabel(20, 144, 68, 154, "Right: ");
    rightKeyLabel = addLabel(68, 144, 154, 154, getKeyText(options->getCannonRightKey()));

    notSavedLabel = addLabel(12, 150, 228, 158, "");

    Button* keys = new Button(Callback0<OptionsScreen>(this, &OptionsScreen::assignKeys), "Keys", Rect(154, 138, 189, 148));
    keys->setActiveColour(SDL_MapRGB(format, 112, 183, 254));
    addControl(keys);

    Button* okButton = new Button(Callback0<OptionsScreen>(this, &OptionsScreen::ok), "Ok", Rect(193, 138, 228, 148));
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
    if (!prompt) return;
    prompt->draw(surface);
    // The prompt's box holds one line; the way out goes in its lower margin.
    Rect box = prompt->getArea();
    Theme::Instance()->drawText(surface, FONT_SCORE, Rect(box.x1, box.y2 - 16, box.x2, box.y2 - 4), VA_CENTRE,
                                HA_CENTRE, "%s", KEEP_KEY_HINT);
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
    bool enabled = soundCheckBox->getChecked();
    Options::Instance()->setSoundEnabled(enabled);
    Theme::Instance()->pauseMusic(!enabled);
}

void OptionsScreen::aimGuideChanged() { Options::Instance()->setAimGuide(aimGuideCheckBox->getChecked()); }

void OptionsScreen::musicVolumeChanged()
{
    Options::Instance()->setMusicVolume(static_cast<unsigned char>(musicSlider->getValue()));
    Mix_VolumeMusic(Options::Instance()->getMusicVolume());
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
    prompt = new MessageBox(SDL_GetVideoSurface(), "%s", text);
}

void OptionsScreen::assignKeys()
{
    GP2X_MouseOff();
    keyStep = 1;
    showPrompt(PROMPTS[0]);
}

bool OptionsScreen::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    if (keyStep == 0) return Window::keyPress(key, mod, unicode);
    // Escape (the handheld's START) keeps the key asked for as it was.
    if (key != SDLK_ESCAPE) {
        Options* options = Options::Instance();
        switch (keyStep) {
        case 1:
            options->setFireKey(key);
            fireKeyLabel->setLabelText(getKeyText(key));
            break;
        case 2:
            options->setSwapKey(key);
            swapKeyLabel->setLabelText(getKeyText(key));
            break;
        case 3:
            options->setCannonLeftKey(key);
            leftKeyLabel->setLabelText(getKeyText(key));
            break;
        default:
            options->setCannonRightKey(key);
            rightKeyLabel->setLabelText(getKeyText(key));
            break;
        }
    }
    if (keyStep < KEY_COUNT) {
        showPrompt(PROMPTS[keyStep]);
        keyStep++;
        return true;
    }
    keyStep = 0;
    deletePrompt();
    GP2X_MouseOn();
    return true;
}
