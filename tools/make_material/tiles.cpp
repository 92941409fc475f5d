// The map's floor cells and the moving background seen through the gaps, per area: 1 forest,
// 2 ice, 3 fire. Every texture repeats with the cell (or the 80-pixel tile), so cells of the same
// kind join without a seam.
#include <cmath>

#include "tools/make_material/pictures.h"

namespace mm {

namespace {

constexpr int Cell = 40;
constexpr double Pi = 3.14159265358979;

// Three-band pick by a noise value, for a textured but flat-shaded surface.
Colour banded(double n, const Tones& t) { return n > 0.62 ? t.light : n < 0.36 ? t.dark : t.base; }

// Mixes two layers of noise and picks one of three flat tones from the sum. The weights 0.65 and
// 0.35 add up to 1, which keeps the sum in the range of a single layer. The width is passed as the
// only period, so the image should be square; the callers' lattices of 10 and 20 divide 40 evenly,
// as do their halves.
void noisy_fill(Image& im, uint32_t seed, const Tones& t, int lattice) {
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            double n = 0.65 * tiled_noise(seed, x, y, im.w, lattice) + 0.35 * tiled_noise(seed + 7, x, y, im.w, lattice / 2);
            im.set(x, y, banded(n, t));
        }
}

// Running-bond bricks four rows to the cell; the pattern repeats every cell both ways.
void bricks(Image& im, const Tones& brick, Colour mortar, int rows) {
    // rows has to divide 40, or a strip of bare mortar is left at the bottom, and has to be even,
    // or two rows with the same shift meet where cells are stacked. The callers pass 4, for rows
    // 10 pixels high.
    const int bh = Cell / rows;
    fill_rect(im, 0, 0, Cell, Cell, mortar);
    for (int r = 0; r < rows; ++r) {
        int shift = r % 2 ? 10 : 0;
        for (int k = -1; k < 2; ++k) {
            int x0 = k * 20 + shift + 1, y0 = r * bh + 1;
            for (int y = y0; y < y0 + bh - 2; ++y)
                for (int x = x0; x < x0 + 18; ++x) {
                    // Bricks of the shifted rows cross the cell's side and come back in on the
                    // other. In C++ the remainder of a negative number is negative, hence the
                    // added Cell: x = -9 becomes 31, and x = 48 becomes 8.
                    int wx = ((x % Cell) + Cell) % Cell;
                    Colour c = brick.base;
                    if (y == y0) c = brick.light;
                    if (y == y0 + bh - 3 || x == x0 + 17) c = brick.dark;
                    im.set(wx, y, c);
                }
        }
    }
}

// The up arrow on a plate; the other three are this one turned.
Image arrow_up(Colour face, Colour edge) {
    Image a(Cell, Cell);
    fill_polygon(a, {20, 6, 33, 19, 25, 19, 25, 33, 15, 33, 15, 19, 7, 19}, face);
    fill_polygon(a, {20, 9, 29, 18, 22, 18, 22, 31, 18, 31, 18, 18, 11, 18}, shade(face, 0.4));
    outline(a, edge);
    return a;
}

// The pictures that one area's sheet is put together from, each one cell in size. The three makers
// finish floor first and start plate and pillar from it, so the ground around a plate or a tree
// matches the plain cell next to it.
struct Area {
    Image floor;
    Image plate;  // under the arrows
    Colour arrow, arrow_edge;
    Image wall_a, wall_b, pillar;
};

Image base_floor(const Area& area) { return area.floor; }

Area forest() {
    Area a;
    a.floor = Image(Cell, Cell);
    noisy_fill(a.floor, 11, tones(rgb(80, 150, 60), 0.18, 0.22), 10);
    // One generator serves both the grass tufts and the moss on wall_a further down, so a draw
    // added or dropped here moves the moss as well.
    Random rng(12);
    for (int i = 0; i < 7; ++i) {
        int x = 3 + rng.below(33), y = 4 + rng.below(32);
        a.floor.set(x, y, rgb(50, 110, 40));
        a.floor.set(x - 1, y - 1, rgb(50, 110, 40));
        a.floor.set(x + 1, y - 1, rgb(50, 110, 40));
    }
    a.floor.set(9, 30, rgb(250, 240, 120));
    a.floor.set(30, 11, rgb(250, 250, 250));
    a.floor.set(31, 12, rgb(250, 250, 250));

    a.plate = a.floor;
    Tones plank = tones(rgb(170, 120, 70), 0.25, 0.35);
    fill_rect(a.plate, 3, 3, 34, 34, plank.base);
    for (int y = 3; y < 37; y += 7) fill_rect(a.plate, 3, y, 34, 1, plank.dark);
    frame_rect(a.plate, 3, 3, 34, 34, shade(plank.base, -0.55));
    for (int x : {5, 34}) for (int y : {5, 34}) a.plate.set(x, y, rgb(210, 210, 200));
    a.arrow = rgb(255, 235, 90);
    a.arrow_edge = rgb(90, 50, 20);

    // Hedge: leafy clumps packed to the cell's edges.
    a.wall_b = Image(Cell, Cell, rgb(30, 80, 35));
    Tones leaf = tones(rgb(45, 120, 50), 0.3, 0.3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) fill_ball(a.wall_b, 7 + i * 13 + (j % 2) * 3, 7 + j * 13, 7.5, 7, leaf);
    bevel(a.wall_b, 1, rgb(90, 170, 80), rgb(20, 50, 25));

    // Mossy stone wall: the stages' usual wall, grey so it stands clear of the grass.
    a.wall_a = Image(Cell, Cell);
    bricks(a.wall_a, tones(rgb(150, 148, 135), 0.25, 0.3), rgb(70, 70, 60), 4);
    for (int i = 0; i < 14; ++i) {
        int x = rng.below(Cell), y = rng.below(12);
        fill_rect(a.wall_a, x, y, 3, 2, rgb(80, 140, 60));
    }

    // A tree seen from above, its shadow on the grass.
    a.pillar = a.floor;
    fill_ellipse(a.pillar, 23, 24, 16, 14, rgb(45, 95, 40));
    fill_ball(a.pillar, 20, 19, 16, 15, tones(rgb(40, 130, 50), 0.35, 0.35));
    fill_ball(a.pillar, 15, 14, 6, 5, tones(rgb(70, 165, 70), 0.3, 0.3));
    fill_ball(a.pillar, 26, 22, 6, 5, tones(rgb(50, 140, 55), 0.3, 0.3));
    return a;
}

Area ice() {
    Area a;
    a.floor = Image(Cell, Cell);
    noisy_fill(a.floor, 21, tones(rgb(205, 228, 242), 0.25, 0.05), 20);
    line(a.floor, 4, 30, 14, 24, rgb(165, 195, 225));
    line(a.floor, 14, 24, 17, 27, rgb(165, 195, 225));
    line(a.floor, 24, 6, 33, 12, rgb(165, 195, 225));
    for (int k = 0; k < 3; ++k) a.floor.set(8 + k * 11, 9 + k * 10, rgb(255, 255, 255));

    a.plate = a.floor;
    Tones steel = tones(rgb(60, 90, 140), 0.25, 0.35);
    fill_rect(a.plate, 3, 3, 34, 34, steel.base);
    fill_rect(a.plate, 3, 3, 34, 2, steel.light);
    fill_rect(a.plate, 3, 35, 34, 2, steel.dark);
    frame_rect(a.plate, 3, 3, 34, 34, shade(steel.base, -0.6));
    a.arrow = rgb(240, 255, 255);
    a.arrow_edge = rgb(20, 50, 110);

    // Ice bricks.
    a.wall_a = Image(Cell, Cell);
    bricks(a.wall_a, tones(rgb(120, 180, 230), 0.4, 0.3), rgb(50, 90, 150), 4);
    // One scratch for each brick of the top two rows: k = 0 and 2 land on the bricks at x = 1 and
    // 21, k = 1 and 3 on the shifted ones at 11 and 31.
    for (int k = 0; k < 4; ++k) line(a.wall_a, 3 + k * 10, 2 + (k % 2) * 10, 6 + k * 10, 5 + (k % 2) * 10, rgb(240, 250, 255));

    // Grey rock under snow.
    a.wall_b = Image(Cell, Cell);
    noisy_fill(a.wall_b, 23, tones(rgb(110, 115, 135), 0.25, 0.3), 10);
    for (int x = 0; x < Cell; ++x) {
        // Two whole waves fit in the 40 columns, so the snow line meets itself at the next cell.
        // The depth goes from 15 at x = 5 down to 9 at x = 15.
        int depth = 12 + static_cast<int>(3 * std::sin(x * 2 * Pi / Cell * 2));
        fill_rect(a.wall_b, x, 0, 1, depth, x % 9 == 0 ? rgb(220, 235, 250) : rgb(245, 250, 255));
        a.wall_b.set(x, depth, rgb(170, 190, 215));
    }
    bevel(a.wall_b, 1, rgb(250, 252, 255), rgb(60, 62, 80));

    // A crystal of ice standing on the floor.
    a.pillar = a.floor;
    fill_ellipse(a.pillar, 22, 33, 14, 5, rgb(150, 180, 210));
    fill_polygon(a.pillar, {20, 2, 28, 12, 26, 34, 14, 34, 12, 12}, rgb(140, 210, 245));
    fill_polygon(a.pillar, {20, 2, 20, 34, 14, 34, 12, 12}, rgb(200, 240, 255));
    fill_polygon(a.pillar, {9, 16, 13, 22, 12, 35, 6, 35, 5, 22}, rgb(110, 180, 230));
    fill_polygon(a.pillar, {31, 14, 35, 21, 34, 35, 28, 35, 27, 21}, rgb(110, 180, 230));
    line(a.pillar, 17, 8, 16, 28, rgb(255, 255, 255));
    return a;
}

Area fire() {
    Area a;
    // Castle flagstones, four to the cell.
    a.floor = Image(Cell, Cell, rgb(60, 40, 40));
    Tones slab = tones(rgb(120, 72, 62), 0.1, 0.12);
    // Each slab is drawn on its own 18-pixel image with its own noise seed, 31 to 34, so the grain
    // breaks at the joints. Slabs start at 1 and 21, which leaves two-pixel joints, also between
    // neighbouring cells.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            Image s(18, 18);
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 18; ++x)
                    s.set(x, y, banded(tiled_noise(31 + i + 2 * j, x, y, 18, 6), slab));
            fill_rect(s, 0, 0, 18, 1, slab.light);
            fill_rect(s, 0, 17, 18, 1, slab.dark);
            blit(a.floor, s, 1 + i * 20, 1 + j * 20);
        }
    line(a.floor, 5, 26, 12, 33, rgb(230, 110, 30));  // an ember-lit crack

    a.plate = a.floor;
    Tones iron = tones(rgb(80, 75, 80), 0.3, 0.35);
    fill_rect(a.plate, 3, 3, 34, 34, iron.base);
    for (int x = 5; x < 36; x += 4) fill_rect(a.plate, x, 5, 1, 30, iron.dark);
    frame_rect(a.plate, 3, 3, 34, 34, iron.light);
    a.arrow = rgb(255, 120, 30);
    a.arrow_edge = rgb(70, 15, 10);

    // Castle wall.
    a.wall_a = Image(Cell, Cell);
    bricks(a.wall_a, tones(rgb(95, 80, 95), 0.3, 0.35), rgb(40, 30, 40), 4);

    // Obsidian with lava in its cracks.
    a.wall_b = Image(Cell, Cell);
    noisy_fill(a.wall_b, 33, tones(rgb(50, 35, 60), 0.35, 0.3), 20);
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x) {
            double n = tiled_noise(34, x, y, Cell, 10);
            // The noise crosses 0.5 along winding curves; taking a narrow band around that value
            // draws them as cracks. A wider band than 0.025 gives thicker lava. With a seed of its
            // own, the pattern does not follow the stone's tones.
            if (std::abs(n - 0.5) < 0.025) a.wall_b.set(x, y, rgb(250, 110, 30));
        }
    bevel(a.wall_b, 1, rgb(110, 90, 130), rgb(25, 18, 30));

    // A brazier with its fire.
    a.pillar = a.floor;
    fill_ellipse(a.pillar, 21, 34, 13, 4, rgb(50, 30, 30));
    fill_rect(a.pillar, 12, 28, 3, 7, rgb(70, 65, 70));
    fill_rect(a.pillar, 25, 28, 3, 7, rgb(70, 65, 70));
    fill_ball(a.pillar, 20, 24, 12, 7, tones(rgb(110, 100, 110), 0.35, 0.4));
    fill_ellipse(a.pillar, 20, 20, 10, 3, rgb(60, 30, 25));
    // Three flames on one foot line, y = 21, painted from the widest and darkest to the narrowest
    // and palest; the order matters, as each covers the middle of the one before.
    fill_polygon(a.pillar, {11, 21, 14, 8, 18, 14, 20, 2, 23, 13, 27, 7, 29, 21}, rgb(240, 100, 20));
    fill_polygon(a.pillar, {14, 21, 17, 12, 20, 16, 21, 8, 24, 16, 26, 21}, rgb(255, 200, 50));
    fill_polygon(a.pillar, {17, 21, 20, 14, 23, 21}, rgb(255, 250, 200));
    return a;
}

