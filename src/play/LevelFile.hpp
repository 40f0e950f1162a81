#pragma once

#include <cstddef>

#include <SDL/SDL.h>
#include <libxml/tree.h>

#include "app/Geometry.hpp"

// The value syntax shared by the readers and writers of level files.
//
// Numbers are read the way strtod and strtol read them: leading digits count
// and anything without digits reads as 0, silently. A real that comes out
// infinite or not-a-number ("1e999", "nan", "inf") is just as malformed and
// reads as 0 too: such values would otherwise reach geometry loops and
// integer conversions that have no meaning for them.

// A real number (strtod); 0 for text without digits and for non-finite values.
double parseReal(const char* text);
// A real number stored in single precision: also 0 when it lies outside
// float's range.
float parseSingle(const char* text);
// A base-10 integer (strtol), limited to int's range.
int parseInteger(const char* text);
// "x,y": two reals separated by the first comma, each as parseSingle. Without
// a comma the point is left as it was and false is returned.
bool parsePoint(const char* text, Point* point);
// "#RRGGBB": exactly 7 characters, the first one not examined, then three
// pairs of hexadecimal digits (either case; each pair read with base-16
// strtol, so a pair without hexadecimal digits reads 0). False, and nothing
// stored, for text of any other length.
bool parseHexColour(const char* text, Uint8* red, Uint8* green, Uint8* blue);
// "clockwise" or "anticlockwise" (case-sensitive); false for anything else.
bool parseRotation(const char* text, Rotation* rotation);
// The level-file word of a rotation: "clockwise" for CLOCKWISE, else
// "anticlockwise".
const char* rotationName(Rotation rotation);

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

// A coordinate or count as written: truncated toward zero, limited to int's
// range, 0 for not-a-number.
int truncateToInt(double value);

// Element walks ("a cannon looks through its children for the first one
// named bullets"): the first element child of `node` named `name`, and the
// next element sibling of `node` with the same name; null when there is none.
xmlNodePtr firstChildElement(xmlNodePtr node, const char* name);
xmlNodePtr nextSiblingElement(xmlNodePtr node, const char* name);

// Writers: points "%d,%d" (truncated toward zero), integers "%d", reals
// "%.2f", colours "#%02X%02X%02X". Each returns the new attribute, null when
// libxml2 could not add it.
void formatPoint(Point point, char* buffer, size_t size);
xmlAttrPtr writePointAttribute(xmlNodePtr node, const char* name, Point point);
xmlAttrPtr writeIntAttribute(xmlNodePtr node, const char* name, int value);
xmlAttrPtr writeRealAttribute(xmlNodePtr node, const char* name, double value);
xmlAttrPtr writeColourAttribute(xmlNodePtr node, const char* name, Uint8 red, Uint8 green, Uint8 blue);
xmlAttrPtr writeTextAttribute(xmlNodePtr node, const char* name, const char* text);
// Adds an empty child element; null when libxml2 could not.
xmlNodePtr addChildElement(xmlNodePtr parent, const char* name);
