#pragma once

#include <string>

#include <libxml/tree.h>

// An XML document parsed from text the way the game parses its files
// (blank text dropped). Owns the document.
class XmlText {
public:
    explicit XmlText(const std::string& text);
    ~XmlText();
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;

    xmlDocPtr doc() const { return document; }
    xmlNodePtr root() const { return xmlDocGetRootElement(document); }
    // The first element child of the root.
    xmlNodePtr firstChild() const;

private:
    xmlDocPtr document;
};

// The element as libxml2 writes it ("<line startpos=\"1,2\" .../>").
std::string nodeText(xmlDocPtr doc, xmlNodePtr node);
