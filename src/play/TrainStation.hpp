#pragma once

#include <SDL/SDL.h>

#include "app/ILoadSave.hpp"
#include "app/IWidget.hpp"
#include "app/LevelState.hpp"

class Bubble;
class CarriageFactory;
class Track;
class Train;
struct LevelTrain;

// One "train" element of a level: a track, the train on it and the carriages
// still waiting. Owns all three.
class TrainStation : public IWidget, public ILoadSave {
public:
    TrainStation();
    ~TrainStation() override;
    TrainStation(const TrainStation&) = delete;
    TrainStation& operator=(const TrainStation&) = delete;

    void draw(SDL_Surface* surface) override;
    bool mouseDown(int x, int y) override { (void)x; (void)y; return false; }
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override
    {
        (void)key; (void)mod; (void)unicode;
        return false;
    }

    // Builds the train, its track and its carriages from a train's record.
    void load(const LevelTrain& record);
    // Reads a "train" element (the level file's reader reads it): the
    // train's speed, its track and its carriages; a refused one ends the
    // program.
    void load(xmlDocPtr document, xmlNodePtr train) override;
    using ILoadSave::load;
    // Moves the train and, during play, feeds and takes back carriages.
    virtual void animate(LevelState state);
    using IWidget::animate;

    // True when the train took the flying bubble in.
    bool checkCollisionAndAdd(Bubble* bullet);
    int getTrainState();
    bool isStationEmpty();

    Train* getTrain() { return train; }
    Track* getTrack() { return track; }
    CarriageFactory* getFactory() { return factory; }

private:
    Track* track;
    Train* train;
    CarriageFactory* factory;
};
