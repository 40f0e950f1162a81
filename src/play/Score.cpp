/*
 * Keeps a game's points in two parts, those banked from earlier levels and those of the level in
 * play, whose sum is the total. Bursts, combo bonuses and the par bonus go through add, which also
 * counts the extra-life totals reached. A shot's bursts must be reported before shotLanded settles
 * its combo, and bankLevel must come before newLevel, or the won level's points are lost.
 */
#include "play/Score.hpp"

#include <algorithm>
#include <climits>

void Score::newGame()
{
    banked = 0;
    livesEarned = 0;
    livesTaken = 0;
    newLevel();
}

void Score::setExtraLifeScores(const std::vector<int>& totals)
{
    extraLifeScores.clear();
    for (int t : totals)
        if (t > 0) extraLifeScores.push_back(t);
    // The list must ascend, as add walks it from the start and stops at the first total not
    // reached. Duplicates go because each would earn its own life.
    std::sort(extraLifeScores.begin(), extraLifeScores.end());
    extraLifeScores.erase(std::unique(extraLifeScores.begin(), extraLifeScores.end()), extraLifeScores.end());
    livesEarned = 0;
    livesTaken = 0;
    // Adds no points but runs the count, so totals the current score already reaches are earned at
    // once.
    add(0);
}

void Score::newLevel()
{
    levelPoints = 0;
    bursts = 0;
    bestChain = 0;
    shots = 0;
    burstingShots = 0;
    combo = 0;
    bestCombo = 0;
    won = false;
    parBeaten = false;
    parBonus = 0;
    par = 0;
    notesOfShot = 0;
    notes.clear();
}

void Score::add(int points)
{
    // A score past what an int holds stays at the top rather than wrapping.
    if (points > 0) levelPoints = points > INT_MAX - banked - levelPoints ? INT_MAX - banked : levelPoints + points;
    int reached = total();
    // One large bonus can pass several totals together, hence a loop.
    while (livesEarned < static_cast<int>(extraLifeScores.size()) &&
           reached >= extraLifeScores[static_cast<size_t>(livesEarned)])
        livesEarned++;
}

void Score::addNote(const ScoreNote& note)
{
    if (static_cast<int>(notes.size()) >= MAX_NOTES) notes.erase(notes.begin());
    notes.push_back(note);
}

void Score::burst(int carriages, int chain, Point at, Colour colour)
{
    if (carriages <= 0) return;
    if (chain < 1) chain = 1;
    // Chains are short; a depth past any real one is held where the points
    // still fit.
    chain = std::min(chain, 99);
    // Five carriages at depth 3 make 5 * 10 * 3 = 150 points.
    int points = carriages * POINTS_PER_CARRIAGE * chain;
    add(points);
    bursts++;
    bestChain = std::max(bestChain, chain);
    addNote({at, colour, carriages, points, chain, 0});
    notesOfShot++;
}

void Score::bombed(int carriages, Point at, Colour colour)
{
    if (carriages <= 0) {
        shotLanded(false);
        return;
    }
    // The burst comes first, so that its note is there when shotLanded puts a combo bonus on it.
    burst(carriages, 1, at, colour);
    shotLanded(true);
}

void Score::shotLanded(bool burst)
{
    if (!burst) {
        combo = 0;
        notesOfShot = 0;
        return;
    }
    burstingShots++;
    combo++;
    bestCombo = std::max(bestCombo, combo);
    if (combo >= 2) {
        int bonus = COMBO_BONUS * (combo - 1);
        add(bonus);
        // The bonus shows on the note of the shot's last burst, if it is
        // still waiting to be shown.
        if (notesOfShot > 0 && !notes.empty()) {
            notes.back().points += bonus;
            notes.back().combo = combo;
        }
    }
    notesOfShot = 0;
}

void Score::levelWon(int seconds, int levelPar)
{
    if (won) return;
    won = true;
    par = levelPar;
    if (levelPar <= 0 || seconds >= levelPar) return;
    parBeaten = true;
    long long bonus = static_cast<long long>(levelPar - seconds) * PAR_BONUS_PER_SECOND;
    parBonus = static_cast<int>(std::min<long long>(bonus, INT_MAX / 2));
    add(parBonus);
}

void Score::bankLevel()
{
    banked = total();
    levelPoints = 0;
}

int Score::takeExtraLives()
{
    int given = livesEarned - livesTaken;
    livesTaken = livesEarned;
    return given;
}
