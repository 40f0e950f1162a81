#include "play/GameProgress.hpp"

#include <climits>
#include <cstdio>

#include <libxml/tree.h>

#include "app/DataFiles.hpp"
#include "app/DataValue.hpp"
#include "app/DirectoryLock.hpp"
#include "app/Log.hpp"
#include "app/XmlRead.hpp"

const char* const GameProgress::FILE_NAME = "progress.xml";
const char* const GameProgress::BROKEN_SUFFIX = ".unreadable";

namespace {
const char* const ROOT = "progress";
const char* const ROW = "game";

const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// A level number, 1 or more, by the rule of every data file.
bool readLevel(const char* text, int& level)
{
    return checkInteger(text, 1, INT_MAX, &level) == VALUE_OK;
}
}

void GameProgress::load()
{
    levels.clear();
    keptAside = true;
    if (!fileExist(FILE_NAME)) return;
    xmlDocPtr doc = loadXMLDocument(FILE_NAME);
    if (!checkRootNode(doc, ROOT)) {
        if (doc) xmlFreeDoc(doc);
        setAside();
        return;
    }
    for (xmlNodePtr node = xmlDocGetRootElement(doc)->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, xml(ROW)) != 0) continue;
        xmlChar* file = getAttribute(node, "file");
        xmlChar* reachedText = getAttribute(node, "reached");
        int level = 0;
        if (file && readLevel(reinterpret_cast<const char*>(reachedText), level))
            reach(reinterpret_cast<const char*>(file), level);
        else
            Log::Instance()->log(SEV_WARNING, SEV_WARNING, "GameProgress: a game without a file or a level is skipped");
        if (file) xmlFree(file);
        if (reachedText) xmlFree(reachedText);
    }
    xmlFreeDoc(doc);
}

void GameProgress::setAside()
{
    // Numbered like the fastest times' copies: a second broken file never
    // replaces the first. One that cannot be moved is left alone and the
    // next save is refused rather than written over it.
    keptAside = keepUnreadableFile(FILE_NAME);
}

bool GameProgress::save() const
{
    if (!keptAside) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "GameProgress: %s could not be kept aside: not written over",
                             FILE_NAME);
        return false;
    }
    xmlDocPtr doc = xmlNewDoc(xml("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, xml(ROOT));
    xmlDocSetRootElement(doc, root);
    char number[32];
    for (const auto& game : levels) {
        xmlNodePtr row = xmlNewChild(root, nullptr, xml(ROW), nullptr);
        snprintf(number, sizeof(number), "%d", game.second);
        if (!row || !xmlNewProp(row, xml("file"), xml(game.first.c_str())) || !xmlNewProp(row, xml("reached"), xml(number))) {
            xmlFreeDoc(doc);
            Log::Instance()->log(SEV_WARNING, SEV_ERROR, "GameProgress: could not build %s", FILE_NAME);
            return false;
        }
    }
    bool saved = saveXMLDocumentAtomic(doc, FILE_NAME);
    xmlFreeDoc(doc);
    if (!saved) Log::Instance()->log(SEV_WARNING, SEV_ERROR, "GameProgress: could not save %s", FILE_NAME);
    return saved;
}

int GameProgress::reached(const std::string& game) const
{
    auto found = levels.find(game);
    return found == levels.end() ? 1 : found->second;
}

bool GameProgress::reach(const std::string& game, int level)
{
    if (level <= reached(game)) return false;
    levels[game] = level;
    return true;
}

void GameProgress::record(const std::string& game, int level)
{
    // Read, changed and written under the lock, so that another copy of the
    // game recording its own progress at the same moment loses nothing.
    DirectoryLock lock(".");
    GameProgress progress;
    progress.load();
    if (progress.reach(game, level)) progress.save();
}
