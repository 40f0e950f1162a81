/*
 * Shared helpers: reading, querying and saving XML, turning resource names into enum values,
 * naming keys, checking files, queueing notices for the player and reading or setting single
 * pixels. A document is loaded by a size check, a parse that stops at entity declarations and a
 * check of attribute lengths. It is saved through a temporary file that carries the process id, by
 * which removeStaleTemporaryFiles later knows the leftovers of a save that was cut off. The
 * parser's entity flag and the queue of notices are static state without a lock, so they rely on a
 * single thread.
 */
#include "app/General.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libxml/xmlsave.h>
#include <libxml/xpathInternals.h>

#include "app/GP2X.hpp"
#include "app/Log.hpp"

static xmlDocPtr readXMLWithoutEntities(const char* file, const char** refusal);

// The caller owns the returned document and frees it with xmlFreeDoc. Null means nothing was
// loaded and the reason is already in the log.
xmlDocPtr loadXMLDocument(const char* file)
{
    xmlCheckVersion(20629);
    // A setting of the whole library, not of this parse alone: blank text between elements is
    // dropped, so a formatted save can indent the tree afresh.
    xmlKeepBlanksDefault(0);
    // Only regular files are read (a FIFO would block the game for ever), and
    // none larger than the game's data can be: parsing a file of hundreds of
    // megabytes stalls the game for many seconds.
    long long size = regularFileSize(file);
    if (size > MAX_DATA_FILE_BYTES) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "loadXMLDocument refused file %s [larger than %ld bytes]", file,
                             static_cast<long>(MAX_DATA_FILE_BYTES));
        return nullptr;
    }
    // -1 stands for a null name, a missing file or one that is not regular. An empty file has size
    // 0 and goes on to fail in the parser.
    if (size < 0) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "loadXMLDocument failed loading file %s", file ? file : "");
        return nullptr;
    }
    const char* refusal = nullptr;
    xmlDocPtr doc = readXMLWithoutEntities(file, &refusal);
    if (refusal)
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "loadXMLDocument refused file %s [%s]", file, refusal);
    else if (!doc)
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "loadXMLDocument failed loading file %s", file);
    return doc;
}

namespace {
// Set by the parser's entity declaration handler; the game is single-threaded.
bool entityDeclared = false;

// The parser passes itself as the context, as no other user data is set, hence the cast. Standing
// in for the default handler also keeps the entity out of the document.
void refuseEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    entityDeclared = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void refuseUnparsedEntityDeclaration(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
{
    entityDeclared = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// Whether some attribute below `node` holds more than the cap.
bool attributeTooLong(xmlNodePtr node)
{
    // The loop walks siblings and the recursion walks children, so elements at every depth are
    // covered.
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
            size_t length = 0;
            // A value may be split over several child nodes, so their lengths are added up. They
            // are bytes, not characters: an é in UTF-8 counts as 2.
            for (xmlNodePtr text = attribute->children; text; text = text->next)
                if (text->content) length += strlen(reinterpret_cast<const char*>(text->content));
            if (length > MAX_ATTRIBUTE_BYTES) return true;
        }
        if (attributeTooLong(node->children)) return true;
    }
    return false;
}
}

// Null, with `refusal` saying why, for a document that declares entities or
// holds an attribute over the cap; null with no refusal when it is not XML.
static xmlDocPtr readXMLWithoutEntities(const char* file, const char** refusal)
{
    *refusal = nullptr;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) return nullptr;
    // A document may use the predefined entities and character references,
    // never declare entities of its own: a short one used many times in an
    // attribute is expanded at every read of it (minutes and gigabytes for a
    // file of 100 KB). The parser stops at the first declaration, before
    // anything is expanded.
    context->sax->entityDecl = refuseEntityDeclaration;
    context->sax->unparsedEntityDecl = refuseUnparsedEntityDeclaration;
    // The flag outlives a parse; without this reset, one refused file would make the later ones
    // look refused too.
    entityDeclared = false;
    xmlDocPtr doc = xmlCtxtReadFile(context, file, nullptr,
                                    XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    xmlFreeParserCtxt(context);
    // Tested before the document itself: a stopped parser may leave a partial tree or none, and
    // both must count as a refusal, not as broken XML.
    if (entityDeclared) {
        if (doc) xmlFreeDoc(doc);
        *refusal = "it declares entities";
        return nullptr;
    }
    if (doc && attributeTooLong(doc->children)) {
        xmlFreeDoc(doc);
        *refusal = "an attribute is too long";
        return nullptr;
    }
    return doc;
}

