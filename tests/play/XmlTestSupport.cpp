/*
 * Parses a string into a libxml2 tree that lives as long as its XmlText, and turns single nodes
 * back into text.
 */
#include "play/XmlTestSupport.hpp"

#include <libxml/parser.h>

XmlText::XmlText(const std::string& text)
    : document(xmlReadMemory(text.c_str(), static_cast<int>(text.size()), "test.xml", nullptr,
                             XML_PARSE_NOBLANKS | XML_PARSE_NONET))
{
}

XmlText::~XmlText()
{
    if (document) xmlFreeDoc(document);
}

xmlNodePtr XmlText::firstChild() const
{
    // Text that could not be parsed leaves a null document and so no root: the loop never starts.
    for (xmlNodePtr n = root() ? root()->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) return n;
    return nullptr;
}

std::string nodeText(xmlDocPtr doc, xmlNodePtr node)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, doc, node, 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return text;
}
