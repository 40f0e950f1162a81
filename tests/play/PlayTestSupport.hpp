#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "TestSupport.hpp"
#include "app/Geometry.hpp"
#include "app/ResourceNames.hpp"
#include "play/Carriage.hpp"
#include "play/Track.hpp"
#include "play/Train.hpp"

// Headless SDL with the default theme loaded, so that the play classes can
// draw and play sounds, and with the colour flags of the trains cleared.
class PlayTest : public SdlTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The y of the straight test track, which runs from (0, TRACK_Y) to
// (300, TRACK_Y): forwards is to the right.
const float TRACK_Y = 100.0f;
Track* newStraightTrack();

// Adds a carriage to the back of the train and puts it at x on the straight
// track. Add the head first.
Carriage* addAt(Train& train, Colour colour, float x);
// The x of every carriage, head first.
std::vector<float> carriageXs(Train& train);
// The colour of every carriage, head first.
std::vector<int> carriageColours(Train& train);
