#pragma once

#include <cstdint>

// The C library's random numbers as the GNU C library draws them (rand,
// srand, random): an additive generator over 31 words, r[i] = r[i-3] +
// r[i-31], seeded through the Park-Miller generator and run 310 draws before
// the first. Play and the bot draw with rand(); a C library that draws other
// numbers (WebAssembly's) plays other games from the same seed, so the web
// build's rand and srand are this generator.
class PortableRandom {
public:
    static constexpr int MAX = 2147483647;

    explicit PortableRandom(unsigned seed = 1) { reseed(seed); }
    void reseed(unsigned seed);
    // The next number, 0 to MAX.
    int next();

private:
    static constexpr int WORDS = 31;
    static constexpr int SEPARATION = 3;
    uint32_t words[WORDS];
    int front;
    int rear;
};
