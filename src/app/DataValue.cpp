/*
 * Converts between the text in XML data files and the game's numbers, points, colours and strings.
 * The checked readers report a status and store only good values, while the lenient ones fall back
 * to 0 or clamp. Attribute readers fetch the text through withAttribute(), which also frees it,
 * and hand it to one of these parsers. The writers format into a local buffer and pass through
 * writeTextAttribute(), in forms the parsers read back.
 */
#include "app/DataValue.hpp"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/GP2X.hpp"
#include "app/Text.hpp"
#include "app/XmlRead.hpp"

const char* valueStatusText(ValueStatus status)
{
    switch (status) {
    case VALUE_OK: return "";
    case VALUE_MISSING: return "missing";
    case VALUE_NOT_A_NUMBER: return "not a number";
    case VALUE_OUT_OF_RANGE: return "out of range";
    }
    // Reached only by a value outside the enumeration; without a default case the compiler can
    // warn when a new status is not handled above.
    return "";
}

ValueStatus checkInteger(const char* text, long min, long max, long* value)
{
    if (!text) return VALUE_MISSING;
    char* end = nullptr;
    // strtol sets errno only on failure, so an ERANGE left by an earlier call would otherwise
    // reject a good number.
    errno = 0;
    long read = strtol(text, &end, 10);
    if (end == text) return VALUE_NOT_A_NUMBER;
    // The ERANGE test matters where long is no wider than int: an overflowing number comes back as
    // LONG_MAX, which would pass a max of INT_MAX.
    if (errno == ERANGE || read < min || read > max) return VALUE_OUT_OF_RANGE;
    *value = read;
    return VALUE_OK;
}

ValueStatus checkInteger(const char* text, int min, int max, int* value)
{
    // Read into a long first, so that the caller's int is touched only on success; the limits
    // passed make the narrowing lossless.
    long read = 0;
    ValueStatus status = checkInteger(text, static_cast<long>(min), static_cast<long>(max), &read);
    if (status == VALUE_OK) *value = static_cast<int>(read);
    return status;
}

ValueStatus checkReal(const char* text, double min, double max, double* value)
{
    if (!text) return VALUE_MISSING;
    char* end = nullptr;
    double read = strtod(text, &end);
    if (end == text || !std::isfinite(read)) return VALUE_NOT_A_NUMBER;
    if (read < min || read > max) return VALUE_OUT_OF_RANGE;
    *value = read;
    return VALUE_OK;
}

ValueStatus checkKeyCode(const char* text, int* key)
{
    int read = 0;
    ValueStatus status = checkInteger(text, 1, static_cast<int>(SDLK_LAST) - 1, &read);
    // The handheld's "no key" code needs its own test, as the range alone does not exclude it.
    if (status == VALUE_OK && read == GP2X_NO_KEY) status = VALUE_OUT_OF_RANGE;
    if (status == VALUE_OK) *key = read;
    return status;
}

namespace {
// Length of the valid UTF-8 character at `p` holding an XML character, or 0.
size_t validCharacter(const unsigned char* p)
{
    unsigned char c = p[0];
    if (c >= 0x20 && c < 0x7f) return 1;
    // Rules out stray continuation bytes (0x80 to 0xbf), the leads 0xc0 and 0xc1, which only begin
    // overlong forms, and leads above 0xf4. Control characters and 0x7f end here too.
    if (c < 0xc2 || c > 0xf4) return 0;
    size_t length = c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    // Keeps the payload bits of the lead byte, and each continuation byte adds six more: 0xC3 0xA9
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    Uint32 code = c & (length == 2 ? 0x1f : length == 3 ? 0x0f : 0x07);
    for (size_t i = 1; i < length; i++) {
        // The terminating zero fails this test as well, so a character cut off by the end of the
        // text is never read past it.
        if ((p[i] & 0xc0) != 0x80) return 0;
        code = (code << 6) | (p[i] & 0x3f);
    }
    bool shortest = (length == 2 && code >= 0x80) || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
    bool surrogate = code >= 0xd800 && code <= 0xdfff;
    // C1 controls, and the two codes XML does not allow.
    bool excluded = (code >= 0x80 && code <= 0x9f) || code == 0xfffe || code == 0xffff || code > 0x10ffff;
    return shortest && !surrogate && !excluded ? length : 0;
}
}

std::string storableText(const char* text, size_t maxBytes)
{
    std::string out;
    if (!text) return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        size_t length = validCharacter(p);
        char piece[8];
        if (length > 0) {
            memcpy(piece, p, length);
            piece[length] = '\0';
        } else {
            snprintf(piece, sizeof(piece), "\\x%02X", static_cast<unsigned>(*p));
            // Only the one bad byte is consumed, so decoding resumes right after it: 0xE9 followed
            // by 'a' becomes "\xE9" and then a plain 'a'.
            length = 1;
        }
        // A piece goes in whole or not at all, so neither a character nor an escape is split. With
        // maxBytes 4, "ab" and a tab give "ab", since the four-byte escape would make 6.
        if (out.size() + strlen(piece) > maxBytes) break;
        out += piece;
        p += length;
    }
    return out;
}

