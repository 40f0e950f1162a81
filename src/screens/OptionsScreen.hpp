#pragma once

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

class CheckBox;
class Label;
class MessageBox;
class Slider;
class TextBox;

// Credits, sound, volumes and the four play keys. Every change is stored at
// once through the options, which write the configuration file. The keys are
// assigned in a fixed sequence of prompts: fire, swap, left, right; Escape
// at a prompt keeps that key as it was.
class OptionsScreen : public Window {
public:
    static constexpr int OPTIONS_WIDTH = 240;
    static constexpr int OPTIONS_HEIGHT = 160;
    // Shown at the foot of the window while the settings cannot be saved.
    static constexpr const char* NOT_SAVED_TEXT = "Not saved - see log.txt";
    // Shown under every key prompt.
    static const char* const KEEP_KEY_HINT;

    explicit OptionsScreen(SDL_Surface* surface);
    ~OptionsScreen() override;

    // The window, then the key prompt over it.
    void draw(SDL_Surface* surface) override;
    // While keys are being assigned every key is taken as the next key,
    // except Escape, which keeps the old one.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    void creditsChanged();
    void soundChanged();
    void aimGuideChanged();
    void musicVolumeChanged();
    void effectVolumeChagned();
    void assignKeys();
    void ok();

    // Inspection, for tests.
    int getKeyStep() const { return keyStep; }
    MessageBox* getPrompt() const { return prompt; }
    // The prompt's text; empty when none is shown.
    const char* getPromptText() const { return prompt ? promptText : ""; }
    TextBox* getCreditsTextBox() const { return creditsTextBox; }
    CheckBox* getSoundCheckBox() const { return soundCheckBox; }
    CheckBox* getAimGuideCheckBox() const { return aimGuideCheckBox; }
    Slider* getMusicSlider() const { return musicSlider; }
    Slider* getEffectSlider() const { return effectSlider; }
    Label* getFireKeyLabel() const { return fireKeyLabel; }
    Label* getSwapKeyLabel() const { return swapKeyLabel; }
    Label* getLeftKeyLabel() const { return leftKeyLabel; }
    Label* getRightKeyLabel() const { return rightKeyLabel; }
    Label* getNotSavedLabel() const { return notSavedLabel; }

private:
    Label* addLabel(float x1, float y1, float x2, float y2, const char* text);
    void showPrompt(const char* text);
    void deletePrompt();

    int keyStep;
    CheckBox* soundCheckBox;
    CheckBox* aimGuideCheckBox = nullptr;
    Slider* musicSlider;
    Slider* effectSlider;
    TextBox* creditsTextBox;
    Label* fireKeyLabel;
    Label* swapKeyLabel;
    Label* leftKeyLabel;
    Label* rightKeyLabel;
    Label* notSavedLabel;
    MessageBox* prompt;
    const char* promptText;
};
