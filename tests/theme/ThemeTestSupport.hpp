#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "TestSupport.hpp"

// Colours of the fixture images, as 24-bit RGB.
const Uint32 FIXTURE_BACKGROUND = 0xff00ff; // magenta
const Uint32 FIXTURE_INK = 0xffffff;
const Uint32 FIXTURE_OTHER = 0x00ff00;

// Writes a 24-bit BMP from rows of characters: '.' background, '#' ink,
// 'o' the other colour. All rows have the first row's length.
void writeImage(const std::string& file, const std::vector<std::string>& rows);
// Rows of a font image `height` high: one blank column, then each glyph as
// `widths[n]` inked columns followed by one blank column.
std::vector<std::string> fontRows(const std::vector<int>& widths, int height);
// A 16-bit mono 22050 Hz WAV of `samples` samples of a quiet square wave.
void writeWav(const std::string& file, int samples);
void makeDirectory(const std::string& dir);

// Themes of the tests live in "themes/" of the working directory and are
// loaded with THEME_BASE as the base path ("base/../themes/<name>/").
extern const char* const THEME_BASE;
// Writes "themes/<name>/theme.xml" with `body` inside its root element.
void writeTheme(const std::string& name, const std::string& body, const std::string& root = "theme");
// "themes/<name>/<file>".
std::string themeFile(const std::string& name, const std::string& file);
// <graphic id=... src=.../> and the like.
std::string entry(const std::string& element, const std::string& id, const std::string& src);

// The pixel value of a 24-bit fixture colour on `s`.
Uint32 mapped(SDL_Surface* s, Uint32 rgb);

// SdlTest with the theme registry released after each test and, on demand, an
// open mixer on the dummy audio driver.
class ThemeTest : public SdlTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // False (and a failure) when the mixer cannot be opened.
    bool openMixer();
    bool mixerOpened = false;
};
