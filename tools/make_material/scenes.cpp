// The nine clear pictures: three landscapes per area, each a step further on the journey from the
// forest through the ice to the burning castle. The ninth is also the title's background, so it
// keeps the band under the menu calm and dark.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tools/make_material/font.h"
#include "tools/make_material/pictures.h"

namespace mm {

namespace {

// Several helpers below loop to W and H instead of asking the image for its size, so each scene
// starts from an Image(W, H).
constexpr int W = 640, H = 480;
constexpr double Pi = 3.14159265358979;

const int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Gives 16 thresholds from 1/32 to 31/32, each once per 4 x 4 block. Testing a fraction against
// them lets about that share of the pixels pass, which turns strength into a density of dots.
double dither(int x, int y) { return (bayer4[y & 3][x & 3] + 0.5) / 16.0; }

// Colour at t in 0..1 along the stops, quantised to `bands` steps with ordered dithering between
// them: the banded skies of old games.
Colour ramp(const std::vector<Colour>& stops, double t, int bands, int x, int y) {
    t = std::clamp(t, 0.0, 1.0);
    // With 14 bands and t = 0.5 the sum is 6.5 plus the threshold, so half the pixels floor to
    // step 6 and half to step 7. At t = 0 the floor can be -1, which the next clamp lifts to 0.
    double q = std::floor(t * bands + dither(x, y) - 0.5) / bands;
    q = std::clamp(q, 0.0, 1.0) * (stops.size() - 1);
    // The stops are evenly spaced and q now counts along them. Capping i keeps stops[i + 1] valid
    // when q lands on the final stop, so at least two stops are needed.
    size_t i = std::min(static_cast<size_t>(q), stops.size() - 2);
    return mix(stops[i], stops[i + 1], q - i);
}

// Fills the whole picture: the gradient runs from y0 to y1 and holds its end colours beyond.
void sky(Image& im, const std::vector<Colour>& stops, int y0, int y1, int bands = 14) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) im.set(x, y, ramp(stops, (y - y0) / double(y1 - y0), bands, x, y));
}

void stars(Image& im, uint64_t seed, int count, int y_max) {
    Random rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.below(W), y = rng.below(y_max);
        im.set(x, y, i % 5 ? rgb(200, 210, 240) : rgb(255, 255, 255));
        if (i % 11 == 0) {
            im.set(x - 1, y, rgb(150, 160, 210));
            im.set(x + 1, y, rgb(150, 160, 210));
            im.set(x, y - 1, rgb(150, 160, 210));
            im.set(x, y + 1, rgb(150, 160, 210));
        }
    }
}

// The halo is three rings painted from the widest inwards, on 25, 50 and 75 percent of their
// pixels, so it thickens towards the disc. The solid disc goes on last.
void sun(Image& im, double cx, double cy, double r, Colour core, Colour halo) {
    for (int k = 3; k >= 1; --k) {
        // Each ring is drawn on a picture of its own so that the dither can pick which of its
        // pixels reach im. Pixels still at zero lie outside the ellipse and are skipped.
        Image ring(W, H);
        fill_ellipse(ring, cx, cy, r + k * 9, r + k * 9, mix(halo, core, (3 - k) / 4.0));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (ring.get(x, y) && dither(x, y) < 0.25 * (4 - k)) im.set(x, y, ring.get(x, y));
    }
    fill_ellipse(im, cx, cy, r, r, core);
}

// Height of a skyline at x: noise that repeats across the picture's width.
double skyline(uint32_t seed, int x, int lattice) {
    // Broad hills plus detail about three times finer. The weights add up to 1, so the result
    // stays within the range of the noise itself.
    return 0.6 * tiled_noise(seed, x, 0, W, lattice) + 0.4 * tiled_noise(seed + 1, x, 0, W, std::max(4, lattice / 3));
}

