/*
 * Prepares the theme and colour flags that play tests rely on, and builds and reads back small
 * trains on a straight track. SetUp() and TearDown() run in opposite orders, so the theme is there
 * only while SDL is up.
 */
#include "PlayTestSupport.hpp"

#include "play/TrackLine.hpp"
#include "theme/Theme.hpp"

void PlayTest::SetUp()
{
    SdlTest::SetUp();
    Theme::Instance()->initialise(surface);
    Theme::Instance()->load(sourcePath("data/themes/").c_str(), "default");
    // Cleared for each test, so that no colour marked by an earlier one carries over.
    for (int i = 0; i < NUM_COLOURS; i++) bubColors[i] = false;
    bubColorsSetup = false;
}

void PlayTest::TearDown()
{
    Theme::resetForTests();
    SdlTest::TearDown();
}

// The caller owns the track and keeps it until the trains on it are gone.
Track* newStraightTrack()
{
    Track* track = new Track();
    track->appendSection(new TrackLine(Point(0.0f, TRACK_Y), Point(300.0f, TRACK_Y)));
    return track;
}

Carriage* addAt(Train& train, Colour colour, float x)
{
    Carriage* c = new Carriage(colour);
    train.addCarriage(c);
    // Set after addCarriage(), so that x is the last place written.
    c->bubble->setPosition(Point(x, TRACK_Y));
    return c;
}

std::vector<float> carriageXs(Train& train)
{
    std::vector<float> xs;
    for (DListNode<Carriage*>* n = train.getCarriages().head; n; n = n->next) xs.push_back(n->data->bubble->getPosition().x);
    return xs;
}

std::vector<int> carriageColours(Train& train)
{
    std::vector<int> colours;
    for (DListNode<Carriage*>* n = train.getCarriages().head; n; n = n->next)
        colours.push_back(n->data->bubble->getColour());
    return colours;
}
