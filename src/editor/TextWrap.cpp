/*
 * Splits a text at its new lines, then fills the lines of each paragraph word by word. Each
 * attempt is measured as a whole with the theme's font instead of adding up letters.
 */
#include "editor/TextWrap.hpp"

#include "theme/Theme.hpp"

namespace {

int widthOf(const std::string& text, FontRes font)
{
    unsigned width = 0;
    unsigned height = 0;
    // The text goes in as an argument of "%s", so a percent sign in it is not taken for a format.
    Theme::Instance()->textSize(font, &width, &height, "%s", text.c_str());
    return static_cast<int>(width);
}

void wrapParagraph(const std::string& paragraph, int width, FontRes font, std::vector<std::string>* lines)
{
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
        size_t space = paragraph.find(' ', at);
        std::string word = paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
        // Only one space is skipped, so two in a row give an empty word, and "a  b" keeps both
        // spaces when it fits.
        at = space == std::string::npos ? paragraph.size() : space + 1;
        std::string longer = line.empty() ? word : line + " " + word;
        if (widthOf(longer, font) <= width) {
            line = longer;
            continue;
        }
        if (!line.empty()) lines->push_back(line);
        line = word;
        // A word wider than the line is cut where it must be.
        while (line.size() > 1 && widthOf(line, font) > width) {
            // The search goes down from one letter less than the whole and stops at one, so each
            // round takes something off and the loop ends even when no letter fits.
            size_t fits = line.size() - 1;
            while (fits > 1 && widthOf(line.substr(0, fits), font) > width) fits--;
            lines->push_back(line.substr(0, fits));
            line = line.substr(fits);
        }
    }
    // The last line is added even when empty, so a blank line in the text stays a blank line.
    lines->push_back(line);
}

}

std::vector<std::string> wrapText(const std::string& text, int width, FontRes font)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (true) {
        size_t newline = text.find('\n', at);
        wrapParagraph(text.substr(at, newline == std::string::npos ? std::string::npos : newline - at), width, font,
                      &lines);
        if (newline == std::string::npos) break;
        // After a closing new line this equals the text's size, so "a\n" gives "a" and then an
        // empty line.
        at = newline + 1;
    }
    return lines;
}