// Any number other than 1 and 2 gives the fire area; background_sheet picks the same way.
Area area_look(int area) { return area == 1 ? forest() : area == 2 ? ice() : fire(); }

Image forest_background(int frame) {
    Image im(80, 80);
    Tones canopy = tones(rgb(25, 70, 35), 0.3, 0.4);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            // The canopy sways: the second frame samples the same leaves a little aside.
            double sx = x + frame * 2, sy = y + frame;
            // The noise repeats after 80 pixels, so a sample taken aside, up to x = 81 on the
            // second frame, still joins at the edges. The sum then picks the tone: 0.5 is base,
            // 0.4 dark, and 0.3 a gap between the leaves.
            double n = 0.6 * tiled_noise(41, sx, sy, 80, 16) + 0.4 * tiled_noise(42, sx, sy, 80, 8);
            im.set(x, y, n > 0.62 ? canopy.light : n > 0.45 ? canopy.base : n > 0.32 ? canopy.dark : rgb(14, 35, 20));
        }
    Random rng(43 + frame);
    for (int k = 0; k < 6; ++k) {
        int x = rng.below(80), y = rng.below(80);
        im.set(x, y, rgb(250, 250, 140));
        im.set((x + 1) % 80, y, rgb(200, 200, 90));
    }
    return im;
}