// One layer of hills. The scenes fill it by position, so the order of the fields matters; leaving
// out lit or snow keeps them at 0, which switches that effect off.
struct Ridge {
    uint32_t seed;
    int base;       // lowest point of the ridge line
    int height;     // how far peaks rise above it
    int lattice;    // width of a hill
    Colour colour;
    Colour lit = 0;   // slope facing the light, if any
    Colour snow = 0;  // caps above this fraction of the height, if any
    double snow_line = 0.6;
};

// Paints from the skyline down to just above `bottom` and returns the skyline's row for each
// column, so that trees can be stood on it. Layers cover what is behind them, so a scene must
// paint the farthest ridge first.
std::vector<int> ridge(Image& im, const Ridge& r, int bottom = H) {
    std::vector<int> top(W);
    // Rows count downwards, so height is subtracted: base 260, height 90 and noise 0.5 put the
    // skyline at row 215.
    for (int x = 0; x < W; ++x) top[x] = r.base - static_cast<int>(r.height * skyline(r.seed, x, r.lattice));
    for (int x = 0; x < W; ++x) {
        // The face turned to the light is lit down to a depth that grows with its steepness, so
        // the shading follows the slopes instead of striping the hills.
        double slope = (top[std::min(x + 6, W - 1)] - top[std::max(x - 6, 0)]) / 12.0;
        // Positive slope means the ground falls to the right, so only those faces are lit. A fall
        // of 12 rows over the 12 columns gives slope 1 and a lit depth of 45; steeper faces stop
        // at 70.
        double lit_depth = std::clamp(slope * 45, 0.0, 70.0);
        double rise = (r.base - top[x]) / double(r.height);
        // Snow gets deeper with height above the snow line: with the line at 0.6, a point at 0.8
        // of the height carries 18 rows. Below the line the depth is negative and no pixel passes.
        double cap = r.snow ? (rise - r.snow_line) * 90 : 0;
        for (int y = std::max(top[x], 0); y < bottom; ++y) {
            // Up to six rows of dither fray the lower edges of light and snow. Depth is measured
            // from the true skyline even if that lies above the picture.
            double below = y - top[x] + dither(x, y) * 6;
            Colour c = r.colour;
            if (r.lit && below < lit_depth) c = r.lit;
            // Tested after the light, so snow wins where both apply. It keeps its full colour on
            // lit faces and takes a shaded tone elsewhere.
            if (r.snow && below < cap) c = below < lit_depth + 4 ? r.snow : shade(r.snow, -0.18);
            im.set(x, y, c);
        }
    }
    return top;
}

void pine(Image& im, double x, double base, double h, Colour c, Colour snow = 0) {
    fill_rect(im, static_cast<int>(x) - 1, static_cast<int>(base - h * 0.2), 3, static_cast<int>(h * 0.2) + 1,
              shade(c, -0.4));
    // The tiers widen downwards and overlap. For h = 100 they span 100 to 51, 75 to 33 and 50 to
    // 15 above the foot, and the trunk reaches up to 20, so no gap shows between them.
    for (int k = 0; k < 3; ++k) {
        double tier_top = base - h + k * h * 0.25, tier_bottom = base - h * 0.15 - (2 - k) * h * 0.18;
        double half = h * (0.18 + 0.09 * k);
        fill_polygon(im, {x, tier_top, x + half, tier_bottom, x - half, tier_bottom}, c);
        // The cap is only a tenth of h deep while the next tier starts a quarter of h lower, so
        // later tiers do not cover it.
        if (snow) fill_polygon(im, {x, tier_top, x + half * 0.35, tier_top + h * 0.1, x - half * 0.35, tier_top + h * 0.1}, snow);
    }
}

