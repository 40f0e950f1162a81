/*
 * Compares C strings by their upper-case letters, directly or through qsort.
 */
#include "app/Text.hpp"

#include <cctype>

int stricmp(const char* a, const char* b)
{
    while (*a && *b) {
        int ca = toupper(static_cast<unsigned char>(*a));
        int cb = toupper(static_cast<unsigned char>(*b));
        if (ca != cb) return ca - cb;
        a++;
        b++;
    }
    // At least one text has ended here; its 0 sorts the shorter first.
    return toupper(static_cast<unsigned char>(*a)) - toupper(static_cast<unsigned char>(*b));
}

int compareChars(const void* a, const void* b)
{
    return stricmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}
