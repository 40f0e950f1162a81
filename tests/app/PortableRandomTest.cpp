#include <cstdlib>

#include <gtest/gtest.h>

#include "app/PortableRandom.hpp"

// The desktop's C library is the GNU one: the portable generator draws what
// its rand() draws, for every seed, 0 included, and after a reseed.
TEST(PortableRandomTest, DrawsWhatTheGnuCLibraryDraws)
{
    const unsigned seeds[] = {0, 1, 2, 3, 7, 42, 12345, 2147483647u, 2147483648u, 4294967295u};
    PortableRandom random;
    for (unsigned seed : seeds) {
        srand(seed);
        random.reseed(seed);
        for (int i = 0; i < 2000; i++) ASSERT_EQ(rand(), random.next()) << "seed " << seed << " draw " << i;
    }
    srand(1);
    PortableRandom fresh;
    for (int i = 0; i < 100; i++) ASSERT_EQ(rand(), fresh.next()) << "default seed, draw " << i;
    EXPECT_EQ(RAND_MAX, PortableRandom::MAX);
}