void pine_row(Image& im, uint64_t seed, const std::vector<int>& ground, int count, double h0, double h1, Colour c,
              Colour snow = 0) {
    Random rng(seed);
    for (int i = 0; i < count; ++i) {
        // The width is cut into `count` equal slots with one tree at a random place in each, which
        // avoids bare stretches. With 30 trees a slot is about 21 pixels wide.
        double x = (i + rng.unit()) * W / count;
        // The foot sits four rows below the skyline, so that trunks on a slope do not appear to
        // float.
        pine(im, x, ground[std::clamp(static_cast<int>(x), 0, W - 1)] + 4, rng.range(h0, h1), c, snow);
    }
}

void round_tree(Image& im, double x, double base, double r, const Tones& leaf) {
    fill_rect(im, static_cast<int>(x) - 2, static_cast<int>(base - r), 5, static_cast<int>(r) + 1, rgb(90, 60, 35));
    // The crown is centred 1.6 r above the foot and reaches down to 0.7 r, so it hides the top of
    // the trunk, which is r high.
    fill_ball(im, x, base - r * 1.6, r, r * 0.9, leaf);
}

// Water below the horizon mirrors what lies above it, darkened towards `tint`, with ripples.
void water(Image& im, int horizon, int bottom, Colour tint, double depth = 0.45) {
    // Reads the picture it paints on, so whatever should be mirrored must already be there. The
    // source rows all lie above the horizon and are not overwritten on the way.
    for (int y = horizon; y < bottom; ++y) {
        double k = (y - horizon) / double(bottom - horizon);
        int shift = static_cast<int>(std::lround(std::sin(y * 0.9) * (1 + k * 3)));
        // Row `horizon` mirrors the row just above it: with the horizon at 260, row 300 reads row
        // 219. Once the mirror would run off the top, the plain tint stands in.
        int src = 2 * horizon - y - 1;
        for (int x = 0; x < W; ++x) {
            Colour c = src >= 0 ? im.get(std::clamp(x + shift, 0, W - 1), src) : tint;
            c = mix(c, tint, depth + k * 0.25);
            // Glints fall on one row in nine, as dashes 23 pixels long with gaps twice that; the y
            // * 7 shifts them from row to row.
            if ((y - horizon) % 9 == 4 && ((x + y * 7) / 23) % 3 == 0) c = shade(c, 0.25);
            im.set(x, y, c);
        }
    }
}

// All measures are multiples of s: the castle is 36 s wide from x and 33 s high to the tip of the
// roof. With s = 5 that is 180 by 165 pixels, standing on row `base`.
void castle(Image& im, int x, int base, int s, Colour wall, Colour window) {
    auto tower = [&](int tx, int w, int h) {
        fill_rect(im, tx, base - h, w, h, wall);
        for (int k = 0; k < w; k += 2 * s) fill_rect(im, tx + k, base - h - s, s, s, wall);
        fill_rect(im, tx + w / 2 - s / 2, base - h + 3 * s, std::max(1, s / 2 + 1), s, window);
    };
    tower(x, 10 * s, 14 * s);
    tower(x + 26 * s, 10 * s, 14 * s);
    tower(x + 13 * s, 10 * s, 24 * s);
    fill_polygon(im, {x + 12.0 * s, base - 24.0 * s - s, x + 18.0 * s, base - 33.0 * s, x + 24.0 * s, base - 24.0 * s - s},
                 wall);
    // The wall overlaps both outer towers, closing the gaps beside the middle one. Gate and
    // windows must follow it or it would cover them.
    fill_rect(im, x + 8 * s, base - 9 * s, 20 * s, 9 * s, wall);
    for (int k = 0; k < 20 * s; k += 2 * s) fill_rect(im, x + 8 * s + k, base - 10 * s, s, s, wall);
    fill_rect(im, x + 16 * s, base - 5 * s, 4 * s, 5 * s, shade(wall, -0.5));
    for (int k = 0; k < 3; ++k) fill_rect(im, x + 10 * s + k * 6 * s, base - 7 * s, s, s, window);
}

