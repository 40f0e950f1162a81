/*
 * Keeps a ready-made picture of the editor's background and copies it to the target, composing it
 * again only when the look, size or pixel format differs. copyTo asks fits, and on a mismatch
 * draws into a new surface and remembers the look it holds. If that surface cannot be created, the
 * same drawing goes straight to the target.
 */
#include "editor/EditorBackdrop.hpp"

#include "theme/Theme.hpp"

namespace {
bool sameLook(const EditorBackdrop::Look& a, const EditorBackdrop::Look& b)
{
    // A field added to Look must be compared here too, or a change to it would leave the old
    // picture on screen.
    return a.grid.show == b.grid.show && a.grid.x == b.grid.x && a.grid.y == b.grid.y &&
           a.background == b.background && a.gridColour == b.gridColour && a.outlineColour == b.outlineColour &&
           a.outlineWidth == b.outlineWidth && a.outlineHeight == b.outlineHeight;
}
}

EditorBackdrop::EditorBackdrop() : picture(nullptr), shown(), composed(0) {}

EditorBackdrop::~EditorBackdrop()
{
    if (picture) SDL_FreeSurface(picture);
    picture = nullptr;
}

void EditorBackdrop::drawGrid(SDL_Surface* surface, const GridSettings& grid, Uint32 colour)
{
    Theme* theme = Theme::Instance();
    // A spacing of 0 would never advance the loop. With 16 on a surface 640 wide, lines fall at
    // 16, 32 and so on up to 624.
    if (grid.x > 0)
        for (int x = grid.x; x < surface->w; x += grid.x) theme->drawLine(surface, colour, x, 1, x, surface->h - 1);
    if (grid.y > 0)
        for (int y = grid.y; y < surface->h; y += grid.y) theme->drawLine(surface, colour, 1, y, surface->w - 1, y);
}

void EditorBackdrop::draw(SDL_Surface* surface, const Look& look)
{
    SDL_FillRect(surface, nullptr, look.background);
    if (look.grid.show) drawGrid(surface, look.grid, look.gridColour);
    // The game shows only this much of the level: keep the tracks inside it.
    Theme* theme = Theme::Instance();
    theme->drawLine(surface, look.outlineColour, look.outlineWidth, 0, look.outlineWidth, look.outlineHeight);
    theme->drawLine(surface, look.outlineColour, 0, look.outlineHeight, look.outlineWidth, look.outlineHeight);
}

bool EditorBackdrop::fits(const SDL_Surface* target, const Look& look) const
{
    // The picture is tested first because shown describes nothing until one has been composed.
    if (!picture || picture->w != target->w || picture->h != target->h) return false;
    const SDL_PixelFormat* mine = picture->format;
    const SDL_PixelFormat* theirs = target->format;
    return mine->BitsPerPixel == theirs->BitsPerPixel && mine->Rmask == theirs->Rmask &&
           mine->Gmask == theirs->Gmask && mine->Bmask == theirs->Bmask && sameLook(look, shown);
}

void EditorBackdrop::copyTo(SDL_Surface* target, const Look& look)
{
    if (!fits(target, look)) {
        if (picture) SDL_FreeSurface(picture);
        const SDL_PixelFormat* format = target->format;
        picture = SDL_CreateRGBSurface(SDL_SWSURFACE, target->w, target->h, format->BitsPerPixel, format->Rmask,
                                       format->Gmask, format->Bmask, 0);
        // picture is null now, so the next call fails fits() and tries again to create it.
        if (!picture) {
            draw(target, look);
            return;
        }
        draw(picture, look);
        shown = look;
        composed++;
    }
    SDL_BlitSurface(picture, nullptr, target, nullptr);
}