// A null document and one without a root are both reported as empty. The document stays the
// caller's to free, also on failure.
bool checkRootNode(xmlDocPtr doc, const char* name)
{
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "checkRootNode failed [Empty Document]");
        return false;
    }
    if (xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>(name)) != 0) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "checkRootNode failed [root node not %s]", name);
        return false;
    }
    return true;
}

// The caller frees the result with xmlXPathFreeObject. Its nodes still belong to the document,
// which has to outlive their use. An expression that matches nothing still gives a result; null
// means a failure.
xmlXPathObjectPtr searchDocXpath(xmlDocPtr doc, xmlNodePtr node, const char* expression)
{
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    if (!context) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "XPath: unable to create new XPath context\n");
        return nullptr;
    }
    // Relative expressions start here: "a" finds children of this node, while "/a" still starts at
    // the top of the document.
    context->node = node;
    context->here = node;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context);
    xmlXPathFreeContext(context);
    if (!result) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "XPath: unable to evaluate xpath expression \"%s\"\n", expression);
        return nullptr;
    }
    return result;
}

int xpathNodeCount(xmlXPathObjectPtr result)
{
    // The node set can be null even in a valid result, for instance when the expression yields a
    // number.
    if (!result || !result->nodesetval) return 0;
    return result->nodesetval->nodeNr;
}

// The value is an allocated copy that the caller releases with xmlFree. An empty attribute is
// treated as a missing one, so callers have one case to test.
xmlChar* getAttribute(xmlNodePtr node, const char* name)
{
    if (!node) return nullptr;
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value && value[0] == '\0') {
        xmlFree(value);
        return nullptr;
    }
    return value;
}

namespace {
struct NameValue {
    const char* name;
    int value;
};

// The match is exact, with case. The value for missing must be one that no row holds, or a failure
// would look like a find: -1 for ids that start at 0, and 0 for the effects, whose ids start at 1.
int lookup(const NameValue* table, size_t count, const char* name, int missing)
{
    if (!name) return missing;
    for (size_t i = 0; i < count; i++)
        if (strcmp(table[i].name, name) == 0) return table[i].value;
    return missing;
}

// The numbers in these tables are cast straight to their enums, so they have to agree with them.
// The array in sfxName follows the same numbering.
const NameValue SFX_NAMES[] = {
    {"SFX_RAINBOW", 1}, {"SFX_SPEED", 2}, {"SFX_BOMB", 3}, {"SFX_COLOUR_BOMB", 4}};
const NameValue SND_NAMES[] = {
    {"SND_FIREBULLET", 0}, {"SND_CANNONMOVE", 1}, {"SND_CANNONRELOAD", 2},
    {"SND_REMOVEDGROUP", 3}, {"SND_GAMEOVER", 4}, {"SND_GAMEWON", 5},
    {"SND_BOMB", 6}, {"SND_COLOURBOMB", 7}, {"SND_CLICK", 8}, {"SND_WHISTLE", 9},
    {"SND_WARNING", 10}, {"SND_CHAIN_2", 11}, {"SND_CHAIN_3", 12}, {"SND_CHAIN_4", 13},
    {"SND_CHAIN_5", 14}};
const NameValue FONT_NAMES[] = {
    {"FONT_DEFAULT_LARGE", 0}, {"FONT_DEFAULT", 1}, {"FONT_DEFAULT_SMALL", 2},
    {"FONT_SCORE", 3}, {"FONT_MENU", 4}, {"FONT_BUTTON", 5}, {"FONT_DIALOG", 6}};
// Bubbles are not numbered as in COLOUR_NAMES: orange is 1 here and 4 there, so a colour cannot
// serve as a GfxRes without translation.
const NameValue GFX_NAMES[] = {
    {"GFX_BUBBLE_RED", 0}, {"GFX_BUBBLE_ORANGE", 1}, {"GFX_BUBBLE_GREEN", 2},
    {"GFX_BUBBLE_BLUE", 3}, {"GFX_BUBBLE_YELLOW", 4}, {"GFX_BUBBLE_BOMB", 5},
    {"GFX_BUBBLE_COLOURBOMB", 6}, {"GFX_BUBBLE_SPEED", 7}, {"GFX_CANNON", 8},
    {"GFX_BACKGROUND", 9}, {"GFX_HUD", 10}, {"GFX_TRACK_END", 11}, {"GFX_TRACK_START", 12},
    {"GFX_BUBBLE_SPEED_BACK", 13}, {"GFX_BUBBLE_SPEED_BACK_FAST", 14}};
// Each number is also the position in colourName's array, so a name survives the way there and
// back: yellow gives 3, and entry 3 is yellow.
const NameValue COLOUR_NAMES[] = {
    {"red", 1}, {"yellow", 3}, {"blue", 0}, {"green", 2}, {"orange", 4}};

// The length comes from the array's type, so a new row is searched without changing a count; a
// plain pointer would not compile.
template <size_t N>
size_t countOf(const NameValue (&)[N]) { return N; }
}

