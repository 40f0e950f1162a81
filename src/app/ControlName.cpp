/*
 * Turns a key code into display text: fixed names first, which differ between the handheld and
 * other devices, then capitals for letters, then getKeyText() for the rest.
 */
#include "app/ControlName.hpp"

#include <SDL/SDL.h>

#include "app/KeyNames.hpp"
#include "app/GP2X.hpp"

std::string controlName(int key)
{
    bool handheld = GP2X_OnHandheld();
    switch (key) {
    case SDLK_LEFT: return handheld ? "Stick left" : "Left";
    case SDLK_RIGHT: return handheld ? "Stick right" : "Right";
    case SDLK_UP: return handheld ? "Stick up" : "Up";
    case SDLK_DOWN: return handheld ? "Stick down" : "Down";
    case SDLK_SPACE: return handheld ? "SELECT" : "Space";
    case SDLK_ESCAPE: return handheld ? "START" : "Esc";
    case SDLK_RETURN: return handheld ? "Stick press" : "Enter";
    default: break;
    }
    // SDL's letter codes run in order, so SDLK_c gives 'A' + 2, which is 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>(key - SDLK_a + 'A'));
    return getKeyText(key);
}