void clouds(Image& im, uint64_t seed, int count, int y0, int y1, Colour c, Colour under) {
    Random rng(seed);
    for (int i = 0; i < count; ++i) {
        double cx = rng.range(0, W), cy = rng.range(y0, y1), w = rng.range(40, 90);
        for (int k = 0; k < 4; ++k) {
            // Four puffs spread over w, the middle two larger. Each is painted first in `under`,
            // two rows lower, which leaves a shaded rim below it.
            double px = cx - w / 2 + k * w / 3, r = w * (k == 1 || k == 2 ? 0.32 : 0.22);
            fill_ellipse(im, px, cy + 2, r, r * 0.6, under);
            fill_ellipse(im, px, cy, r, r * 0.6, c);
        }
    }
}

void snowfall(Image& im, uint64_t seed, int count) {
    Random rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.below(W), y = rng.below(H);
        im.set(x, y, rgb(250, 252, 255));
        if (i % 3 == 0) im.set(x + 1, y, rgb(220, 230, 245));
    }
}

void aurora(Image& im, int y0) {
    for (int x = 0; x < W; ++x) {
        double centre = y0 + 30 * std::sin(x * 2 * Pi / 400) + 12 * std::sin(x * 2 * Pi / 130 + 1);
        double strength = 0.5 + 0.5 * std::sin(x * 2 * Pi / 90);
        for (int y = static_cast<int>(centre) - 50; y < centre + 20; ++y) {
            // t runs from 0 at the lower edge to 1 at the upper, and the sine fades the curtain
            // out at both. Strength varies along x with a period of 90 columns, giving separate
            // folds.
            double t = (centre + 20 - y) / 70.0;
            double a = strength * std::sin(t * Pi) * 0.9;
            // Opacity becomes dot density here. Each dot is blended with what lies beneath, so
            // stars painted earlier still show through.
            if (a > dither(x, y)) im.set(x, y, mix(im.get(x, y), t > 0.6 ? rgb(120, 90, 220) : rgb(80, 240, 170), 0.6));
        }
    }
}

// Molten rock: a dark crust split by glowing rivulets, brighter towards the viewer.
void lava_river(Image& im, int y0, int y1, uint32_t seed) {
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < W; ++x) {
            // Tripling y squeezes the noise vertically, so the plates of crust look flat, as if
            // seen at a low angle.
            double n = tiled_noise(seed, x, y * 3, W, 40);
            // Rivulets follow the lines where the noise crosses 0.5, and vein is the distance from
            // such a line. The tests below go from wide to narrow so that the hotter colour wins;
            // the two outer bands widen towards y1, from 0.05 to 0.08 and from 0.025 to 0.04.
            double vein = std::abs(n - 0.5), near = (y - y0) / double(y1 - y0);
            Colour c = n > 0.55 ? rgb(70, 22, 16) : rgb(110, 30, 16);
            if (vein < 0.05 + 0.03 * near) c = rgb(220, 70, 20);
            if (vein < 0.025 + 0.015 * near) c = rgb(255, 160, 40);
            if (vein < 0.008) c = rgb(255, 235, 140);
            im.set(x, y, c);
        }
}

void embers(Image& im, uint64_t seed, int count, int y_max) {
    Random rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.below(W), y = rng.below(y_max);
        im.set(x, y, i % 3 ? rgb(255, 160, 40) : rgb(255, 230, 120));
    }
}

// The caption ribbon along the bottom.
void caption(Image& im, const std::string& text) {
    // Covers rows 428 to 463. The blend leaves a trace of the scene visible, so the caption has to
    // be the last thing a scene paints.
    const int y0 = 428, h = 36;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = 0; x < W; ++x) im.set(x, y, mix(im.get(x, y), rgb(12, 10, 24), 0.78));
    fill_rect(im, 0, y0, W, 1, rgb(230, 190, 80));
    fill_rect(im, 0, y0 + h - 1, W, 1, rgb(230, 190, 80));
    Lettering style{2, rgb(255, 250, 225), rgb(240, 200, 110), rgb(20, 12, 8), 1, 1};
    Image words = lettering(text, style);
    blit(im, words, (W - words.w) / 2, y0 + (h - words.h) / 2 + 1);
}

