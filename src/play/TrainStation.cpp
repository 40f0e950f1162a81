#include "play/TrainStation.hpp"

#include <libxml/xpath.h>

#include "app/Log.hpp"
#include "play/Carriage.hpp"
#include "play/CarriageFactory.hpp"
#include "play/Track.hpp"
#include "play/Train.hpp"

namespace {

const int DEFAULT_CARRIAGES = 30;
const int DEFAULT_COLOURS = 3;

// The one element the expression finds below `node`, or null when it finds
// none or several.
xmlNodePtr singleElement(xmlDocPtr document, xmlNodePtr node, const char* expression)
{
    xmlXPathObjectPtr result = searchDocXpath(document, node, expression);
    xmlNodePtr found = nullptr;
    if (xpathNodeCount(result) == 1) found = result->nodesetval->nodeTab[0];
    if (result) xmlXPathFreeObject(result);
    return found;
}

} // namespace

TrainStation::TrainStation() : IWidget(), track(new Track()), train(nullptr), factory(new CarriageFactory())
{
    train = new Train(track);
    factory->reset(DEFAULT_CARRIAGES, DEFAULT_COLOURS);
}

TrainStation::~TrainStation()
{
    delete train;
    train = nullptr;
    delete track;
    track = nullptr;
    delete factory;
    factory = nullptr;
}

void TrainStation::load(xmlDocPtr document, xmlNodePtr node)
{
    train->load(document, node);
    xmlNodePtr trackNode = singleElement(document, node, "track");
    if (!trackNode) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Train: Need a track for a train\n");
    track->load(document, trackNode);
    xmlNodePtr carriagesNode = singleElement(document, node, "carriages");
    if (!carriagesNode) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Train: Need carriages for a train\n");
    factory->load(document, carriagesNode);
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
