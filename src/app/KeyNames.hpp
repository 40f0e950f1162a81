#pragma once

// The name shown for a key code (SDLKey), or an empty text for a key
// without one.
const char* getKeyText(int key);