// Unknown and null names quietly give 0, which sfxName turns into empty text.
SFX mapSfxResourceID(const char* name)
{
    return static_cast<SFX>(lookup(SFX_NAMES, countOf(SFX_NAMES), name, 0));
}

// An unknown name is fatal here, as it is for fonts and pictures below: the program ends with
// EXIT_BAD_DATA.
SndRes mapSndResourceID(const char* name)
{
    int id = lookup(SND_NAMES, countOf(SND_NAMES), name, -1);
    if (id < 0) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "mapSndResourceID: Sound resource %s not found dying", name ? name : "");
    return static_cast<SndRes>(id);
}

FontRes mapFontResourceID(const char* name)
{
    int id = lookup(FONT_NAMES, countOf(FONT_NAMES), name, -1);
    if (id < 0) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "mapFontResourceID: font resource %s not found dying", name ? name : "");
    return static_cast<FontRes>(id);
}

GfxRes mapGfxResourceID(const char* name)
{
    int id = lookup(GFX_NAMES, countOf(GFX_NAMES), name, -1);
    if (id < 0) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "MapGfxResourceID: gfx resource %s not found dying", name ? name : "");
    return static_cast<GfxRes>(id);
}

// An unknown colour costs a warning, not the run. Red is also what colourName falls back to.
Colour mapColour(const char* name)
{
    int id = lookup(COLOUR_NAMES, countOf(COLOUR_NAMES), name, -1);
    if (id < 0) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "MapColour: colour %s not found defaulting to red", name ? name : "");
        return RED;
    }
    return static_cast<Colour>(id);
}

// The text is static and must not be freed. NUM_COLOURS may not exceed the five names held here.
const char* colourName(int colour)
{
    static const char* const names[] = {"blue", "red", "green", "yellow", "orange"};
    return colour >= 0 && colour < NUM_COLOURS ? names[colour] : "red";
}

const char* sfxName(int sfx)
{
    static const char* const names[] = {"", "SFX_RAINBOW", "SFX_SPEED", "SFX_BOMB", "SFX_COLOUR_BOMB"};
    return sfx >= 0 && sfx < NUM_SFX ? names[sfx] : "";
}

