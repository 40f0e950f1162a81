#include "play/LevelFile.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/General.hpp"

double parseReal(const char* text)
{
    if (!text) return 0.0;
    double value = strtod(text, nullptr);
    if (!std::isfinite(value)) return 0.0;
    return value;
}

float parseSingle(const char* text)
{
    double value = parseReal(text);
    if (std::fabs(value) > FLT_MAX) return 0.0f;
    return toSingle(value);
}

int parseInteger(const char* text)
{
    if (!text) return 0;
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool parsePoint(const char* text, Point* point)
{
    if (!text) return false;
    const char* comma = strchr(text, ',');
    if (!comma) return false;
    // strtod stops at the comma by itself, so the first half needs no copy.
    point->x = parseSingle(text);
    point->y = parseSingle(comma + 1);
    return true;
}

bool parseHexColour(const char* text, Uint8* red, Uint8* green, Uint8* blue)
{
    if (!text || strlen(text) != 7) return false;
    Uint8* channels[3] = {red, green, blue};
    for (int i = 0; i < 3; i++) {
        char pair[3] = {text[1 + 2 * i], text[2 + 2 * i], '\0'};
        long value = strtol(pair, nullptr, 16);
        // A sign is all strtol lets through besides digits; keep to a channel.
        if (value < 0) value = 0;
        *channels[i] = static_cast<Uint8>(value);
    }
    return true;
}

bool parseRotation(const char* text, Rotation* rotation)
{
    if (!text) return false;
    if (strcmp(text, "clockwise") == 0) {
        *rotation = CLOCKWISE;
        return true;
    }
    if (strcmp(text, "anticlockwise") == 0) {
        *rotation = ANTICLOCKWISE;
        return true;
    }
    return false;
}

const char* rotationName(Rotation rotation)
{
    return rotation == CLOCKWISE ? "clockwise" : "anticlockwise";
}

namespace {
// Runs `read` on the attribute's text when it is present and not empty.
template <class Read>
bool withAttribute(xmlNodePtr node, const char* name, Read read)
{
    xmlChar* value = getAttribute(node, name);
    if (!value) return false;
    bool result = read(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return result;
}
}

bool hasAttribute(xmlNodePtr node, const char* name)
{
    return withAttribute(node, name, [](const char*) { return true; });
}

bool readIntAttribute(xmlNodePtr node, const char* name, int* value)
{
    return withAttribute(node, name, [value](const char* text) {
        *value = parseInteger(text);
        return true;
    });
}

bool readRealAttribute(xmlNodePtr node, const char* name, double* value)
{
    return withAttribute(node, name, [value](const char* text) {
        *value = parseReal(text);
        return true;
    });
}

bool readPointAttribute(xmlNodePtr node, const char* name, Point* point)
{
    return withAttribute(node, name, [point](const char* text) {
        parsePoint(text, point);
        return true;
    });
}

bool readHexColourAttribute(xmlNodePtr node, const char* name, Uint8* red, Uint8* green, Uint8* blue)
{
    return withAttribute(node, name, [=](const char* text) { return parseHexColour(text, red, green, blue); });
}

bool readTextAttribute(xmlNodePtr node, const char* name, char* buffer, size_t size)
{
    return withAttribute(node, name, [=](const char* text) {
        if (size > 0) snprintf(buffer, size, "%s", text);
        return true;
    });
}

namespace {
xmlNodePtr findElement(xmlNodePtr from, const char* name)
{
    for (xmlNodePtr n = from; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0) return n;
    return nullptr;
}
}

xmlNodePtr firstChildElement(xmlNodePtr node, const char* name)
{
    return node ? findElement(node->children, name) : nullptr;
}

xmlNodePtr nextSiblingElement(xmlNodePtr node, const char* name)
{
    return node ? findElement(node->next, name) : nullptr;
}

int truncateToInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

void formatPoint(Point point, char* buffer, size_t size)
{
    snprintf(buffer, size, "%d,%d", truncateToInt(point.x), truncateToInt(point.y));
}

xmlAttrPtr writeTextAttribute(xmlNodePtr node, const char* name, const char* text)
{
    if (!node) return nullptr;
    return xmlNewProp(node, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(text));
}

xmlAttrPtr writePointAttribute(xmlNodePtr node, const char* name, Point point)
{
    char buffer[TEXT_BUFFER_SIZE];
    formatPoint(point, buffer, sizeof(buffer));
    return writeTextAttribute(node, name, buffer);
}

xmlAttrPtr writeIntAttribute(xmlNodePtr node, const char* name, int value)
{
    char buffer[TEXT_BUFFER_SIZE];
    snprintf(buffer, sizeof(buffer), "%d", value);
    return writeTextAttribute(node, name, buffer);
}

xmlAttrPtr writeRealAttribute(xmlNodePtr node, const char* name, double value)
{
    // The buffer holds "%.2f" of any double (at most 309 digits before the point).
    char buffer[TEXT_BUFFER_SIZE];
    snprintf(buffer, sizeof(buffer), "%.2f", value);
    return writeTextAttribute(node, name, buffer);
}

xmlAttrPtr writeColourAttribute(xmlNodePtr node, const char* name, Uint8 red, Uint8 green, Uint8 blue)
{
    char buffer[8];
    snprintf(buffer, sizeof(buffer), "#%02X%02X%02X", red, green, blue);
    return writeTextAttribute(node, name, buffer);
}

xmlNodePtr addChildElement(xmlNodePtr parent, const char* name)
{
    if (!parent) return nullptr;
    return xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
}
