/*
 * Registers startup hooks and the editor factory before startup; the main loop's result becomes
 * the exit status.
 */
#include "app/OrbrailWorld.hpp"
#include "editor/LevelEditor.hpp"
#include "screens/MainMenu.hpp"
#include "screens/ScreenExits.hpp"

int main(int, char**)
{
    setStartupHooks(ScreenExits::startupHooks());
    MainMenu::setLevelEditorFactory(&LevelEditor::create);
    startUp();
    return runMainLoop();
}
