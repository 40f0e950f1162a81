#pragma once

#include <cstddef>
#include <string>

#include <SDL/SDL.h>
#include <libxml/tree.h>

#include "app/Geometry.hpp"

// The value syntax shared by every data file the game reads and writes:
// levels, games, themes, the options and the fastest times.
//
// One rule says what a number is. After leading white space and an optional
// sign come digits (for reals, what strtod reads); text after the number is
// ignored, so "30px" is 30. Text without digits, and a real that comes out
// infinite or not-a-number ("1e999", "nan", "inf"), is not a number. A number
// outside the range its field can hold is out of range.
//
// What a reader does about it is the reader's own, stated once per file: the
// level and game files read a value that is not a number as 0 and clamp one
// out of range (parseInteger and friends below), while the options keep their
// default and log a warning (the checked forms).

enum ValueStatus { VALUE_OK = 0, VALUE_MISSING = 1, VALUE_NOT_A_NUMBER = 2, VALUE_OUT_OF_RANGE = 3 };

// "not a number", "out of range", "missing" or "" for a good value: for
// warnings.
const char* valueStatusText(ValueStatus status);

// Checked readers: VALUE_OK stores the value; anything else leaves it as it
// was. Null text is VALUE_MISSING.
ValueStatus checkInteger(const char* text, long min, long max, long* value);
ValueStatus checkInteger(const char* text, int min, int max, int* value);
ValueStatus checkReal(const char* text, double min, double max, double* value);
// An SDL key code a player can press: 1 up to SDLK_LAST - 1. 0 and the
// handheld's "no key" code are no key, and so out of range.
ValueStatus checkKeyCode(const char* text, int* key);

// Lenient readers of level and game files.
// A real number; 0 for text that is not a number.
double parseReal(const char* text);
// A real number stored in single precision: also 0 when it lies outside
// float's range.
float parseSingle(const char* text);
// A base-10 integer, 0 for text that is not a number, clamped to int's range.
int parseInteger(const char* text);
// "x,y": two reals separated by the first comma, each as parseSingle. Without
// a comma the point is left as it was and false is returned.
bool parsePoint(const char* text, Point* point);
// "#RRGGBB": exactly 7 characters, the first one not examined, then three
// pairs of hexadecimal digits (either case; each pair read with base-16
// strtol, so a pair without hexadecimal digits reads 0). False, and nothing
// stored, for text of any other length.
bool parseHexColour(const char* text, Uint8* red, Uint8* green, Uint8* blue);

// Text as the game stores it in a file, so that the file reads back: valid
// UTF-8 is kept, every byte that is not part of it and every control
// character is written as "\xHH" (a file name's Latin-1 "\xE9", a tab
// "\x09"), and the result is cut to at most `maxBytes` bytes at a character.
std::string storableText(const char* text, size_t maxBytes);

// Attribute readers. An attribute that is absent or empty is missing: the
// reader returns false and leaves the value untouched, and the caller applies
// its default, warning or fatal message.
bool hasAttribute(xmlNodePtr node, const char* name);
bool readIntAttribute(xmlNodePtr node, const char* name, int* value);
bool readRealAttribute(xmlNodePtr node, const char* name, double* value);
// True whenever the attribute is present; a value without a comma leaves the
// point as it was.
bool readPointAttribute(xmlNodePtr node, const char* name, Point* point);
// True only for a present value of exactly 7 characters (see parseHexColour).
bool readHexColourAttribute(xmlNodePtr node, const char* name, Uint8* red, Uint8* green, Uint8* blue);
// Copies the attribute's text into `buffer` (cut to fit); false when missing.
bool readTextAttribute(xmlNodePtr node, const char* name, char* buffer, size_t size);
// Checked attribute readers: VALUE_MISSING for an absent or empty attribute.
// When `text` is given, the attribute's text is copied there (cut to fit) for
// the caller's warning.
ValueStatus checkIntAttribute(xmlNodePtr node, const char* name, int min, int max, int* value,
                              char* text = nullptr, size_t textSize = 0);
ValueStatus checkKeyAttribute(xmlNodePtr node, const char* name, int* key, char* text = nullptr, size_t textSize = 0);

// A coordinate or count as written: truncated toward zero, limited to int's
// range, 0 for not-a-number.
int truncateToInt(double value);

// Element walks ("a cannon looks through its children for the first one
// named bullets"): the first element child of `node` named `name`, and the
// next element sibling of `node` with the same name; null when there is none.
xmlNodePtr firstChildElement(xmlNodePtr node, const char* name);
xmlNodePtr nextSiblingElement(xmlNodePtr node, const char* name);

// Writers: points "x,y", each coordinate "%d" when it is whole and else with
// the fewest digits ("%.*g", at most nine) that read back the same float,
// integers "%d", reals "%.2f", colours "#%02X%02X%02X". Each returns the new attribute, null when
// libxml2 could not add it.
void formatPoint(Point point, char* buffer, size_t size);
xmlAttrPtr writePointAttribute(xmlNodePtr node, const char* name, Point point);
xmlAttrPtr writeIntAttribute(xmlNodePtr node, const char* name, int value);
xmlAttrPtr writeRealAttribute(xmlNodePtr node, const char* name, double value);
xmlAttrPtr writeColourAttribute(xmlNodePtr node, const char* name, Uint8 red, Uint8 green, Uint8 blue);
xmlAttrPtr writeTextAttribute(xmlNodePtr node, const char* name, const char* text);
// Adds an empty child element; null when libxml2 could not.
xmlNodePtr addChildElement(xmlNodePtr parent, const char* name);
