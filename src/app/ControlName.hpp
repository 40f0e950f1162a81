#pragma once

#include <string>

// A key as the hints on screen name it on this device: the handheld's
// buttons by their labels ("Stick left", "SELECT"), letters in capitals,
// any other key by its name.
std::string controlName(int key);