Image meadow_morning() {
    Image im(W, H);
    sky(im, {rgb(110, 170, 240), rgb(190, 220, 250), rgb(250, 240, 200)}, 0, 300);
    sun(im, 130, 90, 28, rgb(255, 250, 220), rgb(250, 230, 160));
    clouds(im, 101, 6, 40, 170, rgb(250, 252, 255), rgb(200, 215, 240));
    ridge(im, {102, 260, 90, 160, rgb(120, 160, 200), rgb(150, 185, 215)});
    // The skyline is kept because the pines of the next call stand on it.
    auto hills = ridge(im, {103, 300, 60, 120, rgb(60, 130, 70), rgb(90, 160, 80)});
    pine_row(im, 104, hills, 30, 30, 55, rgb(30, 90, 50));
    auto field = ridge(im, {105, 360, 30, 320, rgb(100, 180, 70), rgb(130, 200, 90)});
    Random rng(106);
    for (int i = 0; i < 260; ++i) {
        int x = rng.below(W), y = 340 + rng.below(140);
        // Flowers grow only below the field's skyline; the others are dropped, so fewer than 260
        // may appear. The path is painted afterwards and covers those in its way.
        if (y > field[x]) im.set(x, y, i % 3 ? rgb(250, 240, 110) : rgb(250, 250, 250));
    }
    // A path runs off towards the trees.
    fill_polygon(im, {300, 330, 330, 330, 420, 480, 250, 480}, rgb(200, 170, 110));
    fill_polygon(im, {310, 330, 325, 330, 370, 480, 300, 480}, rgb(220, 190, 130));
    round_tree(im, 60, 440, 36, tones(rgb(50, 140, 60)));
    round_tree(im, 560, 420, 30, tones(rgb(45, 125, 55)));
    caption(im, "THE WOODS GROW QUIET");
    return im;
}

Image forest_river() {
    Image im(W, H);
    sky(im, {rgb(70, 140, 230), rgb(160, 210, 250)}, 0, 260);
    clouds(im, 111, 5, 30, 140, rgb(250, 252, 255), rgb(190, 210, 240));
    ridge(im, {112, 230, 80, 200, rgb(90, 140, 180)});
    // Stops at the waterline, row 260. The pines on it must be in place before the water is
    // painted, or they would have no reflection.
    auto far = ridge(im, {113, 260, 40, 90, rgb(40, 100, 60)}, 260);
    pine_row(im, 114, far, 44, 26, 46, rgb(25, 75, 45));
    water(im, 260, H, rgb(30, 80, 120), 0.35);
    // Grassy banks curve in from both sides, thick with pines.
    std::vector<int> left_bank(H), right_bank(H);
    // The left bank's edge moves from about column 40 to 210 and the right one's from 580 to 430,
    // each with a slight wave, so the river narrows towards the viewer. Rows above 262 are not
    // filled in and must not be read.
    for (int y = 262; y < H; ++y) {
        double k = (y - 262) / double(H - 262);
        left_bank[y] = static_cast<int>(40 + k * 170 + 14 * std::sin(y * 0.05));
        right_bank[y] = static_cast<int>(W - 60 - k * 150 + 12 * std::sin(y * 0.07 + 1));
    }
    for (int y = 262; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // edge is how far a pixel lies inside the bank; negative means open water. The first
            // four pixels are the sandy shore, the rest is speckled grass.
            int edge = x < W / 2 ? left_bank[y] - x : x - right_bank[y];
            if (edge >= 0) im.set(x, y, edge < 4 ? rgb(170, 150, 100) : ((x / 3 + y) % 11 ? rgb(60, 135, 60) : rgb(80, 155, 70)));
        }
    Random rng(115);
    // Rows run from 300 to 454, far to near, so nearer pines cover those behind them and gain up
    // to 42 pixels in height. Trunks keep 30 pixels from the water.
    for (int i = 0; i < 8; ++i) {
        int y = 300 + i * 22;
        pine(im, rng.range(0, left_bank[y] - 30), y, rng.range(60, 100) + i * 6, rgb(20, 80, 45));
        pine(im, rng.range(right_bank[y] + 30, W), y, rng.range(60, 100) + i * 6, rgb(22, 86, 48));
    }
    caption(im, "THE OLD RIVER RUNS FREE");
    return im;
}

