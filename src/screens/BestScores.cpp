#include "screens/BestScores.hpp"

#include <algorithm>

#include "app/DataFiles.hpp"
#include "app/DataValue.hpp"
#include "app/DirectoryLock.hpp"
#include "app/Log.hpp"
#include "app/XmlRead.hpp"

BestScores* BestScores::instance = nullptr;
const char* const BestScores::FILE_NAME = "bestscores.xml";

namespace {
const char* const ROOT = "bestscores";
const char* const ROW = "bestscore";

// Text as a row keeps it: storable, and never empty (an empty attribute
// would make the file unreadable).
std::string rowText(const std::string& text)
{
    std::string kept = storableText(text.c_str(), BestScores::MAX_STORED_TEXT);
    return kept.empty() ? "?" : kept;
}

// A row without one of its attributes makes the whole file unreadable, as
// in the fastest times.
bool readRow(xmlNodePtr node, BestScoreEntry* row)
{
    const char* attributes[3] = {"name", "game", "score"};
    std::string values[3];
    for (int i = 0; i < 3; i++) {
        xmlChar* value = getAttribute(node, attributes[i]);
        if (!value) {
            Log::Instance()->log(SEV_WARNING, SEV_ERROR, "BestScores: Failed to load attribute %s", attributes[i]);
            return false;
        }
        values[i] = reinterpret_cast<const char*>(value);
        xmlFree(value);
    }
    row->name = values[0];
    row->game = values[1];
    row->score = parseInteger(values[2].c_str());
    return true;
}
}

BestScores* BestScores::Instance()
{
    if (!instance) {
        instance = new BestScores();
        instance->reload();
    }
    return instance;
}

void BestScores::forget()
{
    delete instance;
    instance = nullptr;
}

BestScores::BestScores() : lastRow{"", "", 0}, hasLastRow(false), saveFailed(false), fileKept(true) {}

int BestScores::countFor(const std::string& game) const
{
    int n = 0;
    for (const BestScoreEntry& e : entries)
        if (e.game == game) n++;
    return n;
}

bool BestScores::qualifies(const char* game, int score) const
{
    if (score <= 0) return false;
    std::string g = rowText(game ? game : "");
    int held = 0;
    int lowest = 0;
    for (const BestScoreEntry& e : entries) {
        if (e.game != g) continue;
        held++;
        lowest = e.score;
    }
    if (held == 0) return static_cast<int>(games().size()) < MAX_GAMES;
    return held < MAX_PER_GAME || score > lowest;
}

bool BestScores::insert(const std::string& rawName, const std::string& rawGame, int score)
{
    std::string name = rowText(rawName);
    std::string game = rowText(rawGame);
    if (!qualifies(game.c_str(), score)) return false;
    // Below every row of the game that scored as much or more, above the
    // first that scored less; the games' groups keep the order they came in.
    auto at = entries.end();
    auto lastOfGame = entries.end();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->game != game) continue;
        lastOfGame = it;
        if (at == entries.end() && it->score < score) at = it;
    }
    if (at == entries.end()) at = lastOfGame == entries.end() ? entries.end() : lastOfGame + 1;
    entries.insert(at, BestScoreEntry{name, game, score});
    if (countFor(game) > MAX_PER_GAME) {
        // The game's last row leaves the table.
        for (auto it = entries.end(); it != entries.begin();) {
            --it;
            if (it->game == game) {
                entries.erase(it);
                break;
            }
        }
    }
    return true;
}

bool BestScores::add(const char* name, const char* game, int score)
{
    std::string n = name && name[0] ? name : "";
    std::string g = game ? game : "";
    if (!insert(n, g, score)) return false;
    unsaved.push_back(BestScoreEntry{n, g, score});
    lastRow = BestScoreEntry{rowText(n), rowText(g), score};
    hasLastRow = true;
    save();
    return true;
}

int BestScores::lastEntered(const char* game) const
{
    if (!hasLastRow || lastRow.game != rowText(game ? game : "")) return -1;
    // Equal rows entered later stand below: the last one that matches.
    int place = -1, index = 0;
    for (const BestScoreEntry& e : entries) {
        if (e.game != lastRow.game) continue;
        if (e.name == lastRow.name && e.score == lastRow.score) place = index;
        index++;
    }
    return place;
}

bool BestScores::load()
{
    entries.clear();
    // Absent: an empty table.
    if (regularFileSize(FILE_NAME) < 0) return true;
    xmlDocPtr doc = loadXMLDocument(FILE_NAME);
    bool readable = doc && checkRootNode(doc, ROOT);
    if (doc && !readable) Log::Instance()->log(SEV_WARNING, SEV_ERROR, "BestScores load failed [root node not %s]", ROOT);
    // Rows are entered as they come: a file with more than ten of a game, or
    // out of order, comes back trimmed and sorted.
    for (xmlNodePtr node = readable ? xmlDocGetRootElement(doc)->children : nullptr; node && readable;
         node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(ROW)) != 0) continue;
        BestScoreEntry row{"", "", 0};
        readable = readRow(node, &row);
        if (readable) insert(row.name, row.game, row.score);
    }
    if (doc) xmlFreeDoc(doc);
    if (readable) return true;
    // The player's scores all the same: kept beside the file, never
    // written over, and a fresh table begins.
    entries.clear();
    return false;
}

void BestScores::reload()
{
    fileKept = true;
    if (!load()) fileKept = keepUnreadableFile(FILE_NAME);
    for (const BestScoreEntry& row : unsaved) insert(row.name, row.game, row.score);
}

bool BestScores::save()
{
    DirectoryLock lock(".");
    // The file as it is now, perhaps with another copy's rows, and this
    // copy's new rows on top: the table shown is the one written.
    reload();
    bool saved = writeFile();
    if (saved) unsaved.clear();
    return saved;
}

bool BestScores::writeFile()
{
    if (!fileKept) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving best scores [%s could not be kept aside]",
                             FILE_NAME);
        saveFailed = true;
        return false;
    }
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>(ROOT));
    xmlDocSetRootElement(doc, root);
    bool built = true;
    for (size_t i = 0; i < entries.size() && built; i++) {
        xmlNodePtr row = addChildElement(root, ROW);
        built = row && writeTextAttribute(row, "name", entries[i].name.c_str()) &&
                writeTextAttribute(row, "game", entries[i].game.c_str()) &&
                writeIntAttribute(row, "score", entries[i].score);
    }
    if (!built) Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving best scores [Failed to create node]");
    bool saved = built && saveXMLDocumentAtomic(doc, FILE_NAME);
    xmlFreeDoc(doc);
    if (built && !saved) Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving best scores [Failed to save file]");
    saveFailed = !saved;
    return saved;
}

std::vector<std::string> BestScores::games() const
{
    std::vector<std::string> names;
    for (const BestScoreEntry& e : entries)
        if (std::find(names.begin(), names.end(), e.game) == names.end()) names.push_back(e.game);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<BestScoreEntry> BestScores::forGame(const char* game) const
{
    std::string g = rowText(game ? game : "");
    std::vector<BestScoreEntry> rows;
    for (const BestScoreEntry& e : entries)
        if (e.game == g) rows.push_back(e);
    return rows;
}
