#pragma once

#include "play/Bubble.hpp"

enum CarriageState { CARRIAGE_ON_TRACK = 0, CARRIAGE_IN_STATION = 2 };

// One place in a train. Owns its bubble; the train writes `state` directly.
// (Only what the tracks need so far.)
class Carriage {
public:
    explicit Carriage(Colour c) : bubble(new Bubble(c)), state(CARRIAGE_IN_STATION) {}
    ~Carriage()
    {
        delete bubble;
        bubble = nullptr;
    }
    Carriage(const Carriage&) = delete;
    Carriage& operator=(const Carriage&) = delete;

    Bubble* bubble;
    int state;
};
