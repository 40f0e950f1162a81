#include "app/OrbrailWorld.hpp"
#include "screens/ScreenExits.hpp"

int main(int, char**)
{
    setStartupHooks(ScreenExits::startupHooks());
    startUp();
    return runMainLoop();
}
