// Fireballs, explosions, warps and the nine items. Weapon n wears the colour of enemy kind n, so
// the player sees at a glance which enemy a weapon beats.
#include <cmath>

#include "tools/make_material/pictures.h"

namespace mm {

namespace {

constexpr double Pi = 3.14159265358979;

// Item colours by kind: the six weapons take their enemy's colour.
const Colour kind_colour[9] = {
    rgb(220, 50, 40),   // hammer: the crab
    rgb(150, 80, 210),  // sword: the spider
    rgb(70, 200, 70),   // axe: the slime
    rgb(240, 140, 40),  // spear: the goblin
    rgb(245, 205, 30),  // mace: the spike ball
    rgb(190, 230, 250), // lantern: the ghost
    rgb(200, 215, 230), // reflector
    rgb(245, 200, 50),  // key
    rgb(240, 80, 210),  // the seal charm
};

// Maps the 40 x 40 design grid onto a picture, shrunk about the centre for the icons.
struct Pen {
    // Borrowed, not owned: the picture must outlive the pen, and strokes go straight into it.
    Image& im;
    double s = 1.0;
    // The centre stays put and the rest moves towards it: at 0.72, x = 30 lands on 27.2.
    double X(double x) const { return 20 + (x - 20) * s; }
    double Y(double y) const { return 20 + (y - 20) * s; }
    // Width shrinks with the positions, so small icons keep the proportions of the large items.
    void stick(double x0, double y0, double x1, double y1, double w, Colour c) const {
        thick_line(im, X(x0), Y(y0), X(x1), Y(y1), w * s, c);
    }
    void ball(double x, double y, double r, const Tones& t) const { fill_ball(im, X(x), Y(y), r * s, r * s, t); }
    void disc(double x, double y, double rx, double ry, Colour c) const { fill_ellipse(im, X(x), Y(y), rx * s, ry * s, c); }
    // Takes its points by value because it scales them in place. They come as x, y pairs, so the
    // count must be even.
    void poly(std::vector<double> xy, Colour c) const {
        for (size_t i = 0; i < xy.size(); i += 2) xy[i] = X(xy[i]), xy[i + 1] = Y(xy[i + 1]);
        fill_polygon(im, xy, c);
    }
};

const Colour wood = rgb(140, 90, 45);

// Paints back to front, so later shapes cover earlier ones and the order of calls matters. The
// kind must be 0 to 8, as it indexes kind_colour. Callers add the outline themselves.
void draw_item(const Pen& p, int kind) {
    Tones t = tones(kind_colour[kind], 0.4, 0.4);
    switch (kind) {
        case 0:  // hammer
            p.stick(10, 32, 24, 16, 3.5, wood);
            p.poly({17, 13, 25, 5, 33, 13, 25, 21}, t.base);
            p.poly({17, 13, 25, 5, 27, 7, 19, 15}, t.light);
            p.poly({25, 21, 33, 13, 31, 11, 23, 19}, t.dark);
            break;
        case 1:  // sword
            // The blade goes down first, so that guard, grip and pommel cover its lower end.
            p.poly({15, 25, 30, 8, 33, 7, 32, 10, 17, 27}, rgb(225, 230, 240));
            p.stick(16, 25, 31, 9, 1, t.light);
            p.stick(10, 21, 20, 31, 3, rgb(230, 190, 60));
            p.stick(8, 33, 14, 27, 3.5, t.dark);
            p.ball(8, 33, 2.5, t);
            break;
        case 2:  // axe
            p.stick(10, 33, 25, 10, 3.5, wood);
            p.poly({22, 6, 33, 10, 34, 20, 26, 21, 23, 15}, t.base);
            p.poly({30, 9, 33, 10, 34, 20, 32, 20}, t.light);
            p.poly({23, 15, 26, 21, 22, 19}, t.dark);
            break;
        case 3:  // spear
            p.stick(7, 34, 27, 12, 2.5, wood);
            p.poly({24, 13, 28, 7, 34, 5, 32, 11, 27, 16}, t.base);
            p.poly({28, 7, 34, 5, 29, 10}, t.light);
            p.stick(22, 15, 26, 19, 2, t.dark);
            p.disc(21, 20, 2, 2, t.light);
            break;
        case 4:  // mace, a spike ball on a stick
            p.stick(9, 33, 21, 19, 3.5, wood);
            for (int i = 0; i < 8; ++i) {
                // Eight spikes, 45 degrees apart. Each is a triangle with its feet at radius 5 and
                // its tip at radius 10; the first points right, to (35, 15). The ball of radius
                // 6.5 is painted afterwards and hides the feet.
                double a = i * Pi / 4;
                p.poly({25 + 5 * std::cos(a - 0.5), 15 + 5 * std::sin(a - 0.5), 25 + 10 * std::cos(a),
                        15 + 10 * std::sin(a), 25 + 5 * std::cos(a + 0.5), 15 + 5 * std::sin(a + 0.5)},
                       rgb(230, 230, 215));
            }
            p.ball(25, 15, 6.5, t);
            break;
        case 5: {  // lantern, whose light drives ghosts out
            Tones gold = tones(rgb(220, 170, 50), 0.4, 0.35);
            p.stick(16, 7, 24, 7, 2, gold.base);
            p.stick(16, 7, 16, 11, 2, gold.base);
            p.stick(24, 7, 24, 11, 2, gold.base);
            p.poly({12, 12, 28, 12, 26, 15, 14, 15}, gold.base);
            p.poly({13, 15, 27, 15, 27, 30, 13, 30}, t.base);
            p.poly({15, 16, 18, 16, 18, 29, 15, 29}, shade(t.base, 0.6));
            p.disc(20, 22, 3.5, 5, rgb(255, 255, 230));
            p.poly({12, 30, 28, 30, 26, 34, 14, 34}, gold.dark);
            p.stick(20, 15, 20, 30, 1, gold.dark);
            break;
        }
        case 6:  // reflector, a round mirror shield
            p.ball(20, 20, 14, tones(rgb(150, 160, 180), 0.4, 0.4));
            p.disc(20, 20, 11, 11, t.base);
            p.poly({11, 17, 17, 11, 21, 11, 11, 21}, rgb(255, 255, 255));
            p.poly({13, 25, 25, 13, 27, 15, 15, 27}, shade(t.base, 0.55));
            p.disc(27, 27, 2, 2, t.dark);
            break;
        case 7:  // key
            p.ball(13, 13, 7, t);
            // Puts see-through pixels back over the ball, which turns it into a ring. This relies
            // on the item having a picture of its own, since on a shared one it would also wipe
            // out the background.
            p.disc(13, 13, 3, 3, Clear);
            p.stick(17, 17, 32, 32, 3.5, t.base);
            p.stick(17, 17, 32, 32, 1, t.light);
            p.stick(27, 27, 23, 31, 3, t.base);
            p.stick(31, 31, 28, 35, 3, t.base);
            break;
        case 8: {  // the seal charm, a star on a cord
            p.stick(20, 3, 12, 13, 1.5, rgb(200, 180, 120));
            p.stick(20, 3, 28, 13, 1.5, rgb(200, 180, 120));
            std::vector<double> star;
            for (int i = 0; i < 10; ++i) {
                // Ten corners, 36 degrees apart, alternate between radius 14 and 6 to make five
                // points. Since y grows downwards, -Pi / 2 is straight up and the first corner is
                // (20, 8), where the highlight below also starts.
                double a = -Pi / 2 + i * Pi / 5, r = i % 2 ? 6.0 : 14.0;
                star.push_back(20 + r * std::cos(a)), star.push_back(22 + r * std::sin(a));
            }
            p.poly(star, t.base);
            p.poly({20, 8, 23, 18, 20, 22, 17, 18}, t.light);
            p.ball(20, 22, 4, tones(rgb(255, 240, 120), 0.5, 0.3));
            break;
        }
    }
}

// Colours each pixel by its angle and distance from the centre. Only the phase differs between
// frames of one animation, so the disc keeps its size while the arms turn.
Image warp_frame(double phase, Colour deep, Colour mid, Colour bright) {
    Image im(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Measured from the middle of the pixel, so the disc is symmetrical in a cell of even
            // size.
            double dx = x + 0.5 - 20, dy = y + 0.5 - 20;
            double d = std::hypot(dx, dy);
            // Leaves a margin of two pixels, where the outline can go.
            if (d > 18) continue;
            double a = std::atan2(dy, dx);
            // The 3 gives three arms and the distance term bends them into spirals. Raising the
            // phase by p turns the pattern by p / 3, so Pi turns it 60 degrees.
            double swirl = std::sin(3 * a + d * 0.45 - phase);
            Colour c = swirl > 0.45 ? bright : swirl > -0.2 ? mid : deep;
            // The white core and the dark rim replace the swirl colour, so these two tests must
            // come after it.
            if (d < 4) c = rgb(255, 255, 255);
            if (d > 16) c = shade(deep, -0.3);
            im.set(x, y, c);
        }
    outline(im, shade(deep, -0.6));
    return im;
}

}  // namespace

Image fireball_sheet() {
    std::vector<Image> cells;
    for (int frame = 0; frame < 4; ++frame) {
        Image im(25, 25);
        const double c = 12.5;
        for (int k = 0; k < 3; ++k) {
            // Three flames 120 degrees apart, turned 90 degrees a frame. As 90 is not a multiple
            // of 120, the four frames all differ, and after the last one the cycle closes.
            double a = frame * Pi / 2 + k * 2 * Pi / 3;
            // The tip leans 0.35 radians ahead of the middle of its base, so the flames seem to
            // trail round. At radius 12 it just stays inside the cell's 12.5.
            fill_polygon(im,
                         {c + 6 * std::cos(a - 0.7), c + 6 * std::sin(a - 0.7), c + 12 * std::cos(a + 0.35),
                          c + 12 * std::sin(a + 0.35), c + 6 * std::cos(a + 0.7), c + 6 * std::sin(a + 0.7)},
                         rgb(235, 90, 20));
        }
        fill_ellipse(im, c, c, 7.5, 7.5, rgb(245, 130, 25));
        // The inner discs shift up and to the left, which puts the hottest spot off centre, like a
        // highlight.
        fill_ellipse(im, c - 0.5, c - 0.5, 5, 5, rgb(255, 200, 50));
        fill_ellipse(im, c - 1.5, c - 1.5, 2.5, 2.5, rgb(255, 255, 210));
        outline(im, rgb(150, 30, 10));
        cells.push_back(im);
    }
    return join_cells(cells, 4);
}

Image explosion_sheet() {
    std::vector<Image> cells;
    for (int frame = 0; frame < 8; ++frame) {
        Image im(48, 48);
        // Grows from 9 in the first frame to 24.4 in the last.
        const double radius = 9 + frame * 2.2;
        // Thinner and darker as it dies away: late frames keep fewer pixels.
        const double keep = frame < 4 ? 1.0 : 1.0 - (frame - 3) * 0.19;
        // A fixed seed for each frame makes the sparks land in the same places on every run.
        Random rng(1000 + frame);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                double dx = x + 0.5 - 24, dy = y + 0.5 - 24;
                double d = std::hypot(dx, dy);
                double a = std::atan2(dy, dx);
                // The two waves make the rim ragged, between 0.64 and 1.0 of the radius, and the
                // frame number shifts them so that the shape changes as it grows.
                double edge = radius * (0.82 + 0.18 * std::sin(5 * a + frame) * std::cos(3 * a - frame * 0.7));
                if (d > edge) continue;
                double t = d / edge;
                // Hot core early on; smoke at the rim once the blast has spread.
                double heat = (1 - t) * (1.2 - frame * 0.14);
                // Heat at the very centre starts at 1.2 and is down to 0.22 in the last frame, so
                // white, yellow and orange drop out one after another.
                Colour c = heat > 0.75   ? rgb(255, 255, 220)
                           : heat > 0.5  ? rgb(255, 220, 70)
                           : heat > 0.3  ? rgb(250, 140, 30)
                           : heat > 0.12 ? rgb(210, 60, 25)
                                         : rgb(110, 90, 90);
                // In the last two frames the cooler pixels, dark red ones included, turn to grey
                // smoke that lightens with the frame.
                if (frame >= 6 && heat < 0.2) c = rgb(90 + frame * 5, 84 + frame * 5, 84 + frame * 5);
                const double bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
                // Ordered dithering: a pixel goes when its threshold exceeds keep. The first four
                // frames lose nothing, frame 4 keeps 13 pixels in every 16, and frame 7, with keep
                // 0.24, only 4.
                if ((bayer[y % 4][x % 4] + 0.5) / 16 > keep) continue;
                im.set(x, y, c);
            }
        // Sparks fly out ahead of the blast.
        for (int k = 0; k < 6 + frame; ++k) {
            // The distance starts at least one pixel beyond the blast radius, so sparks stay clear
            // of the ragged rim.
            double a = rng.range(0, 2 * Pi), d = radius + rng.range(1, 6);
            int x = static_cast<int>(24 + d * std::cos(a)), y = static_cast<int>(24 + d * std::sin(a));
            // The last two frames show smoke alone.
            if (frame < 6) im.set(x, y, rgb(255, 230, 120));
        }
        cells.push_back(im);
    }
    return join_cells(cells, 8);
}

