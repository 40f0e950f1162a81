#pragma once

#include "play/ExplodingBubble.hpp"

// An exploding bubble that carries a short text drawn over it.
class TextExplodingBubble : public ExplodingBubble {
public:
    TextExplodingBubble();
    explicit TextExplodingBubble(Colour c);
    explicit TextExplodingBubble(SFX s);
    TextExplodingBubble(Colour c, Point p);
    ~TextExplodingBubble() override;
    TextExplodingBubble(const TextExplodingBubble&) = delete;
    TextExplodingBubble& operator=(const TextExplodingBubble&) = delete;

    void initialise();
    // Keeps a copy of t (drawn literally, never as a format).
    void setText(const char* t);
    const char* getText() const { return text; }
    virtual void animate();
    virtual void draw(SDL_Surface* surface);

private:
    char* text;
    unsigned halfWidth;
    unsigned halfHeight;
};
