// The generator's own 5 by 7 bitmap font: capitals, small letters, digits and a little
// punctuation. A glyph advances 6 font pixels; text is drawn at a whole-number scale.
#pragma once

#include <string_view>

#include "tools/make_material/canvas.h"

namespace mm {

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;

int text_width(std::string_view text, int scale);
// Each font pixel as a scale x scale block of c, top-left of the text at (x, y).
void draw_text(Image& im, std::string_view text, int x, int y, int scale, Colour c);

// Banner lettering: the face shaded from `top` to `bottom`, a dark rim of `rim` pixels around
// it and a drop shadow below and to the right.
struct Lettering {
    int scale = 4;
    Colour top = rgb(255, 240, 160);
    Colour bottom = rgb(230, 140, 30);
    Colour rim = rgb(40, 20, 8);
    int rim_width = 2;
    int shadow = 2;
};
Image lettering(std::string_view text, const Lettering& style);

}  // namespace mm
