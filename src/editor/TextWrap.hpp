#pragma once

#include <string>
#include <vector>

#include "app/ResourceNames.hpp"


// Breaks a text into lines no wider than `width` pixels in the theme's font,
// at spaces where it can and inside a word only when the word alone is too
// wide. A new line in the text always starts a line.
std::vector<std::string> wrapText(const std::string& text, int width, FontRes font);