// Tables serve the runs of consecutive SDL 1.2 key codes, the switch the scattered ones. A code
// without a name gives empty text, not null.
const char* getKeyText(int key)
{
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* const keypad[] = {"KEYPAD 0", "KEYPAD 1", "KEYPAD 2", "KEYPAD 3", "KEYPAD 4",
                                         "KEYPAD 5", "KEYPAD 6", "KEYPAD 7", "KEYPAD 8", "KEYPAD 9",
                                         "KEYPAD PERIOD", "KEYPAD DIVIDE", "KEYPAD MULTIPLY", "KEYPAD MINUS",
                                         "KEYPAD PLUS", "KEYPAD ENTER", "KEYPAD EQUALS", "UP Arrow",
                                         "DOWN Arrow", "RIGHT Arrow", "LEFT Arrow", "INSERT", "HOME", "END",
                                         "PAGE UP", "PAGE DOWN"};
    static const char* const functionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
                                               "F9", "F10", "F11", "F12", "F13", "F14", "F15"};
    if (key >= 48 && key <= 57) return digits[key - 48];
    if (key >= 97 && key <= 122) return letters[key - 97];
    // Arrows and editing keys follow the keypad in SDL's numbering, so one table serves them all
    // and its order is fixed: 273 - 256 = 17 picks "UP Arrow".
    if (key >= 256 && key <= 281) return keypad[key - 256];
    if (key >= 282 && key <= 296) return functionKeys[key - 282];
    switch (key) {
    case 0: return "FIRST";
    case 8: return "BACKSPACE";
    case 9: return "TAB";
    case 12: return "CLEAR";
    case 13: return "RETURN";
    case 19: return "PAUSE";
    case 27: return "ESCAPE";
    case 32: return "SPACE";
    case 33: return "EXCLAIM";
    case 34: return "DBL QUOTE";
    case 35: return "HASH";
    case 36: return "DOLLAR";
    case 38: return "AMPERSAND";
    case 39: return "QUOTE";
    case 40: return "LEFT PAREN";
    case 41: return "RIGH TPAREN";
    case 42: return "ASTERISK";
    case 43: return "PLUS";
    case 44: return "COMMA";
    case 45: return "MINUS";
    case 46: return "PERIOD";
    case 47: return "SLASH";
    case 58: return "COLON";
    case 59: return "SEMICOLON";
    case 60: return "LESS";
    case 61: return "EQUALS";
    case 62: return "GREATER";
    case 63: return "QUESTION";
    case 64: return "AT";
    case 91: return "LEFT BRACKET";
    case 92: return "BACKSLASH";
    case 93: return "RIGHT BRACKET";
    case 94: return "CARET";
    case 95: return "UNDERSCORE";
    case 96: return "BACKQUOTE";
    case 127: return "DELETE";
    default: return "";
    }
}

// Joins the parts as they stand, adding no slash; a null part counts as empty.
bool mergeFilename(const char* first, const char* second, char* out, size_t outSize)
{
    if (!out || outSize == 0) return false;
    // snprintf returns the length it wanted, without the terminator. With outSize 8, "data/" and
    // "abc" want 8, which is not below 8, so the join is refused.
    int length = snprintf(out, outSize, "%s%s", first ? first : "", second ? second : "");
    if (length >= 0 && static_cast<size_t>(length) < outSize) return true;
    // A cut path names another file; leave nothing that could be opened.
    out[0] = '\0';
    return false;
}

