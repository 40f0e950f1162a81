/*
 * Checks the lookups from names to identifiers and what follows an unknown name: a colour falls
 * back to red with a line in the log, while a sound, font or gfx name ends the program.
 */
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/ResourceNames.hpp"

class ResourceNamesTest : public TempDirTest {};

TEST_F(ResourceNamesTest, NameTables)
{
    EXPECT_EQ(mapColour("orange"), ORANGE);
    EXPECT_EQ(mapColour("blue"), BLUE);
    EXPECT_EQ(mapColour("Red"), RED); // case-sensitive: default with a warning
    EXPECT_NE(readFile("log.txt").find("MapColour: colour Red not found defaulting to red"), std::string::npos);
    EXPECT_EQ(mapSfxResourceID(""), SFX_NONE);
    EXPECT_EQ(mapSfxResourceID("SFX_COLOUR_BOMB"), SFX_COLOUR_BOMB);
    // A null effect name means no effect, as an empty one does, and is not fatal.
    EXPECT_EQ(mapSfxResourceID(nullptr), SFX_NONE);
    EXPECT_EQ(mapGfxResourceID("GFX_HUD"), GFX_HUD);
    EXPECT_EQ(mapGfxResourceID("GFX_BUBBLE_BLUE"), GFX_BUBBLE_BLUE);
    EXPECT_EQ(mapSndResourceID("SND_CLICK"), SND_CLICK);
    EXPECT_EQ(mapFontResourceID("FONT_DIALOG"), FONT_DIALOG);
}

TEST_F(ResourceNamesTest, UnknownResourceNamesAreFatal)
{
    EXPECT_DIES_WITH(mapSndResourceID("SND_NOPE"), 1, "mapSndResourceID: Sound resource SND_NOPE not found dying");
    // The name must reach the message unchanged, not be read as a format string.
    EXPECT_DIES_WITH(mapFontResourceID("%s%s"), 1, "mapFontResourceID: font resource %s%s not found dying");
    EXPECT_DIES_WITH(mapGfxResourceID("GFX_bubble_red"), 1, "MapGfxResourceID: gfx resource GFX_bubble_red not found dying");
}