Image forest_dusk() {
    Image im(W, H);
    sky(im, {rgb(60, 40, 110), rgb(200, 90, 120), rgb(250, 170, 90)}, 0, 300);
    // Stars and sun come before the ridges so that the land can hide them.
    stars(im, 121, 40, 90);
    sun(im, 470, 250, 34, rgb(255, 210, 120), rgb(250, 140, 90));
    // Far off, the first snowy peaks of what comes next.
    ridge(im, {122, 270, 150, 110, rgb(120, 100, 150), rgb(160, 130, 170), rgb(245, 220, 230), 0.55});
    auto hills = ridge(im, {123, 320, 50, 120, rgb(50, 30, 60)});
    pine_row(im, 124, hills, 36, 40, 70, rgb(35, 20, 45));
    auto ground = ridge(im, {125, 400, 20, 320, rgb(28, 16, 36)});
    pine_row(im, 126, ground, 10, 90, 150, rgb(20, 12, 28));
    caption(im, "BEYOND THE TREES, THE ICE");
    return im;
}

Image snowy_peaks() {
    Image im(W, H);
    sky(im, {rgb(120, 170, 230), rgb(220, 235, 250)}, 0, 320);
    sun(im, 520, 70, 22, rgb(255, 255, 240), rgb(230, 240, 255));
    // The low snow line of 0.35 lets caps reach about 58 rows deep on the highest peaks.
    ridge(im, {131, 300, 230, 150, rgb(130, 150, 190), rgb(170, 185, 215), rgb(250, 252, 255), 0.35});
    auto mid = ridge(im, {132, 360, 120, 110, rgb(90, 110, 150), rgb(120, 140, 175), rgb(235, 242, 252), 0.3});
    pine_row(im, 133, mid, 22, 30, 50, rgb(40, 80, 90), rgb(240, 248, 255));
    auto snow = ridge(im, {134, 420, 30, 320, rgb(225, 235, 248), rgb(245, 250, 255)});
    pine_row(im, 135, snow, 7, 80, 120, rgb(30, 70, 80), rgb(245, 250, 255));
    snowfall(im, 136, 500);
    caption(im, "SNOW ON THE HIGH PASS");
    return im;
}

Image frozen_lake_night() {
    Image im(W, H);
    sky(im, {rgb(8, 12, 40), rgb(20, 40, 90), rgb(40, 80, 130)}, 0, 290);
    stars(im, 141, 220, 260);
    aurora(im, 110);
    fill_ellipse(im, 110, 70, 18, 18, rgb(240, 245, 255));
    // A second disc in a night-sky colour, moved right and up, cuts the moon to a crescent. The
    // lake mirrors only as far up as row 100, so the moon at rows 52 to 88 has no reflection.
    fill_ellipse(im, 118, 66, 16, 16, rgb(20, 30, 70));
    ridge(im, {142, 290, 140, 130, rgb(40, 50, 90), rgb(60, 72, 115), rgb(200, 215, 240), 0.45}, 290);
    water(im, 290, H, rgb(20, 40, 80), 0.4);
    // Cracks across the ice.
    Random rng(143);
    // The cracks follow the water call, which would paint over them.
    for (int i = 0; i < 14; ++i) {
        int x = rng.below(W), y = 300 + rng.below(170);
        line(im, x, y, x + rng.below(60) - 30, y + rng.below(20), rgb(180, 210, 240));
    }
    caption(im, "THE FROZEN LAKE SLEEPS");
    return im;
}