// stat follows links, so a link to a regular file counts as one. 0 is an existing, empty file;
// test for failure with < 0.
long long regularFileSize(const char* file)
{
    struct stat info;
    if (!file || stat(file, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<long long>(info.st_size);
}

bool fileExist(const char* file)
{
    // Looked at, never opened: opening a FIFO waits for a writer.
    return regularFileSize(file) >= 0 && access(file, R_OK) == 0;
}

// Compares without regard to case. If one text ends first, its terminator meets the other's next
// letter: "ab" against "ABC" gives 0 - 67, so the shorter sorts first.
int stricmp(const char* a, const char* b)
{
    while (*a && *b) {
        // toupper is undefined for negative values, which bytes above 127 become where char is
        // signed.
        int ca = toupper(static_cast<unsigned char>(*a));
        int cb = toupper(static_cast<unsigned char>(*b));
        if (ca != cb) return ca - cb;
        a++;
        b++;
    }
    return toupper(static_cast<unsigned char>(*a)) - toupper(static_cast<unsigned char>(*b));
}

// In qsort's form, for an array of char pointers: each argument points at an element, so one
// dereference gives the text.
int compareChars(const void* a, const void* b)
{
    return stricmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

namespace {
// Must match the name built in saveXMLDocumentAtomic, or leftovers would not be recognised.
const char* const TEMPORARY_MARK = ".tmp";

// The process id of a save's temporary file name ("NAME.tmpPID"), or 0.
long temporaryFileOwner(const char* name)
{
    const char* mark = strstr(name, TEMPORARY_MARK);
    if (!mark || mark == name) return 0;
    // The last ".tmp" counts: NAME may hold the mark itself.
    for (const char* next = strstr(mark + 1, TEMPORARY_MARK); next; next = strstr(next + 1, TEMPORARY_MARK)) mark = next;
    const char* digits = mark + strlen(TEMPORARY_MARK);
    // At most nine digits fit a 32-bit long. "a.xml.tmp123" gives 123; "a.xml.tmp12x" and
    // "a.xml.tmp" give 0.
    if (*digits == '\0' || strspn(digits, "0123456789") != strlen(digits) || strlen(digits) > 9) return 0;
    return strtol(digits, nullptr, 10);
}
}

// Tries the endings .unreadable, .unreadable2 and so on up to .unreadable99. False means the file
// is still in its place, so a caller about to write a new one there would overwrite it.
bool keepUnreadableFile(const char* file)
{
    const int MAX_KEPT = 99;
    char kept[TEXT_BUFFER_SIZE];
    for (int n = 1; n <= MAX_KEPT; n++) {
        int length = n == 1 ? snprintf(kept, sizeof(kept), "%s.unreadable", file)
                            : snprintf(kept, sizeof(kept), "%s.unreadable%d", file, n);
        if (length < 0 || static_cast<size_t>(length) >= sizeof(kept)) break;
        struct stat info;
        // rename would replace an existing file, so taken names are passed over. lstat also sees a
        // link whose target is gone.
        if (lstat(kept, &info) == 0) continue;
        if (rename(file, kept) != 0) break;
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "%s could not be read: kept as %s", file, kept);
        std::string notice = std::string(file) + " could not be read\nIt is kept as " + kept + "\nand a new one begins";
        addPlayerNotice(notice.c_str());
        return true;
    }
    Log::Instance()->log(SEV_WARNING, SEV_ERROR, "%s could not be read and could not be kept aside", file);
    return false;
}

namespace {
// Built at first use, so a notice can be added even while other static objects are still being
// constructed.
std::deque<std::string>& playerNotices()
{
    static std::deque<std::string> notices;
    return notices;
}
}

void addPlayerNotice(const char* text)
{
    // A file kept aside again and again in one run is told once.
    for (const std::string& notice : playerNotices())
        if (notice == text) return;
    playerNotices().push_back(text);
}

// Hands out the oldest notice and removes it. Text longer than the buffer is cut and its rest is
// lost.
bool takePlayerNotice(char* out, size_t outSize)
{
    if (playerNotices().empty() || outSize == 0) return false;
    snprintf(out, outSize, "%s", playerNotices().front().c_str());
    playerNotices().pop_front();
    return true;
}

int removeStaleTemporaryFiles(const char* directory)
{
    DIR* dir = opendir(directory);
    if (!dir) return 0;
    int removed = 0;
    while (struct dirent* entry = readdir(dir)) {
        long owner = temporaryFileOwner(entry->d_name);
        // An id of 0 must not reach kill, which would take it as the caller's own process group.
        // Signal 0 only asks whether the process exists: ESRCH says it is gone, while EPERM says
        // it runs under another user.
        if (owner <= 0) continue;
        // A save still running in another copy of the game keeps its file.
        if (kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
        char path[TEXT_BUFFER_SIZE];
        if (snprintf(path, sizeof(path), "%s/%s", directory, entry->d_name) >= static_cast<int>(sizeof(path))) continue;
        // remove would also delete an empty directory, so whatever is not a regular file is left
        // alone.
        if (regularFileSize(path) < 0) continue;
        if (remove(path) == 0) {
            Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Removed %s, left by a save that was cut off", path);
            removed++;
        }
    }
    closedir(dir);
    return removed;
}

// rename swaps the name in one step, so a reader finds the old document or the new one, whole.
// That needs both names on one file system, hence a temporary name beside the target. The document
// stays the caller's.
bool saveXMLDocumentAtomic(xmlDocPtr doc, const char* file)
{
    char temp[TEXT_BUFFER_SIZE];
    int n = snprintf(temp, sizeof(temp), "%s.tmp%d", file, static_cast<int>(getpid()));
    if (n < 0 || static_cast<size_t>(n) >= sizeof(temp)) return false;
    // A link planted under the temporary name is removed, not written through.
    unlink(temp);
    // The contents must reach the disk before the rename, or a power cut could leave the final
    // name on an empty or partial file.
    if (xmlSaveFormatFileEnc(temp, doc, "UTF-8", 1) == -1 || !syncFile(temp)) {
        remove(temp);
        return false;
    }
    if (rename(temp, file) != 0) {
        remove(temp);
        return false;
    }
    syncDirectoryOf(file);
    return true;
}

// The handheld build skips the sync and reports success. Elsewhere O_NOFOLLOW makes a link under
// this name a failure.
bool syncFile(const char* file)
{
    if (GP2X_HandheldBuild()) return true;
    int descriptor = open(file, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return false;
    bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

// A rename changes the directory, so the directory needs its own fsync for the new entry to last.
// Failures are not reported: the file is already in place.
void syncDirectoryOf(const char* file)
{
    if (GP2X_HandheldBuild()) return;
    std::string directory(file);
    size_t slash = directory.rfind('/');
    // "a/b.xml" gives "a", "b.xml" gives "." and "/b.xml" gives "/", which substr alone would turn
    // into empty text.
    directory = slash == std::string::npos ? "." : slash == 0 ? "/" : directory.substr(0, slash);
    int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

// Unlike putPixel this checks no range: x and y must lie inside the surface. The value is in the
// surface's own pixel format. A surface that needs locking must be locked by the caller, here and
// in putPixel.
Uint32 getPixel(SDL_Surface* s, int x, int y)
{
    int bpp = s->format->BytesPerPixel;
    // Rows lie pitch bytes apart, which can be more than width times bpp because of padding.
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp;
    switch (bpp) {
    case 1: return *p;
    case 2: return *reinterpret_cast<Uint16*>(p);
    // Lowest byte first, as putPixel writes it: bytes 11 22 33 in hex give 0x332211.
    case 3: return static_cast<Uint32>(p[0]) | (static_cast<Uint32>(p[1]) << 8) | (static_cast<Uint32>(p[2]) << 16);
    case 4: return *reinterpret_cast<Uint32*>(p);
    default: return 0;
    }
}

// Points outside the surface are dropped, so a drawn shape may run over its edge.
void putPixel(SDL_Surface* s, int x, int y, Uint32 pixel)
{
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    int bpp = s->format->BytesPerPixel;
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp;
    switch (bpp) {
    case 1: *p = static_cast<Uint8>(pixel); break;
    case 2: *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(pixel); break;
    case 3:
        p[0] = pixel & 0xff;
        p[1] = (pixel >> 8) & 0xff;
        p[2] = (pixel >> 16) & 0xff;
        break;
    case 4: *reinterpret_cast<Uint32*>(p) = pixel; break;
    default: break;
    }
}