Image warp_sheet() {
    // Phases Pi apart flip the sign of the swirl, so bright arms and deep gaps trade places and
    // two frames are enough to suggest turning.
    return join_cells({warp_frame(0, rgb(30, 60, 170), rgb(60, 150, 230), rgb(170, 240, 255)),
                       warp_frame(Pi, rgb(30, 60, 170), rgb(60, 150, 230), rgb(170, 240, 255))},
                      2);
}

// A single still, halfway between the two phases of the ordinary warp and in warm colours.
Image revealed_warp_picture() { return warp_frame(Pi / 2, rgb(150, 40, 120), rgb(240, 120, 60), rgb(255, 230, 120)); }

Image item_sheet() {
    std::vector<Image> cells;
    for (int kind = 0; kind < 9; ++kind) {
        Image im(40, 40);
        // A ring of sparkles in the item's colour marks it on any floor.
        Colour glint = shade(kind_colour[kind], 0.5);
        for (int i = 0; i < 16; ++i) {
            // Sixteen dots, 22.5 degrees apart; the extra 0.2 radians for each kind keeps the
            // rings from lining up between cells.
            double a = i * Pi / 8 + kind * 0.2;
            im.set(static_cast<int>(20 + 18 * std::cos(a)), static_cast<int>(20 + 18 * std::sin(a)), glint);
        }
        // Drawn on a picture of its own, so that the outline follows the item and not the
        // sparkles.
        Image item(40, 40);
        draw_item(Pen{item, 0.95}, kind);
        outline(item, Ink);
        blit(im, item, 0, 0);
        cells.push_back(im);
    }
    return join_cells(cells, 9);
}

