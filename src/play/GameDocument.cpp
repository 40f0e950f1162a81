/*
 * Copies a game file's XML into plain members: the overload taking a path parses the file and
 * checks its root, then the overload taking a node does the extraction. Each text is copied into a
 * std::string, so the tree can be freed straight afterwards.
 */
#include "play/GameDocument.hpp"

#include "app/DataValue.hpp"
#include "app/XmlRead.hpp"

namespace {

// The attribute's text; empty when it is absent or empty.
std::string textOf(xmlNodePtr node, const char* name)
{
    xmlChar* value = getAttribute(node, name);
    if (!value) return "";
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

} // namespace

bool GameDocument::read(const char* file)
{
    *this = GameDocument();
    xmlDocPtr document = loadXMLDocument(file);
    if (!checkRootNode(document, "game")) {
        // A file that parsed but has another root still leaves a tree to free.
        if (document) xmlFreeDoc(document);
        return false;
    }
    read(xmlDocGetRootElement(document));
    xmlFreeDoc(document);
    return true;
}

void GameDocument::read(xmlNodePtr game)
{
    *this = GameDocument();
    if (!game) return;
    for (xmlNodePtr node = game->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("level")) != 0)
            continue;
        levels.push_back(GameLevel{textOf(node, "src"), textOf(node, "theme")});
    }
    description = textOf(game, "description");
    int listed = 0;
    // The order stays unset unless the value is in range: "0" and "1000" both leave it empty.
    if (checkIntAttribute(game, "order", 1, MAX_ORDER, &listed) == VALUE_OK) order = listed;
    extraLives = textOf(game, "extralives");
}
