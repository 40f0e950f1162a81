#include "app/OrbrailWorld.hpp"

int main(int, char**)
{
    startUp();
    return runMainLoop();
}