double parseReal(const char* text)
{
    // checkReal() leaves this untouched on failure, which makes 0 the result for bad or null text.
    double value = 0.0;
    checkReal(text, -DBL_MAX, DBL_MAX, &value);
    return value;
}

float parseSingle(const char* text)
{
    double value = parseReal(text);
    // Tested before narrowing: "1e39" is a good double but too large for a float, and gives 0
    // rather than infinity.
    if (std::fabs(value) > FLT_MAX) return 0.0f;
    return toSingle(value);
}

int parseInteger(const char* text)
{
    // Out of range clamps: strtol has already stopped at its own limits.
    if (!text) return 0;
    // Where long has 64 bits, "3000000000" arrives whole and is clamped below to 2147483647.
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
    // Each half falls back to 0 by itself, so "abc,5" gives (0, 5); a second comma ends the
    // number, so "1,2,3" gives (1, 2).
    point->y = parseSingle(comma + 1);
    return true;
}

bool parseHexColour(const char* text, Uint8* red, Uint8* green, Uint8* blue)
{
    // The exact length keeps the indexes below, 1 to 6, inside the text.
    if (!text || strlen(text) != 7) return false;
    Uint8* channels[3] = {red, green, blue};
    for (int i = 0; i < 3; i++) {
        // Pair i starts at 1 + 2 * i, so "#FF8000" splits into FF, 80 and 00, giving 255, 128 and
        // 0.
        char pair[3] = {text[1 + 2 * i], text[2 + 2 * i], '\0'};
        long value = strtol(pair, nullptr, 16);
        // A sign is all strtol lets through besides digits; keep to a channel.
        if (value < 0) value = 0;
        *channels[i] = static_cast<Uint8>(value);
    }
    return true;
}

namespace {
// Runs `read` on the attribute's text when it is present and not empty.
template <class Read>
bool withAttribute(xmlNodePtr node, const char* name, Read read)
{
    // The text is freed as soon as `read` returns, so `read` must copy whatever it wants to keep.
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

ValueStatus checkIntAttribute(xmlNodePtr node, const char* name, int min, int max, int* value, char* text,
                              size_t textSize)
{
    // Stays as the result when the attribute is missing, because the lambda then never runs;
    // `text` is left unwritten in that case.
    ValueStatus status = VALUE_MISSING;
    withAttribute(node, name, [&](const char* read) {
        // Copied before the check, so that the caller has the rejected text for its warning.
        if (text && textSize > 0) snprintf(text, textSize, "%s", read);
        status = checkInteger(read, min, max, value);
        return true;
    });
    return status;
}

ValueStatus checkKeyAttribute(xmlNodePtr node, const char* name, int* key, char* text, size_t textSize)
{
    ValueStatus status = VALUE_MISSING;
    withAttribute(node, name, [&](const char* read) {
        if (text && textSize > 0) snprintf(text, textSize, "%s", read);
        status = checkKeyCode(read, key);
        return true;
    });
    return status;
}

namespace {
// Walks siblings only and tests `from` itself first, which is why nextSiblingElement() passes
// node->next. The type test skips the text nodes that white space between elements produces.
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
    // NaN fails every comparison below and would reach the cast, which is undefined for it, as it
    // is for values beyond int.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

namespace {

// A coordinate is written whole when it is whole, else with the fewest
// digits that read back as the same single-precision value (nine always
// do): a level read and written again keeps its numbers as the author wrote
// them.
void formatCoordinate(float value, char* buffer, size_t size)
{
    // The float constant rounds up to 2147483648, so the strict comparison admits only values the
    // cast to int can hold. Larger whole numbers take the path below: 3000000000 is written
    // "3e+09".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 2147483647.0f) {
        snprintf(buffer, size, "%d", static_cast<int>(value));
        return;
    }
    const int MOST_DIGITS = 9;
    // Tries ever more digits until the text reads back equal: 0.25 fails as "0.2" and is written
    // "0.25". NaN never equals itself and falls through to the last line.
    for (int digits = 1; digits < MOST_DIGITS; digits++) {
        snprintf(buffer, size, "%.*g", digits, static_cast<double>(value));
        if (static_cast<float>(strtod(buffer, nullptr)) == value) return;
    }
    snprintf(buffer, size, "%.*g", MOST_DIGITS, static_cast<double>(value));
}

} // namespace

void formatPoint(Point point, char* buffer, size_t size)
{
    char x[40];
    char y[40];
    formatCoordinate(point.x, x, sizeof(x));
    formatCoordinate(point.y, y, sizeof(y));
    snprintf(buffer, size, "%s,%s", x, y);
}

xmlAttrPtr writeTextAttribute(xmlNodePtr node, const char* name, const char* text)
{
    if (!node) return nullptr;
    // xmlNewProp appends without looking for an attribute of the same name, so each name should be
    // written once per node.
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
    // Exactly '#', six digits and the terminator. The zero padding keeps the text at the 7
    // characters parseHexColour() insists on.
    char buffer[8];
    snprintf(buffer, sizeof(buffer), "#%02X%02X%02X", red, green, blue);
    return writeTextAttribute(node, name, buffer);
}

xmlNodePtr addChildElement(xmlNodePtr parent, const char* name)
{
    if (!parent) return nullptr;
    // With no namespace given, xmlNewChild lets the child inherit its parent's.
    return xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
}
