// A level file opened in the level editor: loaded, its tracks and sections
// stepped through (which fills the property windows), drawn, saved and the
// saved file loaded again.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.hpp"
#include "app/GP2X.hpp"
#include "app/OrbrailWorld.hpp"
#include "editor/LevelEditor.hpp"

namespace {
LevelEditor* editor = nullptr;
// Sections or tracks stepped through at most.
const int MAX_STEPS = 40;

void stepThrough(LevelEditor* e)
{
    e->draw(screen);
    for (int t = 0; t < e->getTracks().count && t < MAX_STEPS; t++) {
        for (int s = 0; s < MAX_STEPS && e->getCurrentSection(); s++) e->nextTrackSection();
        e->nextTrack();
    }
    e->toggleTrainProps();
    e->toggleCannonProps();
    e->toggleGridProps();
    e->draw(screen);
    e->toggleTrainProps();
    e->toggleCannonProps();
    e->toggleGridProps();
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitialise(argc, argv);
    if (!setScreenMode(LevelEditor::EDITOR_WIDTH, LevelEditor::EDITOR_HEIGHT)) fuzzFail("no editor video mode");
    fuzzLoadDefaultTheme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorkingDirectory here;
    fuzzWriteFile("level.xml", data, size);
    srand(1);
    GP2X_Reset();
    // A refused file ends the editor with the game: the next input starts
    // from a fresh one. (Made once otherwise: building one takes long.)
    if (!editor) editor = new LevelEditor(screen);
    FuzzStopwatch clock;
    try {
        editor->loadLevel("level.xml");
        clock.lap("loading the level");
        stepThrough(editor);
        clock.lap("stepping through the level");
        editor->saveLevel("saved.xml");
        editor->loadLevel("saved.xml");
        clock.lap("saving and loading the level again");
        stepThrough(editor);
        clock.lap("stepping through the saved level");
    } catch (const FuzzRefusal&) {
        delete editor;
        editor = nullptr;
    }
    return 0;
}
