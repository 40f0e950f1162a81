/*
 * Feeds a train from a stock of waiting carriages and takes back those pushed off the start,
 * moving the train first each frame because both decisions depend on where its back carriage then
 * stands.
 */
#include "play/TrainStation.hpp"

#include <string>

#include "app/Log.hpp"
#include "play/Carriage.hpp"
#include "play/CarriageFactory.hpp"
#include "play/LevelDocument.hpp"
#include "play/Track.hpp"
#include "play/Train.hpp"

namespace {

const int DEFAULT_CARRIAGES = 30;
const int DEFAULT_COLOURS = 3;

} // namespace

TrainStation::TrainStation() : IWidget(), track(new Track()), train(nullptr), factory(new CarriageFactory())
{
    train = new Train(track);
    factory->reset(DEFAULT_CARRIAGES, DEFAULT_COLOURS);
}

TrainStation::~TrainStation()
{
    // The train holds a pointer to the track, so it goes first.
    delete train;
    train = nullptr;
    delete track;
    track = nullptr;
    delete factory;
    factory = nullptr;
}

void TrainStation::load(xmlDocPtr document, xmlNodePtr node)
{
    LevelTrain record;
    std::string error;
    if (!LevelDocument::readTrain(document, node, &record, &error))
        Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", error.c_str());
    load(record);
}

void TrainStation::load(const LevelTrain& record)
{
    train->load(record);
    track->load(record);
    factory->load(record);
    // Measuring follows the track's sections, so it must come after the track has loaded.
    train->measureTrack();
}

void TrainStation::draw(SDL_Surface* surface)
{
    track->draw(surface);
    train->draw(surface);
}

void TrainStation::animate(LevelState state)
{
    train->animate(state);
    if (state != LEVEL_PLAYING) return;
    // At most one carriage enters per frame, and none while the back one is marked as stationed:
    // that one is returned below first.
    if (train->clearedStation() && factory->count() > 0) train->addCarriage(factory->popCarriage());
    Carriage* returned = train->returnStationedCarriages();
    if (returned) factory->pushCarriage(returned);
}

bool TrainStation::checkCollisionAndAdd(Bubble* bullet)
{
    return train->checkCollisionAndAdd(bullet);
}

int TrainStation::getTrainState()
{
    return train->getState();
}

bool TrainStation::isStationEmpty()
{
    return factory->count() == 0;
}
