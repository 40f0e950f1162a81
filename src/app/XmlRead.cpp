// Reading the game's XML files: every one through loadXMLDocument, which
// refuses what could stall or exhaust the game, and the helpers that find
// elements and attributes in what it read.
#include "app/XmlRead.hpp"

#include <cstring>

#include <libxml/xpathInternals.h>

#include "app/DataFiles.hpp"
#include "app/Log.hpp"

namespace {
// Set by the parser's entity declaration handler; the game is single-threaded.
bool entityDeclared = false;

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
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
            size_t length = 0;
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
    entityDeclared = false;
    xmlDocPtr doc = xmlCtxtReadFile(context, file, nullptr,
                                    XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    xmlFreeParserCtxt(context);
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

xmlDocPtr loadXMLDocument(const char* file)
{
    xmlCheckVersion(20629);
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

xmlXPathObjectPtr searchDocXpath(xmlDocPtr doc, xmlNodePtr node, const char* expression)
{
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    if (!context) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "XPath: unable to create new XPath context\n");
        return nullptr;
    }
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
    if (!result || !result->nodesetval) return 0;
    return result->nodesetval->nodeNr;
}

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
