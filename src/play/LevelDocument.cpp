/*
 * Turns an XML level into the lists of cannons and trains that a LevelDocument holds, and those
 * lists back into XML. Reading goes down from the root: the cannons first, then the trains with
 * their track and carriages, where a reader that finds a fault sets `error` and returns false, and
 * the top level empties the document. Writing builds a tree in toXml and saves it in write.
 * Attributes that the readers have no field for are kept as name and value beside the known ones,
 * so a level that is read and written again does not lose them.
 */
#include "play/LevelDocument.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <libxml/xpath.h>

#include "app/DataFiles.hpp"
#include "app/Text.hpp"
#include "app/XmlRead.hpp"
#include "play/Level.hpp"
#include "play/LevelFile.hpp"
#include "play/Rules.hpp"
#include "play/Track.hpp"
#include "play/TrackSection.hpp"

namespace {

// Where the game stands a cannon whose position names no point.

bool samePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Tests the node type first, since a text or comment node in libxml2 can carry a name too. `node`
// must not be null.
bool isElement(xmlNodePtr node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// False, with the refusal "<who>: node trying to load is not <name> but
// <found>", unless `node` is an element of that name.
bool checkElement(xmlNodePtr node, const char* name, const char* who, std::string* error)
{
    if (node && isElement(node, name)) return true;
    char message[TEXT_BUFFER_SIZE];
    // A null node is reported with an empty name. snprintf cuts a long message to the buffer, so a
    // name from the file cannot overrun it.
    snprintf(message, sizeof(message), "%s: node trying to load is not %s but %s\n", who, name,
             node ? reinterpret_cast<const char*>(node->name) : "");
    *error = message;
    return false;
}

// Every attribute of `node` not named in `known`, in file order.
LevelAttributes otherAttributes(xmlNodePtr node, const char* const* known)
{
    // `known` must end with nullptr, which is what stops the inner loop. Whatever a reader handles
    // itself has to be in its list, or the attribute would be stored here as well and then written
    // twice.
    LevelAttributes found;
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
        const char* name = reinterpret_cast<const char*>(attribute->name);
        bool isKnown = false;
        for (const char* const* k = known; *k && !isKnown; k++) isKnown = strcmp(*k, name) == 0;
        if (isKnown) continue;
        // libxml2 hands back an allocated string that is freed below, or null when the attribute
        // has no text. An empty attribute is therefore kept with the value "" and not dropped.
        xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
        found.push_back(LevelAttribute{name, value ? reinterpret_cast<const char*>(value) : ""});
        if (value) xmlFree(value);
    }
    return found;
}

// A missing attribute and an empty one both give "", so callers that test for an empty string
// treat the two alike.
std::string textAttribute(xmlNodePtr node, const char* name)
{
    xmlChar* value = getAttribute(node, name);
    if (!value) return "";
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// Keeps a missing number apart from a number that is 0: toXml writes the attribute only when there
// is a value.
std::optional<int> optionalInt(xmlNodePtr node, const char* name)
{
    int value = 0;
    if (!readIntAttribute(node, name, &value)) return std::nullopt;
    return value;
}

// The selections the game's loaders make, as element lists.
std::vector<xmlNodePtr> selectElements(xmlDocPtr document, xmlNodePtr node, const char* expression)
{
    std::vector<xmlNodePtr> found;
    xmlXPathObjectPtr result = searchDocXpath(document, node, expression);
    int count = xpathNodeCount(result);
    for (int i = 0; i < count; i++) {
        // The result is read only inside this loop, which does not run when the count is 0, so a
        // selection that gave no node set is not followed.
        xmlNodePtr n = result->nodesetval->nodeTab[i];
        if (n->type == XML_ELEMENT_NODE) found.push_back(n);
    }
    // Frees the result and its list of nodes, but not the elements themselves. Those belong to the
    // document, so the returned pointers hold until it is freed.
    if (result) xmlXPathFreeObject(result);
    return found;
}

// Reals are written in the level format's two decimals unless that would
// change the value the game reads.
void writeReal(xmlNodePtr node, const char* name, double value)
{
    char text[64];
    // 1.5 becomes "1.50", which reads back as 1.5 and stays. 0.125 becomes "0.12", which reads
    // back as another value, so it is written again as "0.125". Seventeen significant digits are
    // enough to bring back any finite double.
    snprintf(text, sizeof(text), "%.2f", value);
    if (parseReal(text) != value) snprintf(text, sizeof(text), "%.17g", value);
    writeTextAttribute(node, name, text);
}

// Goes after the known attributes of the element, so those come first in the written file whatever
// their order was when read. xmlNewProp adds without replacing, which is why `other` must not
// repeat a name already written.
void writeOther(xmlNodePtr node, const LevelAttributes& other)
{
    for (const LevelAttribute& attribute : other)
        xmlNewProp(node, reinterpret_cast<const xmlChar*>(attribute.name.c_str()),
                   reinterpret_cast<const xmlChar*>(attribute.value.c_str()));
}

// The reverse of readBubbles: `special` and `number` are written only when present, so a bubble
// read without them is written without them. An element that cannot be made is passed over and the
// rest still go out.
void writeBubbles(xmlNodePtr parent, const char* element, const std::vector<LevelBubble>& bubbles)
{
    for (const LevelBubble& bubble : bubbles) {
        xmlNodePtr node = addChildElement(parent, element);
        if (!node) continue;
        writeTextAttribute(node, "type", bubble.type.c_str());
        if (!bubble.special.empty()) writeTextAttribute(node, "special", bubble.special.c_str());
        if (bubble.number) writeIntAttribute(node, "number", *bubble.number);
        writeOther(node, bubble.other);
    }
}

// Whatever is neither arc nor spiral is a line, the same fallback readSection uses, so a section
// is read and written under one element name.
const char* sectionElement(int type)
{
    return type == SECTION_ARC ? "arc" : (type == SECTION_SPIRAL ? "spiral" : "line");
}

} // namespace

// `hasBullets` tells a cannon with no bullets element from one whose element is empty; toXml
// writes the element only when it is true.
LevelCannon::LevelCannon() : position(defaultCannonPosition()), hasBullets(false) {}

// Compares what toXml would write, part by part. Positions must match exactly, with no tolerance,
// and the lists must agree in order as well as in content.
bool LevelCannon::operator==(const LevelCannon& o) const
{
    return samePoint(position, o.position) && bulletSpeed == o.bulletSpeed && bulletReloadTime == o.bulletReloadTime &&
           hasBullets == o.hasBullets && colourNum == o.colourNum && bullets == o.bullets && other == o.other &&
           bulletsOther == o.bulletsOther;
}

LevelSection::LevelSection() : type(SECTION_LINE), rotation(CLOCKWISE) {}

// Centre and rotation count only for curves. A line may hold leftover values there, and toXml does
// not write them, so two lines that differ only in these are equal.
bool LevelSection::operator==(const LevelSection& o) const
{
    bool curved = type != SECTION_LINE;
    return type == o.type && samePoint(start, o.start) && samePoint(end, o.end) &&
           (!curved || (samePoint(centre, o.centre) && rotation == o.rotation)) && other == o.other;
}

LevelTrain::LevelTrain() : hasColour(false), red(0), green(0), blue(0) {}

// The three colour parts count only when `hasColour` is set on both sides, since without it they
// are not written. An optional that is empty differs from one that holds 0.
bool LevelTrain::operator==(const LevelTrain& o) const
{
    return speed == o.speed && rush == o.rush && rushSpeed == o.rushSpeed && hasColour == o.hasColour &&
           (!hasColour || (red == o.red && green == o.green && blue == o.blue)) && sections == o.sections &&
           random == o.random && colourNum == o.colourNum && carriageNum == o.carriageNum &&
           carriages == o.carriages && other == o.other && trackOther == o.trackOther &&
           carriagesOther == o.carriagesOther;
}

// Cannons and trains are compared in order, so the same trains listed in another order make a
// different document.
bool LevelDocument::operator==(const LevelDocument& o) const
{
    return name == o.name && theme == o.theme && other == o.other && comments == o.comments && cannons == o.cannons &&
           trains == o.trains;
}

void LevelDocument::clear()
{
    name.clear();
    theme.clear();
    other.clear();
    comments.clear();
    cannons.clear();
    trains.clear();
}

// The par is not one of the root attributes that read takes into a field, so it is looked up among
// the others, and writing keeps it with them. The first "par" decides; none, 0 or a negative
// number gives 0.
int LevelDocument::parSeconds() const
{
    for (const LevelAttribute& attribute : other)
        if (attribute.name == "par") {
            int par = parseInteger(attribute.value.c_str());
            return par > 0 ? par : 0;
        }
    return 0;
}

// Gives the number of the first special entry of that type. An entry without a number stands for
// 1, and 0 means there is no such entry. An ordinary bubble of the same type is passed over,
// because its `special` is empty.
int LevelDocument::specialNumber(const std::vector<LevelBubble>& list, const char* type)
{
    for (const LevelBubble& bubble : list)
        if (!bubble.special.empty() && bubble.type == type) return bubble.number.value_or(1);
    return 0;
}

// Changes the first entry that specialNumber would find, removes it when `number` is 0 or less, or
// appends a new one when there is none. Setting 0 where no entry exists leaves the list as it is.
void LevelDocument::setSpecialNumber(std::vector<LevelBubble>* list, const char* type, int number)
{
    for (size_t i = 0; i < list->size(); i++) {
        LevelBubble& bubble = (*list)[i];
        if (bubble.special.empty() || bubble.type != type) continue;
        if (number > 0) bubble.number = number;
        else list->erase(list->begin() + static_cast<long>(i));
        // Leaves at once: after the erase, `bubble` and the loop's index no longer stand for the
        // entry that was found.
        return;
    }
    if (number <= 0) return;
    LevelBubble added;
    added.type = type;
    // Must not be empty, since a filled `special` is what makes specialNumber see the entry as
    // special.
    added.special = "true";
    added.number = number;
    list->push_back(added);
}

bool LevelDocument::read(const char* file, std::string* error, ReadRule rule)
{
    // Emptied before loading, so a file that cannot be read leaves an empty document and not the
    // previous level.
    clear();
    xmlDocPtr document = loadXMLDocument(file);
    if (!checkRootNode(document, "level")) {
        // The root check also fails when no document was loaded, so there may be nothing to free.
        if (document) xmlFreeDoc(document);
        char message[TEXT_BUFFER_SIZE];
        snprintf(message, sizeof(message), "Level load failed loading file %s [root node not level]", file);
        *error = message;
        return false;
    }
    // The local `read` hides the method of that name, hence `this->`.
    bool read = this->read(document, xmlDocGetRootElement(document), error, rule);
    // Can be freed here because names, values and comments were copied into strings; nothing in
    // the document points into the tree.
    xmlFreeDoc(document);
    return read;
}

// The checks run in the order the game's loaders make them, so the first
// fault found is the one the game would stop at.
bool LevelDocument::read(xmlDocPtr document, xmlNodePtr level, std::string* error, ReadRule rule)
{
    clear();
    static const char* const knownRoot[] = {"name", "theme", nullptr};
    name = textAttribute(level, "name");
    theme = textAttribute(level, "theme");
    other = otherAttributes(level, knownRoot);
    // Takes the comments that stand before the root element. The walk goes backwards from the root
    // and puts each one in front, which restores the file's order: for A then B, it meets B first,
    // then sets A before it.
    for (xmlNodePtr node = level->prev; node; node = node->prev) {
        if (node->type != XML_COMMENT_NODE || !node->content) continue;
        comments.insert(comments.begin(), reinterpret_cast<const char*>(node->content));
    }

    std::vector<xmlNodePtr> cannonNodes = selectElements(document, level, "cannons/cannon");
    // The limit is tested on the selection before any cannon is read, so too many cannons is
    // reported ahead of a fault inside one of them.
    if (cannonNodes.size() > static_cast<size_t>(Level::MAX_CANNONS)) {
        *error = "Level: more than " + std::to_string(Level::MAX_CANNONS) + " cannons in a level\n";
        clear();
        return false;
    }
    for (xmlNodePtr node : cannonNodes) {
        // The cannon is added first and filled in place. The pointer to it holds only until the
        // next push_back, and a failure clears the half-read entry with the rest.
        cannons.push_back(LevelCannon());
        if (!readCannon(node, &cannons.back(), error)) {
            clear();
            return false;
        }
    }
    // Does not depend on `rule`: a level with no cannon is refused in any case, as is one with no
    // train below.
    if (cannons.empty()) {
        *error = "Level: Need at least one cannon to play a level\n";
        clear();
        return false;
    }
    std::vector<xmlNodePtr> trainNodes = selectElements(document, level, "trainstations/train");
    if (trainNodes.size() > static_cast<size_t>(Level::MAX_STATIONS)) {
        *error = "Level: more than " + std::to_string(Level::MAX_STATIONS) + " train stations in a level\n";
        clear();
        return false;
    }
    for (xmlNodePtr node : trainNodes) {
        trains.push_back(LevelTrain());
        // `rule` matters only from here down: it decides whether a track without sections and a
        // random train with nothing to generate are refused.
        if (!readTrain(document, node, &trains.back(), error, rule)) {
            clear();
            return false;
        }
    }
    if (trains.empty()) {
        *error = "Level: Need at least one train station to play a level\n";
        clear();
        return false;
    }
    return true;
}

// Shared by bullets and carriages, which differ in element name and in the message for a missing
// type. Entries read before a fault stay in `list`; the caller's failure makes read clear them.
bool LevelDocument::readBubbles(xmlNodePtr parent, const char* element, const char* missingType,
                                std::vector<LevelBubble>* list, std::string* error)
{
    static const char* const known[] = {"type", "special", "number", nullptr};
    for (xmlNodePtr child = firstChildElement(parent, element); child; child = nextSiblingElement(child, element)) {
        LevelBubble bubble;
        bubble.type = textAttribute(child, "type");
        if (bubble.type.empty()) {
            *error = missingType;
            return false;
        }
        bubble.special = textAttribute(child, "special");
        // Left empty when absent, and not turned into 1, so that writing does not add an attribute
        // the file did not have.
        bubble.number = optionalInt(child, "number");
        bubble.other = otherAttributes(child, known);
        list->push_back(bubble);
    }
    return true;
}

bool LevelDocument::readCannon(xmlNodePtr node, LevelCannon* cannon, std::string* error)
{
    static const char* const known[] = {"pos", "bulletspeed", "bulletreloadtime", nullptr};
    if (!checkElement(node, "cannon", "Cannon", error)) return false;
    if (!hasAttribute(node, "pos")) {
        *error = "Cannon: position not found\n";
        return false;
    }
    cannon->position = defaultCannonPosition();
    // The result is not tested: `pos` has to be present, but a value that names no point does not
    // refuse the level.
    readPointAttribute(node, "pos", &cannon->position);
    cannon->bulletSpeed = optionalInt(node, "bulletspeed");
    cannon->bulletReloadTime = optionalInt(node, "bulletreloadtime");
    cannon->other = otherAttributes(node, known);
    // Takes the first bullets element. Having none is no fault, and `hasBullets` then stays false.
    xmlNodePtr bullets = firstChildElement(node, "bullets");
    if (!bullets) return true;
    return readBullets(bullets, cannon, error);
}

bool LevelDocument::readBullets(xmlNodePtr bullets, LevelCannon* cannon, std::string* error)
{
    static const char* const knownBullets[] = {"colour-num", nullptr};
    // Set before the bullets are read, so an element with no bullet inside is still remembered and
    // written back.
    cannon->hasBullets = true;
    cannon->colourNum = optionalInt(bullets, "colour-num");
    cannon->bulletsOther = otherAttributes(bullets, knownBullets);
    return readBubbles(bullets, "bullet", "BulletFactory: Colour not found for carriage\n", &cannon->bullets, error);
}

bool LevelDocument::readSection(xmlNodePtr node, int type, LevelSection* section, std::string* error)
{
    static const char* const knownLine[] = {"startpos", "endpos", nullptr};
    static const char* const knownCurve[] = {"startpos", "endpos", "centre", "rotation", nullptr};
    // A type that is neither arc nor spiral is taken as a line, so the code below has three cases
    // to deal with.
    section->type = type == SECTION_ARC || type == SECTION_SPIRAL ? type : SECTION_LINE;
    const char* kind = section->type == SECTION_ARC ? "Arc" : (section->type == SECTION_SPIRAL ? "Spiral" : "Line");
    char message[TEXT_BUFFER_SIZE];
    // The buffer first holds the name that checkElement puts at the head of its refusal, such as
    // "Track Arc", and is then reused for the messages below.
    snprintf(message, sizeof(message), "Track %s", kind);
    if (!checkElement(node, sectionElement(section->type), message, error)) return false;
    if (!readPointAttribute(node, "startpos", &section->start)) {
        snprintf(message, sizeof(message), "Track %s: Start position not found\n", kind);
        *error = message;
        return false;
    }
    if (!readPointAttribute(node, "endpos", &section->end)) {
        snprintf(message, sizeof(message), "Track %s: End position not found\n", kind);
        *error = message;
        return false;
    }
    // A line ends here. A centre or rotation given on it is not in `knownLine`, so it is kept as
    // an other attribute and not checked.
    if (section->type == SECTION_LINE) {
        section->other = otherAttributes(node, knownLine);
        return true;
    }
    if (!readPointAttribute(node, "centre", &section->centre)) {
        snprintf(message, sizeof(message), "Track %s: Centre position not found\n", kind);
        *error = message;
        return false;
    }
    std::string rotation = textAttribute(node, "rotation");
    if (rotation.empty()) {
        snprintf(message, sizeof(message), "Track %s: Rotation not found\n", kind);
        *error = message;
        return false;
    }
    if (!parseRotation(rotation.c_str(), &section->rotation)) {
        snprintf(message, sizeof(message), "Track %s: Incorrect value [%s] for Rotation \n", kind, rotation.c_str());
        *error = message;
        return false;
    }
    section->other = otherAttributes(node, knownCurve);
    return true;
}

bool LevelDocument::readTrack(xmlNodePtr track, LevelTrain* train, std::string* error, ReadRule rule)
{
    static const char* const knownTrack[] = {"colour", nullptr};
    // Counts the sections before reading any, so a track over the limit is refused before a fault
    // in one of its sections. Elements of other names do not count.
    size_t sectionCount = 0;
    for (xmlNodePtr child = track->children; child; child = child->next)
        if (isElement(child, "line") || isElement(child, "arc") || isElement(child, "spiral")) sectionCount++;
    if (sectionCount > static_cast<size_t>(Track::MAX_SECTIONS)) {
        *error = "Track: more than " + std::to_string(Track::MAX_SECTIONS) + " sections in a track\n";
        return false;
    }
    bool anyChild = false;
    for (xmlNodePtr child = track->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        anyChild = true;
        // An element that is not an arc or a spiral first comes out as a line; the next test then
        // skips it unless it is really named so. Unknown elements are thus passed over without a
        // fault.
        int type = isElement(child, "arc") ? SECTION_ARC : (isElement(child, "spiral") ? SECTION_SPIRAL : SECTION_LINE);
        if (type == SECTION_LINE && !isElement(child, "line")) continue;
        train->sections.push_back(LevelSection());
        if (!readSection(child, type, &train->sections.back(), error)) return false;
    }
    // Under another rule a track with no sections is accepted, and LevelCheckRun then reports it
    // as a fault of the train.
    if (rule == READ_PLAYABLE && (!anyChild || train->sections.empty())) {
        *error = "Track: Need at least one track section for a track\n";
        return false;
    }
    train->hasColour = readHexColourAttribute(track, "colour", &train->red, &train->green, &train->blue);
    train->trackOther = otherAttributes(track, knownTrack);
    return true;
}

bool LevelDocument::readCarriages(xmlNodePtr carriages, LevelTrain* train, std::string* error, ReadRule rule)
{
    static const char* const knownCarriages[] = {"random", "colour-num", "carriage-num", nullptr};
    if (!checkElement(carriages, "carriages", "Carriages", error)) return false;
    train->random = textAttribute(carriages, "random");
    train->colourNum = optionalInt(carriages, "colour-num");
    train->carriageNum = optionalInt(carriages, "carriage-num");
    train->carriagesOther = otherAttributes(carriages, knownCarriages);
    if (!readBubbles(carriages, "carriage", "CarriageFactory: Colour not found for carriage\n", &train->carriages,
                     error))
        return false;
    // 0 (or none) asks for as many carriages as listed; a negative number
    // for an empty station.
    if (rule == READ_PLAYABLE && train->isRandom() && train->carriageNum.value_or(0) == 0) {
        // Counts ordinary carriages only: numbers 3, none and -2 give 3 + 1 + 0 = 4, while special
        // ones add nothing. A train whose list comes to 0 has nothing to draw its carriages from.
        long total = 0;
        for (const LevelBubble& carriage : train->carriages)
            if (carriage.special.empty()) total += std::max(0, carriage.number.value_or(1));
        if (total == 0) {
            *error = "CarriageFactory: No carriages found to generate\n";
            return false;
        }
    }
    return true;
}

// Each value goes through a local, so an attribute that cannot be read leaves its optional empty
// and is told apart from a speed of 0.
void LevelDocument::readTrainAttributes(xmlNodePtr node, LevelTrain* train)
{
    static const char* const known[] = {"speed", "rush", "rushspeed", nullptr};
    double speed = 0.0;
    if (readRealAttribute(node, "speed", &speed)) train->speed = speed;
    double rush = 0.0;
    if (readRealAttribute(node, "rush", &rush)) train->rush = rush;
    double rushSpeed = 0.0;
    if (readRealAttribute(node, "rushspeed", &rushSpeed)) train->rushSpeed = rushSpeed;
    train->other = otherAttributes(node, known);
}

bool LevelDocument::readTrain(xmlDocPtr document, xmlNodePtr node, LevelTrain* train, std::string* error,
                              ReadRule rule)
{
    readTrainAttributes(node, train);

    std::vector<xmlNodePtr> tracks = selectElements(document, node, "track");
    // Exactly one is needed: no track and two tracks are refused alike, and the same goes for the
    // carriages below.
    if (tracks.size() != 1) {
        *error = "Train: Need a track for a train\n";
        return false;
    }
    if (!readTrack(tracks[0], train, error, rule)) return false;
    std::vector<xmlNodePtr> carriagesFound = selectElements(document, node, "carriages");
    if (carriagesFound.size() != 1) {
        *error = "Train: Need carriages for a train\n";
        return false;
    }
    return readCarriages(carriagesFound[0], train, error, rule);
}

// Builds a new tree that the caller must free with xmlFreeDoc; null when the document or its root
// cannot be made. Optional values and empty names are left out, so reading the result gives them
// back as absent.
xmlDocPtr LevelDocument::toXml() const
{
    xmlDocPtr document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!document) return nullptr;
    // Added before the root is set, which puts the comments ahead of it, where read looks for
    // them.
    for (const std::string& comment : comments)
        xmlAddChild(reinterpret_cast<xmlNodePtr>(document),
                    xmlNewDocComment(document, reinterpret_cast<const xmlChar*>(comment.c_str())));
    xmlNodePtr level = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("level"));
    if (!level) {
        // The root has not been made yet, so freeing the document releases all there is, comments
        // included. Once the root is set, the document owns it too.
        xmlFreeDoc(document);
        return nullptr;
    }
    xmlDocSetRootElement(document, level);
    if (!name.empty()) writeTextAttribute(level, "name", name.c_str());
    if (!theme.empty()) writeTextAttribute(level, "theme", theme.c_str());
    writeOther(level, other);

    xmlNodePtr cannonsNode = addChildElement(level, "cannons");
    for (const LevelCannon& cannon : cannons) {
        xmlNodePtr node = addChildElement(cannonsNode, "cannon");
        if (!node) continue;
        writePointAttribute(node, "pos", cannon.position);
        if (cannon.bulletSpeed) writeIntAttribute(node, "bulletspeed", *cannon.bulletSpeed);
        if (cannon.bulletReloadTime) writeIntAttribute(node, "bulletreloadtime", *cannon.bulletReloadTime);
        writeOther(node, cannon.other);
        // The bullets are the last part of a cannon, so moving on to the next one here skips
        // nothing else.
        if (!cannon.hasBullets) continue;
        xmlNodePtr bullets = addChildElement(node, "bullets");
        if (!bullets) continue;
        if (cannon.colourNum) writeIntAttribute(bullets, "colour-num", *cannon.colourNum);
        writeOther(bullets, cannon.bulletsOther);
        writeBubbles(bullets, "bullet", cannon.bullets);
    }

    xmlNodePtr stations = addChildElement(level, "trainstations");
    for (const LevelTrain& train : trains) {
        xmlNodePtr node = addChildElement(stations, "train");
        if (!node) continue;
        if (train.speed) writeReal(node, "speed", *train.speed);
        if (train.rush) writeReal(node, "rush", *train.rush);
        if (train.rushSpeed) writeReal(node, "rushspeed", *train.rushSpeed);
        writeOther(node, train.other);
        xmlNodePtr track = addChildElement(node, "track");
        // A test around the block and not a `continue`, because the carriages of the train must
        // still be written after it.
        if (track) {
            if (train.hasColour) writeColourAttribute(track, "colour", train.red, train.green, train.blue);
            writeOther(track, train.trackOther);
            for (const LevelSection& section : train.sections) {
                xmlNodePtr element = addChildElement(track, sectionElement(section.type));
                if (!element) continue;
                writePointAttribute(element, "startpos", section.start);
                writePointAttribute(element, "endpos", section.end);
                if (section.type != SECTION_LINE) {
                    writePointAttribute(element, "centre", section.centre);
                    writeTextAttribute(element, "rotation", rotationName(section.rotation));
                }
                writeOther(element, section.other);
            }
        }
        // Written even when there are no carriages, like the track above, since readTrain refuses
        // a train that lacks either element.
        xmlNodePtr carriages = addChildElement(node, "carriages");
        if (!carriages) continue;
        if (!train.random.empty()) writeTextAttribute(carriages, "random", train.random.c_str());
        if (train.colourNum) writeIntAttribute(carriages, "colour-num", *train.colourNum);
        if (train.carriageNum) writeIntAttribute(carriages, "carriage-num", *train.carriageNum);
        writeOther(carriages, train.carriagesOther);
        writeBubbles(carriages, "carriage", train.carriages);
    }
    return document;
}

bool LevelDocument::write(const char* file) const
{
    xmlDocPtr document = toXml();
    if (!document) return false;
    bool saved = saveXMLDocumentAtomic(document, file);
    // Freed whether or not the save worked; `saved` alone carries the outcome to the caller.
    xmlFreeDoc(document);
    return saved;
}
