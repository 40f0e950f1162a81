#pragma once

#include "app/ILoadSave.hpp"
#include "app/List.hpp"
#include "app/ResourceNames.hpp"

#include <vector>

class Carriage;
struct LevelBubble;
struct LevelTrain;

// The queue of carriages still waiting in a station; the head leaves first.
// Owns the carriages it holds.
class CarriageFactory : public ILoadSave {
public:
    CarriageFactory();
    ~CarriageFactory() override;
    CarriageFactory(const CarriageFactory&) = delete;
    CarriageFactory& operator=(const CarriageFactory&) = delete;

    // Fills the queue from a train's record: generated at random when its
    // "random" is "1", else the listed carriages as a fixed sequence.
    void load(const LevelTrain& record);
    // Reads a "carriages" element (the level file's reader reads it); a
    // refused one ends the program.
    void load(xmlDocPtr document, xmlNodePtr node) override;
    using ILoadSave::load;
    void loadSetSequence(const std::vector<LevelBubble>& listed);
    // Generation ends early, with the carriages made so far, when the counts
    // run out or only a colour that would make three in a row is left.
    void loadRandom(const std::vector<LevelBubble>& listed, int colourNum, int carriageNum);
    // carriageNum random carriages of the first colourNum colours (none for 0).
    void reset(int carriageNum, int colourNum);

    // Puts a carriage at the head of the queue; the factory owns it again.
    void pushCarriage(Carriage* carriage);
    // The head carriage, now owned by the caller; null when empty.
    Carriage* popCarriage();
    int count() const { return carriages.count; }
    int getMaxColours() const { return maxColours; }
    // False only when the last two queued carriages are both of colour c.
    bool colourAllowed(Colour c);
    // For tests and tools: the queue, head first.
    List<Carriage*>& getCarriages() { return carriages; }

private:
    void deleteCarriages();

    List<Carriage*> carriages;
    int maxColours;
};
