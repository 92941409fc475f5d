// Banners over play, the stage numbers, the title menu's entries and its two crests.
#include <cmath>
#include <string>

#include "tools/make_material/font.h"
#include "tools/make_material/pictures.h"

namespace mm {

namespace {

constexpr double Pi = 3.14159265358979;

// Values follow Lettering's field order: scale 5, top, bottom and rim colours, then a rim 3 pixels
// wide and a shadow of 2. stage_digits and coloured_banner copy it and change only what they need.
const Lettering gold{5, rgb(255, 246, 190), rgb(235, 150, 30), rgb(60, 28, 10), 3, 2};

// The lettering centred in a picture of exactly w x h.
Image centred(const Image& art, int w, int h) {
    Image out(w, h);
    // Integer halving puts an odd spare pixel on the right or bottom: art 151 wide in 156 leaves 2
    // columns on the left and 3 on the right. Larger art gets a negative offset and is cut at the
    // edges, because Image::set drops what falls outside.
    blit(out, art, (w - art.w) / 2, (h - art.h) / 2);
    return out;
}

void star(Image& im, double cx, double cy, double outer, double inner, Colour c) {
    std::vector<double> xy;
    for (int i = 0; i < 10; ++i) {
        // Corners lie 36 degrees apart and alternate between outer and inner radius. Since y grows
        // downwards, -Pi / 2 points straight up, so corner 0 is at (cx, cy - outer).
        double a = -Pi / 2 + i * Pi / 5, r = i % 2 ? inner : outer;
        xy.push_back(cx + r * std::cos(a)), xy.push_back(cy + r * std::sin(a));
    }
    fill_polygon(im, xy, c);
}

// A square crest plaque: stone border, a shield in `field`, and whatever `charge` paints on it.
template <typename Charge>
Image crest(Colour field, Charge charge) {
    const int n = 100;
    Image im(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double v = tiled_noise(71, x, y, n, 10);
            im.set(x, y, v > 0.55 ? rgb(96, 92, 104) : rgb(82, 78, 92));
        }
    // The frames sit 2 pixels apart but are 1 pixel wide, so a line of stone shows between each
    // pair.
    frame_rect(im, 0, 0, n, n, rgb(40, 36, 48));
    frame_rect(im, 2, 2, n - 4, n - 4, rgb(150, 146, 160));
    frame_rect(im, 4, 4, n - 8, n - 8, rgb(40, 36, 48));
    std::vector<double> shield = {20, 14, 80, 14, 80, 50, 74, 70, 50, 88, 26, 70, 20, 50};
    // The shield needs a see-through picture of its own: outline only paints on Clear pixels, and
    // the stone plaque has none.
    Image s(n, n);
    fill_polygon(s, shield, field);
    // Lightens the left half, up to the centre line at x = 50.
    fill_polygon(s, {20, 14, 50, 14, 50, 88, 26, 70, 20, 50}, shade(field, 0.12));
    charge(s);
    // The second outline rings the first, giving gold inside and dark brown outside. Both run
    // after the charge, so a charge reaching past the shield would be ringed too.
    outline(s, rgb(230, 190, 70));
    outline(s, rgb(60, 40, 10));
    blit(im, s, 0, 0);
    return im;
}

Image menu_entry(const std::string& text, bool selected) {
    Image im(162, 28);
    // A plate with cut corners, so the entry reads over any picture.
    Colour fill = selected ? rgb(90, 60, 20) : rgb(24, 28, 52);
    Colour rim = selected ? rgb(255, 215, 80) : rgb(110, 120, 170);
    fill_polygon(im, {3, 0, 159, 0, 162, 3, 162, 25, 159, 28, 3, 28, 0, 25, 0, 3}, rim);
    // The same plate drawn 2 pixels further in, which leaves the first polygon showing as the rim.
    fill_polygon(im, {4, 2, 158, 2, 160, 4, 160, 24, 158, 26, 4, 26, 2, 24, 2, 4}, fill);
    Lettering style{2, selected ? rgb(255, 255, 220) : rgb(220, 225, 240), selected ? rgb(255, 200, 60) : rgb(150, 160, 200),
                    rgb(16, 12, 24), 1, 1};
    Image words = lettering(text, style);
    blit(im, words, (162 - words.w) / 2, (28 - words.h) / 2 + 1);
    if (selected) {
        for (int side : {-1, 1}) {
            // The markers mirror each other about x = 81 and point inwards at the words: 14 to 22
            // on the left, 148 to 140 on the right.
            double tip = side < 0 ? 22 : 140, back = side < 0 ? 14 : 148;
            fill_polygon(im, {back, 8, tip, 14, back, 20}, rgb(255, 230, 120));
        }
    }
    return im;
}

}  // namespace

Image stage_banner() { return centred(lettering("STAGE", gold), 156, 48); }

Image stage_digits() {
    std::vector<Image> cells;
    for (int n = 1; n <= 9; ++n) {
        Image im(60, 60);
        // Each smaller disc covers the middle of the one before, so the radii 29, 27 and 24 leave
        // a dark ring of 2 pixels and a gold one of 3.
        fill_ellipse(im, 30, 30, 29, 29, rgb(60, 28, 10));
        fill_ellipse(im, 30, 30, 27, 27, rgb(250, 200, 80));
        fill_ellipse(im, 30, 30, 24, 24, rgb(40, 36, 90));
        fill_ellipse(im, 30, 30, 24, 24, rgb(40, 36, 90));
        fill_ellipse(im, 28, 27, 20, 19, rgb(54, 50, 120));
        Lettering style = gold;
        style.scale = 5;
        style.rim_width = 2;
        blit(im, centred(lettering(std::to_string(n), style), 60, 60), 1, 0);
        cells.push_back(im);
    }
    // One column, so digit n is in row n - 1, as the 1 by 9 entry in the catalogue expects.
    return join_cells(cells, 1);
}

// The gold lettering recoloured, centred in a picture w pixels wide.
Image coloured_banner(const char* text, Colour top, Colour bottom, Colour rim, int w) {
    Lettering style = gold;
    style.top = top, style.bottom = bottom, style.rim = rim;
    return centred(lettering(text, style), w, 48);
}

Image stage_clear_banner() { return coloured_banner("STAGE CLEAR", rgb(255, 255, 220), rgb(120, 220, 90), rgb(10, 50, 20), 360); }
Image game_over_banner() { return coloured_banner("GAME OVER", rgb(255, 200, 190), rgb(200, 30, 30), rgb(50, 8, 10), 294); }

Image title_menu_sheet() {
    std::vector<Image> cells;
    for (const char* entry : {"START", "CONTINUE", "EXIT"}) {
        // Plain before selected for each entry, so the row is 2 * entry + selected: CONTINUE
        // selected is row 3.
        cells.push_back(menu_entry(entry, false));
        cells.push_back(menu_entry(entry, true));
    }
    return join_cells(cells, 1);
}

Image logo_left() {
    // The wanderer's crest: a sword on blue.
    return crest(rgb(40, 80, 190), [](Image& s) {
        fill_polygon(s, {47, 22, 53, 22, 53, 64, 50, 70, 47, 64}, rgb(225, 230, 240));
        // Later shapes cover earlier ones: this strip shades the blade's right half, and the guard
        // and grip then hide its lower end.
        fill_rect(s, 50, 22, 3, 42, rgb(170, 180, 200));
        fill_rect(s, 36, 62, 28, 5, rgb(240, 190, 60));
        fill_rect(s, 47, 67, 6, 12, rgb(120, 70, 40));
        fill_ellipse(s, 50, 81, 4, 4, rgb(240, 190, 60));
    });
}

Image logo_right() {
    // The seal's crest: the gate's star on deep red.
    return crest(rgb(130, 20, 40), [](Image& s) {
        star(s, 50, 48, 24, 10, rgb(240, 80, 210));
        star(s, 50, 48, 14, 6, rgb(255, 190, 245));
        fill_ellipse(s, 50, 48, 4, 4, rgb(255, 250, 255));
    });
}

}  // namespace mm
