/*
 * Leads loading, a new level, quitting and closing past a question about unsaved work, and saving
 * past a check of the target file. Boxes and prompts answer later through callbacks, so the action
 * waiting behind them is held in `pending`. A quit may thus run through the question, the save
 * box, the overwrite question and the write before it is carried out; a cancel, a refusal or a
 * failed write on the way clears `pending`, and the author stays in the editor.
 */
#include "editor/EditorFiles.hpp"

#include "app/Callback.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "editor/EditHistory.hpp"
#include "editor/EditorPrompt.hpp"
#include "editor/LevelEditor.hpp"
#include "play/LevelDocument.hpp"

namespace {
// "levels/one" gives "one"; a path without a slash comes back whole.
std::string baseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}

EditorFiles::EditorFiles(LevelEditor* editor, EditHistory* history, SDL_Surface* surface,
                         const char* levelsDirectory)
    : editor(editor), history(history), surface(surface), files(levelsDirectory), pending(PENDING_NONE),
      overwritePath(), prompt(nullptr)
{
}

std::string EditorFiles::documentName() const
{
    const char* file = files.getFileName();
    return file ? baseName(file) : "a new level, not saved yet";
}

void EditorFiles::load() { askBeforeLosing(PENDING_LOAD); }
void EditorFiles::newLevel() { askBeforeLosing(PENDING_NEW); }
void EditorFiles::quit() { askBeforeLosing(PENDING_QUIT); }

void EditorFiles::close()
{
    // Closed again while asked: the question stands.
    if (prompt) return;
    askBeforeLosing(PENDING_CLOSE);
}

void EditorFiles::save()
{
    // A save box closed unanswered after a question left nothing to carry out.
    pending = PENDING_NONE;
    openSaveBox();
}

void EditorFiles::saveNow()
{
    // Cleared for the same reason as in save(): writeLevel carries out whatever is pending, so a
    // quit left over from earlier would otherwise follow this save.
    pending = PENDING_NONE;
    saveHere();
}

void EditorFiles::openSaveBox()
{
    Callback1<const char*, EditorFiles> onChosen(this, &EditorFiles::saveLevel);
    files.chooseToSave(onChosen);
}

void EditorFiles::saveHere()
{
    // Only the author's own level is written again without a word; a level
    // of a shipped game is saved under a name of its own.
    if (files.isAuthorsOwn()) saveLevel(files.getFileName());
    else openSaveBox();
}

void EditorFiles::ask(const std::string& question, bool overwrite)
{
    std::vector<EditorPrompt::Answer> answers =
        overwrite ? EditorPrompt::overwriteCancel() : EditorPrompt::saveDiscardCancel();
    Callback1<int, EditorFiles> answered(this,
                                         overwrite ? &EditorFiles::overwriteAnswered : &EditorFiles::unsavedAnswered);
    // On the screen of the moment: a play-test may be running over the editor.
    prompt = new EditorPrompt(::screen ? ::screen : surface, question, answers, answered);
    WindowManager::Instance()->push(prompt);
}

void EditorFiles::askBeforeLosing(PendingAction action)
{
    // With nothing to lose the action runs at once and `pending` is not touched.
    if (!history->isUnsaved()) {
        carryOut(action);
        return;
    }
    pending = action;
    const char* what = "quitting";
    if (action == PENDING_LOAD) what = "loading another level";
    else if (action == PENDING_NEW) what = "starting a new level";
    else if (action == PENDING_CLOSE) what = "closing the game";
    ask(std::string("The level has unsaved changes. Save them before ") + what + "?", false);
}

void EditorFiles::unsavedAnswered(int answer)
{
    // Cleared before anything else: saveHere can lead to the overwrite question, which sets
    // `prompt` anew, and clearing it afterwards would lose that one.
    prompt = nullptr;
    PendingAction action = pending;
    // The answers count in the order of the buttons: 0 saves, 1 discards, anything else cancels.
    // Saving leaves `pending` set for writeLevel to find.
    switch (answer) {
    case 0:
        // Carried out once the save has gone through.
        saveHere();
        return;
    case 1:
        pending = PENDING_NONE;
        carryOut(action);
        return;
    default:
        pending = PENDING_NONE;
        editor->say("Cancelled: nothing was lost");
        return;
    }
}

void EditorFiles::carryOut(PendingAction action)
{
    switch (action) {
    case PENDING_QUIT: editor->quitNow(); break;
    case PENDING_CLOSE: editor->closeNow(); break;
    // This just opens the box; the level is replaced in loadLevel, once a path comes back.
    case PENDING_LOAD: {
        Callback1<const char*, EditorFiles> onChosen(this, &EditorFiles::loadLevel);
        files.chooseToLoad(onChosen);
        break;
    }
    case PENDING_NEW:
        files.forget();
        editor->startNewLevel();
        break;
    default: break;
    }
}

void EditorFiles::saveLevel(const char* path)
{
    std::string status;
    std::string target = files.savePath(path, &status);
    // An empty path means the name was refused, with the reason already in `status`, so the target
    // is not looked up.
    LevelFiles::SaveTarget over = target.empty() ? LevelFiles::TARGET_REFUSED : files.target(target, &status);
    if (over == LevelFiles::TARGET_REFUSED) {
        // A save asked for before quitting or loading did not happen: stay.
        pending = PENDING_NONE;
        editor->report(status);
        return;
    }
    if (over == LevelFiles::TARGET_LEVEL) {
        // Kept here because the answer brings back a number and no path.
        overwritePath = target;
        ask(baseName(target) + " already exists. Write this level over it?", true);
        return;
    }
    writeLevel(target);
}

void EditorFiles::overwriteAnswered(int answer)
{
    // As in unsavedAnswered, the question is over before its answer is acted on. `pending` still
    // holds what was waiting, and writeLevel goes on with it.
    prompt = nullptr;
    if (answer == 0) {
        writeLevel(overwritePath);
        return;
    }
    pending = PENDING_NONE;
    editor->report("Not saved: the file was left as it was");
}

void EditorFiles::writeLevel(const std::string& path)
{
    std::string status;
    LevelDocument document = editor->toDocument();
    bool written = files.write(path.c_str(), document, &status, editor->knownProblems(document));
    editor->report(status);
    // Taken out and cleared before the result is looked at, so a failed write also drops the
    // waiting quit or load and the unsaved level stays open.
    PendingAction action = pending;
    pending = PENDING_NONE;
    if (!written) return;
    history->markSaved();
    editor->showDocumentLine();
    // Last, because this may quit or replace the level that the lines above mark as saved.
    carryOut(action);
}

void EditorFiles::loadLevel(const char* path)
{
    LevelDocument loaded;
    std::string status;
    // A file that cannot be read leaves the level in the editor as it was.
    if (!files.read(path, &loaded, &status)) {
        editor->report(status);
        return;
    }
    EditState state;
    state.level = loaded;
    state.section = 0;
    editor->startFrom(state);
    editor->report(status);
}
