#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "widgets/Window.hpp"

class CheckBox;
class Label;
class MessageBox;
class Slider;
class TextBox;

// Credits, aim guide, sound, volumes and the four play keys. Every change is
// stored at once through the options, which write the configuration file.
// The keys are assigned in a fixed sequence of prompts: fire, swap, left,
// right; each key is saved as it is chosen, and Escape at a prompt ends the
// sequence there, keeping the keys chosen so far and the rest as they were.
class OptionsScreen : public Window {
public:
    static constexpr int OPTIONS_WIDTH = 240;
    static constexpr int OPTIONS_HEIGHT = 160;
    static constexpr int KEY_COUNT = 4;
    // The check boxes and the sliders, in the order the screen lists them.
    enum CheckId { AIM_GUIDE_CHECK, SOUND_CHECK, CHECK_COUNT };
    enum SliderId { MUSIC_SLIDER, EFFECT_SLIDER, SLIDER_COUNT };
    // Shown at the foot of the window while the settings cannot be saved.
    static constexpr const char* NOT_SAVED_TEXT = "Not saved - see log.txt";
    // Shown under every key prompt.
    static const char* const KEEP_KEY_HINT;
    static const char* const KEEP_KEY_HINT_HANDHELD;
    // Shown in place of the sound box when there is no sound device.
    static const char* const NO_SOUND_TEXT;

    explicit OptionsScreen(SDL_Surface* surface);
    ~OptionsScreen() override;

    // The window, then the key prompt over it.
    void draw(SDL_Surface* surface) override;
    // While keys are being assigned every key is taken as the next key,
    // except Escape, which ends the assignment.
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
    // Null without a sound device.
    CheckBox* getSoundCheckBox() const { return checkBoxes[SOUND_CHECK]; }
    CheckBox* getAimGuideCheckBox() const { return checkBoxes[AIM_GUIDE_CHECK]; }
    Slider* getMusicSlider() const { return sliders[MUSIC_SLIDER]; }
    Slider* getEffectSlider() const { return sliders[EFFECT_SLIDER]; }
    Label* getFireKeyLabel() const { return keyLabels[0]; }
    Label* getSwapKeyLabel() const { return keyLabels[1]; }
    Label* getLeftKeyLabel() const { return keyLabels[2]; }
    Label* getRightKeyLabel() const { return keyLabels[3]; }
    Label* getNotSavedLabel() const { return notSavedLabel; }

protected:
    // The key prompt takes every key while it is shown.
    bool showsOwnBox() const override { return prompt != nullptr; }

private:
    Label* addLabel(const Rect& area, const char* text);
    void showPrompt(const char* text);
    void deletePrompt();
    void endKeyAssignment();

    int keyStep = 0;
    CheckBox* checkBoxes[CHECK_COUNT] = {nullptr, nullptr};
    Slider* sliders[SLIDER_COUNT] = {nullptr, nullptr};
    TextBox* creditsTextBox = nullptr;
    Label* keyLabels[KEY_COUNT] = {nullptr, nullptr, nullptr, nullptr};
    Label* notSavedLabel = nullptr;
    MessageBox* prompt = nullptr;
    const char* promptText = "";
};