Image icon_sheet() {
    std::vector<Image> cells;
    for (int kind = 0; kind < 9; ++kind) {
        // A round badge rimmed in the item's colour; round, so the key badge over an enemy
        // hides little of it.
        Image im(40, 40);
        // The smaller disc painted next covers all but a ring two pixels wide, which becomes the
        // rim.
        fill_ellipse(im, 20, 20, 18.5, 18.5, shade(kind_colour[kind], -0.45));
        fill_ellipse(im, 20, 20, 16.5, 16.5, rgb(28, 30, 52));
        fill_ellipse(im, 20, 20, 16.5, 16.5, rgb(28, 30, 52));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                double d = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
                // Repaints the upper left part of the rim in the full colour, so the badge looks
                // lit from that side. The limit 36 lies just short of the diagonal through the
                // centre.
                if (d > 16.5 && d <= 18.5 && x + y < 36) im.set(x, y, kind_colour[kind]);
            }
        Image item(40, 40);
        // At 0.72 even the spear's tip, about 20.5 from the centre on the grid, comes in to 14.8
        // and stays inside the badge's face of 16.5.
        draw_item(Pen{item, 0.72}, kind);
        outline(item, Ink);
        blit(im, item, 0, 0);
        // The item was outlined before it was laid on, so this second pass is for the badge's own
        // edge.
        outline(im, Ink);
        cells.push_back(im);
    }
    return join_cells(cells, 9);
}

}  // namespace mm
