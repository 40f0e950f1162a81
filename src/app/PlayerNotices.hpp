#pragma once

#include <cstddef>

// Notices for the player about their own files (one kept aside because it
// could not be read). Each is handed out once, oldest first: the main menu
// shows it in a box. False when there is none.
void addPlayerNotice(const char* text);
bool takePlayerNotice(char* out, size_t outSize);
