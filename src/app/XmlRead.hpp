#pragma once

#include <cstddef>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

// XML helpers. Documents and XPath results returned are owned by the caller.
// Every XML file the game reads goes through loadXMLDocument: only regular
// files no larger than MAX_DATA_FILE_BYTES, without entities of their own
// and without an attribute longer than MAX_ATTRIBUTE_BYTES.
xmlDocPtr loadXMLDocument(const char* file);
// No attribute of the game's files comes near this (names, colours, numbers).
const size_t MAX_ATTRIBUTE_BYTES = 64 * 1024;
bool checkRootNode(xmlDocPtr doc, const char* name);
xmlXPathObjectPtr searchDocXpath(xmlDocPtr doc, xmlNodePtr node, const char* expression);
// Number of nodes in an XPath result (0 for null or an empty set).
int xpathNodeCount(xmlXPathObjectPtr result);
// The attribute's text, or null when absent or empty. Freed with xmlFree.
xmlChar* getAttribute(xmlNodePtr node, const char* name);