Image glacier_sunset() {
    Image im(W, H);
    sky(im, {rgb(60, 30, 70), rgb(200, 60, 50), rgb(250, 150, 60)}, 0, 300);
    // A smoking mountain on the horizon: the fire to come.
    fill_polygon(im, {380, 300, 470, 190, 500, 190, 600, 300}, rgb(70, 30, 40));
    fill_polygon(im, {468, 192, 502, 192, 492, 204, 478, 204}, rgb(255, 140, 40));
    // The puffs climb 16 rows and drift 9 columns each time, growing as they go, from (480, 170)
    // to (543, 58).
    for (int k = 0; k < 8; ++k) fill_ellipse(im, 480 + k * 9, 170 - k * 16, 14 + k * 3, 10 + k * 2, rgb(90 - k * 3, 60, 70));
    ridge(im, {151, 320, 60, 90, rgb(140, 150, 190), rgb(200, 190, 210), rgb(250, 230, 230), 0.2});
    // The glacier in layers, split by crevasses.
    for (int y = 330; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double n = tiled_noise(152, x, y, W, 40);
            // A layer is 18 rows thick and the noise bends its border. At row 384 with noise 0.4
            // the sum is 3 + 0.6, so layer 3, which takes the palest of the three colours.
            int layer = static_cast<int>((y - 330) / 18.0 + n * 1.5);
            Colour c = layer % 3 == 0 ? rgb(210, 235, 250) : layer % 3 == 1 ? rgb(160, 205, 240) : rgb(120, 170, 220);
            if (y < 336) c = rgb(250, 225, 215);
            im.set(x, y, c);
        }
    Random cracks(153);
    for (int i = 0; i < 12; ++i) {
        // Crevasses start at rows 345 to 424 and run 10 to 39 rows down; a paler line beside each
        // dark one suggests its edge.
        int x = cracks.below(W), y = 345 + cracks.below(80), len = 10 + cracks.below(30);
        line(im, x, y, x + cracks.below(9) - 4, y + len, rgb(60, 100, 160));
        line(im, x + 1, y, x + cracks.below(9) - 3, y + len, rgb(90, 140, 200));
    }
    caption(im, "FIRE BURNS ON THE HORIZON");
    return im;
}

Image volcano() {
    Image im(W, H);
    sky(im, {rgb(30, 10, 20), rgb(110, 25, 25), rgb(200, 70, 30)}, 0, 340);
    embers(im, 161, 160, 340);
    fill_polygon(im, {120, 360, 280, 130, 360, 130, 520, 360}, rgb(60, 25, 30));
    fill_polygon(im, {280, 130, 320, 130, 300, 360, 200, 360}, rgb(80, 35, 40));
    // Lava runs down from the crater.
    for (int k = 0; k < 3; ++k) {
        double x0 = 295 + k * 15;
        for (int y = 132; y < 360; ++y) {
            // The streams start 15 columns apart and fan out: by the last row the outer two have
            // moved about 57 columns sideways, and the sway grows with depth to about 27.
            double x = x0 + std::sin(y * 0.04 + k * 2) * (y - 130) * 0.12 + (k - 1) * (y - 130) * 0.25;
            fill_rect(im, static_cast<int>(x) - 2, y, 5, 1, y % 7 < 2 ? rgb(255, 220, 100) : rgb(250, 110, 20));
        }
    }
    for (int k = 0; k < 10; ++k)
        fill_ellipse(im, 320 + std::sin(k * 1.3) * 30, 110 - k * 11, 20 + k * 4, 12 + k * 2, rgb(70 - k * 3, 40, 45));
    ridge(im, {162, 400, 50, 100, rgb(40, 20, 25)});
    // Starts ten rows below the ridge's base, so a strip of dark ground stays between mountain and
    // lava.
    lava_river(im, 410, H, 163);
    caption(im, "THROUGH THE ASHEN VALLEY");
    return im;
}