Image ice_background(int frame) {
    Image im(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            double n = tiled_noise(51, x, y, 80, 20) * 0.7 + tiled_noise(52, x, y, 80, 10) * 0.3;
            Colour c;
            if (n > 0.6) {
                c = n > 0.68 ? rgb(150, 185, 220) : rgb(105, 145, 195);  // drifting floes
            } else {
                // The wave is 40 pixels long across and 80 down, so whole waves fit the 80-pixel
                // tile. The second frame adds Pi, half a wave, which turns crests into troughs; n
                // * 6 bends the straight crests.
                double wave = std::sin((x + y * 0.5) * 2 * Pi / 40 + frame * Pi + n * 6);
                c = wave > 0.85 ? rgb(50, 90, 150) : n > 0.45 ? rgb(24, 48, 95) : rgb(16, 32, 72);
            }
            im.set(x, y, c);
        }
    Random rng(53 + frame);
    for (int k = 0; k < 8; ++k) im.set(rng.below(80), rng.below(80), rgb(255, 255, 255));
    return im;
}

Image fire_background(int frame) {
    Image im(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            double n = tiled_noise(61, x, y, 80, 20) * 0.65 + tiled_noise(62, x, y, 80, 10) * 0.35;
            double flow = tiled_noise(63, x, y + frame * 4, 80, 10);
            double vein = std::abs(n - 0.5);
            // Dark crust, cracked by thin glowing veins that brighten on the second frame.
            Colour c = n > 0.55 ? rgb(40, 18, 18) : rgb(58, 20, 14);
            // The limits narrow from line to line and the last match wins: a vein of 0.02 is dull
            // red, 0.01 glowing, 0.003 the bright core.
            if (vein < 0.03) c = rgb(150, 35, 12);
            if (vein < 0.016) c = frame ? rgb(255, 150, 40) : rgb(230, 95, 20);
            if (vein < 0.005) c = frame ? rgb(255, 240, 160) : rgb(255, 200, 80);
            // Below 0.3 the distance from 0.5 is over 0.2, so these patches never touch a vein;
            // flow is sampled 4 pixels lower on the second frame, which moves them.
            if (n < 0.3 && flow > 0.72) c = rgb(90, 28, 14);
            im.set(x, y, c);
        }
    return im;
}

}  // namespace

Image background_sheet(int area) {
    std::vector<Image> frames;
    for (int frame = 0; frame < 2; ++frame)
        frames.push_back(area == 1 ? forest_background(frame) : area == 2 ? ice_background(frame) : fire_background(frame));
    return join_cells(frames, 2);
}

Image chip_sheet(int area) {
    Area a = area_look(area);
    Image up = a.plate;
    blit(up, arrow_up(a.arrow, a.arrow_edge), 0, 0);
    Image right = a.plate, down = a.plate, left = a.plate;
    Image arrow = arrow_up(a.arrow, a.arrow_edge);
    // Only the arrow is turned, not the plate, so planks and highlights keep their direction. One
    // quarter turn gives right, two down, three left.
    blit(right, turn_right(arrow), 0, 0);
    blit(down, turn_right(turn_right(arrow)), 0, 0);
    blit(left, turn_right(turn_right(turn_right(arrow))), 0, 0);
    return join_cells({base_floor(a), up, down, left, right, a.wall_a, a.wall_b, a.pillar}, 8);
}

}  // namespace mm
