#pragma once

// The player's settings, read from "configuration.xml" on first use and
// written again at every change.
class Options {
public:
    static Options* Instance();
    virtual ~Options();
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    bool getSoundEnabled() const { return soundEnabled; }
    unsigned char getMusicVolume() const { return musicVolume; }
    unsigned char getEffectVolume() const { return effectVolume; }
    int getCredits() const { return credits; }
    // The dotted line along a shot's path; on unless the player turned it off.
    bool getAimGuide() const { return aimGuide; }
    bool getMouseEnabled() const { return mouseEnabled; }
    int getMouseSensitivity() const { return mouseSensitivity; }
    int getFireKey() const { return fireKey; }
    int getSwapKey() const { return swapKey; }
    int getCannonLeftKey() const { return cannonLeftKey; }
    int getCannonRightKey() const { return cannonRightKey; }

    void setSoundEnabled(bool enabled);
    void setMusicVolume(unsigned char volume);
    void setEffectVolume(unsigned char volume);
    void setCredits(int credits);
    void setAimGuide(bool on);
    void setMouseEnabled(bool enabled);
    void setMouseSensitivity(int sensitivity);
    void setFireKey(int key);
    void setSwapKey(int key);
    void setCannonLeftKey(int key);
    void setCannonRightKey(int key);

    // Reads the file. One that is not XML (a typo in a hand-edited file) is
    // kept aside under another name and the player told; the defaults stay.
    void loadOptions();
    // Replaces the file atomically; a failed save leaves the old file, is
    // logged, and the settings stay in memory. Another copy of the game may
    // have changed other settings since the file was read: under a lock on
    // the working directory the file is read again, the settings changed
    // here are put over it, and this copy takes the others from it.
    void saveOptions();
    // True while the last save failed (the options screen says so).
    bool lastSaveFailed() const { return saveFailed; }

    // For tests: the defaults again, then the file read anew.
    void resetToDefaults();

private:
    Options();
    void set(unsigned field);
    void takeUnchangedFrom(const Options& other);
    void writeFile();

    bool soundEnabled;
    unsigned char musicVolume;
    unsigned char effectVolume;
    int credits;
    bool aimGuide;
    bool mouseEnabled;
    int mouseSensitivity;
    int fireKey;
    int swapKey;
    int cannonLeftKey;
    int cannonRightKey;
    bool saveFailed;
    // One bit per setting (SettingBit in Options.cpp) changed in this run.
    unsigned changedSettings;
    // False when an unreadable file could not be moved aside: never written over.
    bool fileKept;

    static Options* _instance;
};