Image castle_over_lava() {
    Image im(W, H);
    sky(im, {rgb(20, 8, 25), rgb(90, 20, 40), rgb(230, 90, 40)}, 0, 360);
    embers(im, 171, 120, 360);
    fill_polygon(im, {160, 360, 220, 250, 420, 240, 480, 360}, rgb(35, 20, 30));
    // The castle spans columns 230 to 410, inside the rock's top of 220 to 420. It follows the
    // rock because that rises to row 240 on the right, above the castle's foot at 250.
    castle(im, 230, 250, 5, rgb(30, 18, 30), rgb(255, 180, 60));
    lava_river(im, 360, H, 172);
    fill_polygon(im, {0, 480, 0, 380, 120, 400, 170, 480}, rgb(30, 16, 22));
    fill_polygon(im, {640, 480, 640, 370, 520, 400, 470, 480}, rgb(30, 16, 22));
    caption(im, "THE CASTLE GATES FALL");
    return im;
}

// Dawn over the tarn: the title screen and the journey's end. The water under the menu stays
// dark and even so the entries stand out.
Image tarn_dawn() {
    Image im(W, H);
    sky(im, {rgb(20, 30, 80), rgb(110, 80, 150), rgb(250, 150, 120), rgb(255, 220, 150)}, 0, 290, 18);
    stars(im, 181, 70, 110);
    // The disc reaches below the waterline at 290; the water repaints that part, leaving a rising
    // sun.
    sun(im, 320, 285, 30, rgb(255, 240, 190), rgb(250, 170, 110));
    ridge(im, {182, 260, 120, 110, rgb(90, 70, 120), rgb(130, 100, 140), rgb(250, 210, 200), 0.55}, 290);
    auto wood = ridge(im, {183, 290, 26, 80, rgb(40, 40, 70)}, 290);
    pine_row(im, 184, wood, 40, 24, 40, rgb(30, 30, 60));
    castle(im, 446, 262, 2, rgb(45, 40, 75), rgb(255, 220, 120));
    // Blends from 55 up to nearly 80 percent tint, more than the default, to keep the menu's band
    // dark. The castle is already painted, so its tip at row 196 appears again at row 383.
    water(im, 290, H, rgb(18, 22, 60), 0.55);
    // Dark pines close by frame the picture.
    for (int k = 0; k < 4; ++k) {
        // The tallest pine, 200 high, stands at the edge, and each one further in is 25 shorter,
        // the same on both sides.
        pine(im, 20 + k * 26, 480, 200 - k * 25, rgb(14, 18, 34));
        pine(im, 620 - k * 26, 480, 200 - k * 25, rgb(14, 18, 34));
    }
    Lettering title{8, rgb(255, 250, 215), rgb(240, 160, 50), rgb(40, 16, 30), 3, 4};
    // The title is added after the water, so it casts no reflection.
    Image words = lettering("TARNWEALD", title);
    blit(im, words, (W - words.w) / 2, 70);
    fill_rect(im, 170, 150, 300, 1, rgb(240, 200, 120));
    for (int x : {160, 480}) fill_ellipse(im, x, 150.5, 3, 3, rgb(255, 230, 150));
    return im;
}

}  // namespace

// Paints the picture afresh on each call. Any number outside 1 to 8 gives the dawn scene, not just
// 9.
Image clear_picture(int n) {
    switch (n) {
        case 1: return meadow_morning();
        case 2: return forest_river();
        case 3: return forest_dusk();
        case 4: return snowy_peaks();
        case 5: return frozen_lake_night();
        case 6: return glacier_sunset();
        case 7: return volcano();
        case 8: return castle_over_lava();
        default: return tarn_dawn();
    }
}

}  // namespace mm
