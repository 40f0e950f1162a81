#pragma once

#include <vector>

#include "app/Geometry.hpp"
#include "app/ResourceNames.hpp"

// One burst as the score counted it: what its rising note and sparks show.
struct ScoreNote {
    Point position;  // the middle of the carriages that went
    Colour colour;
    int carriages;
    int points;      // with the chain's multiplier and any combo bonus
    int chain;       // 1 for a burst a shot set off, 2 and on down a chain
    int combo;       // shots in a row that burst, when this one added a bonus; else 0
};

// The points of a game. Every burst carriage scores; a run that a gap pulling
// closed set off (no shot in between) is worth its depth in the chain times
// as much; shots in a row that each burst something add a growing bonus;
// bombs score what they remove; finishing a level under its par time adds a
// bonus for every second to spare. The game's score is what its won levels
// made plus what the level in play has made so far: a lost level is played
// again from nothing. Totals given by the game file each earn an extra life,
// once. Nothing here changes the play; the trains and the level report to it.
class Score {
public:
    static constexpr int POINTS_PER_CARRIAGE = 10;
    // Added for the second shot in a row that bursts, twice that for the third...
    static constexpr int COMBO_BONUS = 50;
    static constexpr int PAR_BONUS_PER_SECOND = 50;
    // Notes not yet taken by the celebration are dropped past this many.
    static constexpr int MAX_NOTES = 16;

    Score() { newGame(); }

    // A new game: nothing scored, every extra life still to earn.
    void newGame();
    // The totals that earn an extra life, ascending or not; others are ignored.
    void setExtraLifeScores(const std::vector<int>& totals);
    const std::vector<int>& getExtraLifeScores() const { return extraLifeScores; }
    // A level starts (or starts again): its own tally back to nothing.
    void newLevel();

    void shotFired() { shots++; }
    // A group of `carriages` burst, `chain` deep (1 when no chain).
    void burst(int carriages, int chain, Point at, Colour colour);
    // A bomb or colour bomb removed `carriages`: a burst of the shot's own.
    void bombed(int carriages, Point at, Colour colour);
    // What became of a shot that hit a train: it set off a burst or it did not.
    void shotLanded(bool burst);
    // A shot that left the screen: the combo is over.
    void shotMissed() { combo = 0; }
    // The level is won after `seconds`; a par above 0 that the time is under
    // adds the bonus. Counted once per level.
    void levelWon(int seconds, int par);
    // The won level's points go into the game's; the next level starts from 0.
    void bankLevel();

    int total() const { return banked + levelPoints; }
    int getLevelPoints() const { return levelPoints; }
    // Extra lives earned since last asked (the caller gives them).
    int takeExtraLives();

    // The level's tally.
    int getBursts() const { return bursts; }
    int getBestChain() const { return bestChain; }
    int getShots() const { return shots; }
    int getBurstingShots() const { return burstingShots; }
    int getCombo() const { return combo; }
    int getBestCombo() const { return bestCombo; }
    bool isParBeaten() const { return parBeaten; }
    int getParBonus() const { return parBonus; }
    int getPar() const { return par; }

    // Bursts not yet shown, oldest first.
    const std::vector<ScoreNote>& getNotes() const { return notes; }
    void clearNotes() { notes.clear(); }

private:
    void add(int points);
    void addNote(const ScoreNote& note);

    int banked;
    int levelPoints;
    int bursts;
    int bestChain;
    int shots;
    int burstingShots;
    int combo;
    int bestCombo;
    bool won;
    bool parBeaten;
    int parBonus;
    int par;
    std::vector<int> extraLifeScores;
    // How many of the totals above (sorted) have given their life, and how
    // many the player has been given.
    int livesEarned;
    int livesTaken;
    // Bursts of the shot being settled; a bonus goes on the last of them.
    int notesOfShot;
    std::vector<ScoreNote> notes;
};
