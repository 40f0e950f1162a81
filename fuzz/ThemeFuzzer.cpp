// The theme file "../themes/<name>/theme.xml": the graphics, fonts, sounds
// and music it names are opened on first use. The fuzzed theme lives beside
// the shipped default theme's files, so its names can reach real pictures.
#include <cstdint>

#include "FuzzSupport.hpp"
#include "app/OrbrailWorld.hpp"
#include "theme/Font.hpp"
#include "theme/Theme.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorkingDirectory here;
    FuzzStopwatch clock;
    // The directory name must match the "fuzz" passed to load() below, which is what leads the
    // theme code to this file.
    fuzzWriteFile("../themes/fuzz/theme.xml", data, size);
    // The theme is a single shared instance and one process runs many inputs, so it is reset
    // before and after each of them.
    Theme::resetForTests();
    Theme* theme = Theme::Instance();
    theme->initialise(screen);
    try {
        theme->load("", "fuzz");
        clock.lap("loading the theme");
        for (int id = 0; id < NUM_GFX; id++) {
            // An id for which the theme gives no file is skipped, not treated as an error.
            if (!theme->graphicFile(static_cast<GfxRes>(id))) continue;
            SDL_Surface* graphic = theme->getGraphic(static_cast<GfxRes>(id));
            if (id != GFX_BACKGROUND) theme->getRotatedGraphic(static_cast<GfxRes>(id), 0.7f, graphic);
            theme->drawOffsetSurface(static_cast<GfxRes>(id), Point(100, 100), 1.3f, 50, 50);
            clock.lap("a graphic");
        }
        for (int id = 0; id < NUM_FONTS; id++) {
            if (!theme->fontFile(static_cast<FontRes>(id))) continue;
            // The characters go through "%s", so a '%' among them is drawn and not read as a
            // format.
            theme->drawText(static_cast<FontRes>(id), Rect(0, 0, 320, 240), VA_CENTRE, HA_CENTRE, "%s",
                            CHARACTERLIST);
            clock.lap("a font");
        }
        for (int id = 0; id < NUM_SND; id++)
            if (theme->soundFile(static_cast<SndRes>(id))) theme->getSound(static_cast<SndRes>(id));
        // One lap covers all the sounds together, while each graphic and each font above has its
        // own.
        clock.lap("the sounds");
        for (int i = 0; i < theme->musicTrackCount(); i++) FUZZ_CHECK(theme->musicTrack(i) != nullptr);
    } catch (const FuzzRefusal&) {
    }
    // Reached after a refusal too, because the empty handler falls through to here.
    Theme::resetForTests();
    return 0;
}
