#pragma once

#include <cstddef>

// Size of every formatted text buffer of the program.
const size_t TEXT_BUFFER_SIZE = 1024;

// Compares two texts without regard to letter case (ASCII), as strcmp does.
int stricmp(const char* a, const char* b);
// qsort's comparison for an array of C strings, case left aside.
int compareChars(const void* a, const void* b);
