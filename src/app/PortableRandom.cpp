#include "app/PortableRandom.hpp"

namespace {
// The Park-Miller generator that spreads the seed over the words:
// 16807 * x mod (2^31 - 1), worked out without overflow (Schrage).
const int32_t PARK_MILLER_MULTIPLIER = 16807;
const int32_t PARK_MILLER_QUOTIENT = 127773;
const int32_t PARK_MILLER_REMAINDER = 2836;
const int32_t PARK_MILLER_MODULUS = 2147483647;
// Draws thrown away after seeding, so that the words have mixed.
const int WARM_UP_DRAWS = 310;
}

void PortableRandom::reseed(unsigned seed)
{
    // Seed 0 would leave every word 0.
    int32_t word = seed == 0 ? 1 : static_cast<int32_t>(seed);
    words[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < WORDS; i++) {
        int32_t high = word / PARK_MILLER_QUOTIENT;
        int32_t low = word % PARK_MILLER_QUOTIENT;
        word = PARK_MILLER_MULTIPLIER * low - PARK_MILLER_REMAINDER * high;
        if (word < 0) word += PARK_MILLER_MODULUS;
        words[i] = static_cast<uint32_t>(word);
    }
    front = SEPARATION;
    rear = 0;
    for (int i = 0; i < WARM_UP_DRAWS; i++) next();
}

int PortableRandom::next()
{
    // Words add modulo 2^32; the lowest bit, the weakest, is dropped.
    words[front] += words[rear];
    int result = static_cast<int>(words[front] >> 1);
    front = front + 1 == WORDS ? 0 : front + 1;
    rear = rear + 1 == WORDS ? 0 : rear + 1;
    return result;
}
