// The player and the ten enemy kinds. Each kind has its own outline and colour: red crab, purple
// spider, green slime, orange goblin, yellow spike ball, pale ghost, hooded mage, the door, the
// seal gate and the cracked block.
#include <cmath>

#include "tools/make_material/pictures.h"

namespace mm {

namespace {

// Side of one picture cell in pixels. Most coordinates below are plain numbers laid out for 40,
// with y growing downwards, so changing this alone does not scale the drawings.
constexpr int Cell = 40;
constexpr double Pi = 3.14159265358979;

// There is no Right: figure_sheet() makes those cells by mirroring the Left ones.
enum Facing { Up, Down, Left };

enum class Build { Hero, Goblin, Mage };

// Filled by position in the sheet functions, so the order of the fields matters. A build ignores
// the colours it has no part for.
struct Figure {
    Build build;
    Colour skin, hair, body, trim, legs, boots, eye;
    Colour extra;  // the hero's cape, the mage's staff orb
};

// Paints the head from back to front around a centre at (20, 12), or (19, 12) from the side. bob
// moves it all down with the body, so the two stay joined.
void draw_head(Image& im, const Figure& f, Facing facing, int bob) {
    const double cx = facing == Left ? 19.0 : 20.0;
    const double cy = 12.0 + bob;
    if (f.build == Build::Mage) {
        Tones hood = tones(f.body, 0.3, 0.4);
        fill_ball(im, cx, cy, 9, 9, hood);
        // Polygons are lists of x, y pairs; this one has three corners.
        fill_polygon(im, {cx - 3, cy - 9, cx + 3, cy - 9, cx + 1, cy - 13}, hood.base);  // the hood's tip
        if (facing == Down) {
            // A dark hollow stands in for the face, and the eyes are set on it. This is why the
            // mage returns below without reaching the skin and face code.
            fill_ellipse(im, cx, cy + 2, 6, 5.5, shade(f.body, -0.75));
            fill_rect(im, 16, static_cast<int>(cy) + 1, 2, 2, f.eye);
            fill_rect(im, 22, static_cast<int>(cy) + 1, 2, 2, f.eye);
        } else if (facing == Left) {
            fill_ellipse(im, cx - 5, cy + 2, 4, 5, shade(f.body, -0.75));
            fill_rect(im, 13, static_cast<int>(cy) + 1, 2, 2, f.eye);
        } else {
            fill_rect(im, 19, static_cast<int>(cy) - 6, 2, 13, hood.dark);  // the seam down the back
        }
        return;
    }
    Tones skin = tones(f.skin, 0.3, 0.3);
    if (f.build == Build::Goblin) {
        // Pointed ears and two small horns.
        if (facing != Left) {
            fill_polygon(im, {cx - 7, cy - 2, cx - 15, cy - 6, cx - 7, cy + 3}, skin.dark);
            fill_polygon(im, {cx + 7, cy - 2, cx + 15, cy - 6, cx + 7, cy + 3}, skin.dark);
        } else {
            fill_polygon(im, {cx + 3, cy - 2, cx + 12, cy - 7, cx + 4, cy + 3}, skin.dark);
        }
        fill_polygon(im, {cx - 6, cy - 5, cx - 8, cy - 12, cx - 3, cy - 7}, rgb(236, 226, 200));
        fill_polygon(im, {cx + 6, cy - 5, cx + 8, cy - 12, cx + 3, cy - 7}, rgb(236, 226, 200));
    }
    // Painted after the ears and horns so that it covers their inner ends and only the tips stand
    // out.
    fill_ball(im, cx, cy, 8.5, 8, skin);
    const int y = static_cast<int>(cy);
    if (f.build == Build::Hero) {
        Tones hair = tones(f.hair, 0.3, 0.35);
        // Slightly larger than the head ball, 9 by 8.5 against 8.5 by 8, so the hair hides it
        // fully. The face code below has no case for Up.
        if (facing == Up) {
            fill_ball(im, cx, cy - 0.5, 9, 8.5, hair);
        } else if (facing == Down) {
            fill_ellipse(im, cx, cy - 4, 9, 5.5, hair.base);
            fill_rect(im, 11, y - 4, 3, 8, hair.base);
            fill_rect(im, 26, y - 4, 3, 8, hair.base);
            fill_rect(im, 15, y - 1, 3, 1, hair.base);  // the fringe
            fill_rect(im, 21, y - 1, 4, 1, hair.base);
            fill_rect(im, 14, y - 7, 5, 1, hair.light);
        } else {
            fill_ellipse(im, cx + 1, cy - 4, 9, 5.5, hair.base);
            // The figure looks to the left, so the hair hangs at the right, over the back of the
            // head.
            fill_rect(im, 20, y - 4, 9, 9, hair.base);
            fill_rect(im, 13, y - 7, 5, 1, hair.light);
        }
    }
    const Colour white = rgb(250, 250, 250);
    if (facing == Down) {
        // Each eye is 2 by 3 pixels; the white glint goes on its top left pixel and so has to be
        // set after it.
        fill_rect(im, 15, y + 1, 2, 3, f.eye);
        fill_rect(im, 23, y + 1, 2, 3, f.eye);
        im.set(15, y + 1, white);
        im.set(23, y + 1, white);
        if (f.build == Build::Goblin) {
            fill_rect(im, 14, y - 1, 4, 1, skin.dark);  // a scowl
            fill_rect(im, 22, y - 1, 4, 1, skin.dark);
            fill_rect(im, 17, y + 5, 6, 1, shade(f.skin, -0.6));
            // Two white teeth on the row just below the mouth line.
            im.set(18, y + 6, white);
            im.set(21, y + 6, white);
        } else {
            fill_rect(im, 19, y + 5, 2, 1, shade(f.skin, -0.3));
        }
    } else if (facing == Left) {
        fill_rect(im, 13, y + 1, 2, 3, f.eye);
        im.set(13, y + 1, white);
        // The head's left edge is at 19 - 8.5 = 10.5 and curves inwards from there, so a pixel at
        // 10 juts out of the outline.
        im.set(10, y + 3, skin.base);  // the nose
        if (f.build == Build::Goblin) fill_rect(im, 12, y - 1, 4, 1, skin.dark);
    }
}

// Paints from back to front, each part covering the ends of those before it. Frame 1 lowers the
// upper body by one pixel while the boots keep to the ground, which gives the walk its bounce.
void draw_figure(Image& im, const Figure& f, Facing facing, int frame) {
    const int bob = frame == 1 ? 1 : 0;
    Tones body = tones(f.body, 0.3, 0.35);
    Tones legs = tones(f.legs, 0.25, 0.3);
    const bool robe = f.build == Build::Mage;
    // Row of the shoulders; body and arms are placed from it, so the goblin sits one pixel lower.
    const int top = f.build == Build::Goblin ? 20 : 19;

    // Cape, staff and whatever hangs behind the body.
    if (f.build == Build::Hero && facing == Left) {
        // The points are written as 19.0 + bob because a braced list of doubles does not accept a
        // sum of int variables.
        fill_polygon(im, {24, 19.0 + bob, 28, 19.0 + bob, 31, 31.0 + bob, 25, 32.0 + bob}, shade(f.extra, -0.15));
    }
    if (robe) {
        // The staff stays in the same hand: at the right seen from the front, at the left seen
        // from behind, and ahead of the figure from the side.
        int staff_x = facing == Down ? 31 : facing == Left ? 9 : 8;
        fill_rect(im, staff_x, 8 + bob, 2, 29, rgb(120, 80, 40));
        fill_ball(im, staff_x + 1, 7 + bob, 3.5, 3.5, tones(f.extra, 0.45, 0.3));
    }

    // Legs, striding in turn.
    if (!robe) {
        if (facing == Left) {
            // Frame 0 has the legs 8 pixels apart, at 13 and 21; frame 1 draws them together to 16
            // and 18, where the lighter near leg overlaps the far one.
            int front = frame == 0 ? 13 : 16, back = frame == 0 ? 21 : 18;
            fill_rect(im, back, 29, 4, 6, legs.dark);
            fill_rect(im, back - 1, 35, 5, 2, f.boots);
            fill_rect(im, front, 29, 4, 6, legs.base);
            fill_rect(im, front - 1, 35, 5, 2, shade(f.boots, 0.15));
        } else {
            // One leg is 7 long and the other 5, swapped between frames. In frame 0 the left boot
            // starts at row 36 and the right one at 34, so one foot looks lifted.
            int left_len = frame == 0 ? 7 : 5, right_len = frame == 0 ? 5 : 7;
            fill_rect(im, 14, 29, 5, left_len, legs.base);
            fill_rect(im, 14, 29 + left_len, 5, 2, f.boots);
            fill_rect(im, 21, 29, 5, right_len, legs.dark);
            fill_rect(im, 21, 29 + right_len, 5, 2, f.boots);
        }
    } else {
        // The robe reaches the ground; the feet peep out in turn.
        int lx = facing == Left ? (frame == 0 ? 12 : 16) : (frame == 0 ? 14 : 21);
        // Painted before the robe, whose hem comes down to 35, so that the robe covers the upper
        // part of the foot.
        fill_rect(im, lx, 34 + (frame == 0 ? 1 : 0), 5, 2, f.boots);
    }

    // Body.
    const int bx = facing == Left ? 14 : 12, bw = facing == Left ? 12 : 16;
    if (robe) {
        double l = facing == Left ? 13 : 11, r = facing == Left ? 27 : 29;
        // A trapezium that widens to the hem: from the front it runs from 13..27 at the shoulders
        // to 11..29 at the bottom. Adding 0.0 turns the int sums into doubles for the braced list.
        fill_polygon(im, {bx + 1.0, top + 0.0 + bob, bx + bw - 1.0, top + 0.0 + bob, r, 35.0, l, 35.0}, body.base);
        // The height takes off top and bob again, so the strip ends at row 34 in both frames while
        // its upper end moves.
        fill_rect(im, bx + 2, top + bob, 2, 34 - top - bob, body.light);
        fill_rect(im, static_cast<int>(r) - 3, top + 4 + bob, 2, 30 - top - bob, body.dark);
        fill_rect(im, facing == Left ? 14 : 12, 33, facing == Left ? 13 : 17, 2, f.trim);
    } else {
        // The height is fixed here, so the body ends at 30 + bob. The legs start at 29, and no gap
        // opens at the hips in either frame.
        fill_rect(im, bx, top + bob, bw, 30 - top, body.base);
        fill_rect(im, bx, top + bob, bw, 2, body.light);
        fill_rect(im, bx + bw - 2, top + 2 + bob, 2, 28 - top, body.dark);
        fill_rect(im, bx, 26 + bob, bw, 2, f.trim);  // belt
        // The buckle is left out from behind.
        if (facing != Up) fill_rect(im, facing == Left ? bx + 2 : 19, 26 + bob, 2, 2, rgb(250, 210, 80));
    }
    if (f.build == Build::Hero && facing == Up) {
        // Seen from behind the cape covers the back.
        fill_polygon(im, {12, 19.0 + bob, 28, 19.0 + bob, 30, 33.0 + bob, 10, 33.0 + bob}, f.extra);
        // Two darker folds and a lighter collar; they must follow the cape, which would hide them.
        fill_rect(im, 15, 22 + bob, 1, 10, shade(f.extra, -0.3));
        fill_rect(im, 24, 22 + bob, 1, 10, shade(f.extra, -0.3));
        fill_rect(im, 12, 19 + bob, 16, 2, shade(f.extra, 0.25));
    }
    if (f.build == Build::Hero && facing == Down) {
        fill_rect(im, 15, 19 + bob, 10, 2, f.extra);  // scarf
    }

    // Arms, swinging against the legs.
    const int swing = frame == 0 ? 1 : -1;
    // The goblin's arms are bare, so they take its skin colour instead of the body's.
    Colour sleeve = robe ? body.base : f.build == Build::Goblin ? tones(f.skin).base : body.base;
    Colour hand = robe ? shade(f.body, -0.5) : f.skin;
    if (facing == Left) {
        int ax = frame == 0 ? 15 : 19;
        fill_rect(im, ax, top + 2 + bob, 3, 7, sleeve);
        fill_rect(im, ax - (frame == 0 ? 1 : 0), top + 9 + bob, 3, 2, hand);
    } else {
        fill_rect(im, 9, top + 1 + bob, 3, 7 + swing, sleeve);
        // Starts where the sleeve ends: top + 1 + bob plus 7 + swing gives the same row.
        fill_rect(im, 9, top + 8 + bob + swing, 3, 2, hand);
        fill_rect(im, 28, top + 1 + bob, 3, 7 - swing, sleeve);
        fill_rect(im, 28, top + 8 + bob - swing, 3, 2, hand);
    }
    if (f.build == Build::Hero && facing != Up) {
        // The sword at the hip.
        int sx = facing == Left ? 24 : 30;
        // The guard below is one pixel wider than the blade on each side.
        fill_rect(im, sx, 24 + bob, 2, 9, rgb(200, 210, 225));
        fill_rect(im, sx - 1, 23 + bob, 4, 1, rgb(230, 190, 60));
    }
    // Comes last so that the chin covers the collar and the scarf's upper edge where they meet.
    draw_head(im, f, facing, bob);
}

// Eight cells, four to a row: up and down with two frames each, then left and right. Readers of
// the sheet depend on this order, which follows from the loop and the two mirrored cells.
Image figure_sheet(const Figure& f) {
    std::vector<Image> cells;
    for (Facing facing : {Up, Down, Left}) {
        for (int frame = 0; frame < 2; ++frame) {
            Image im(Cell, Cell);
            draw_figure(im, f, facing, frame);
            outline(im, Ink);
            cells.push_back(im);
        }
    }
    // cells[4] and cells[5] are the Left frames. They are mirrored after the ink was added, so the
    // ring needs no second pass.
    cells.push_back(mirror_x(cells[4]));
    cells.push_back(mirror_x(cells[5]));
    return join_cells(cells, 4);
}

// Takes the picture by value, so the ink goes on a copy and the caller's picture stays as it was.
Image finished(Image im) {
    outline(im, Ink);
    return im;
}

// A row of n animation cells, cell k painted by draw(im, k) and ringed with ink.
template <typename Draw>
Image outlined_frames(int n, Draw draw) {
    std::vector<Image> cells;
    for (int frame = 0; frame < n; ++frame) {
        Image im(Cell, Cell);
        draw(im, frame);
        cells.push_back(finished(im));
    }
    return join_cells(cells, n);
}

// The pupil fills the lower right corner of the white square. At size 5 it starts 2 pixels in and
// is 3 wide, ending flush with the edge; size 4 gives 2 and 2.
void eye(Image& im, int x, int y, int size, Colour pupil) {
    fill_rect(im, x, y, size, size, rgb(250, 250, 245));
    fill_rect(im, x + size / 2, y + size / 2, (size + 1) / 2, (size + 1) / 2, pupil);
}

}  // namespace

Image player_sheet() {
    // After the build come skin, hair, body, trim, legs, boots and eye; the red at the end is the
    // cape and scarf.
    return figure_sheet({Build::Hero, rgb(250, 206, 160), rgb(130, 80, 40), rgb(50, 110, 230), rgb(90, 60, 40),
                         rgb(70, 70, 110), rgb(100, 60, 30), rgb(30, 40, 90), rgb(210, 40, 40)});
}

Image goblin_sheet() {
    // The two blacks are the hair and extra colours, which the goblin build does not paint.
    return figure_sheet({Build::Goblin, rgb(240, 140, 40), rgb(0, 0, 0), rgb(120, 80, 50), rgb(70, 45, 25),
                         rgb(220, 120, 35), rgb(90, 60, 35), rgb(200, 20, 20), rgb(0, 0, 0)});
}

Image mage_sheet() {
    // The blacks are skin, hair and legs, which the hood and robe replace. The last colour is the
    // orb on the staff.
    return figure_sheet({Build::Mage, rgb(0, 0, 0), rgb(0, 0, 0), rgb(40, 130, 140), rgb(230, 200, 80),
                         rgb(0, 0, 0), rgb(60, 50, 70), rgb(255, 230, 60), rgb(255, 90, 30)});
}

Image crab_picture() {
    Image im(Cell, Cell);
    Tones shell = tones(rgb(220, 50, 40), 0.35, 0.35);
    // Three legs a side, then the claws on their arms, then the shell over them.
    for (int i = 0; i < 3; ++i) {
        // The legs fan out downwards: the first drops 3 pixels on its way out, from 24 to 27, and
        // the third 5, from 30 to 35.
        thick_line(im, 12, 24.0 + 3 * i, 4, 27.0 + 4 * i, 2, shell.dark);
        thick_line(im, 28, 24.0 + 3 * i, 36, 27.0 + 4 * i, 2, shell.dark);
    }
    thick_line(im, 12, 21, 7, 15, 3, shell.base);
    thick_line(im, 28, 21, 33, 15, 3, shell.base);
    for (int side : {-1, 1}) {
        double cx = 20 + side * 13.5;
        fill_ball(im, cx, 11, 5.5, 5, shell);
        // Painting with Clear cuts a wedge out of the claw. It has to follow the claw and come
        // before finished(), so that the ink is laid with the gap already there.
        fill_polygon(im, {cx - 1, 11, cx + 1, 11, cx + side * 1.5, 4}, Clear);  // the pincer's gap
    }
    fill_ball(im, 20, 24, 13, 9, shell);
    fill_rect(im, 13, 21, 2, 1, shell.light);
    line(im, 16, 29, 24, 29, shade(shell.base, -0.55));  // mouth
    for (int side : {-1, 1}) {
        // The side < 0 terms shift the left parts by a pixel, as the rectangles are placed by
        // their left edge: the stalks start at 15 and 24.
        fill_rect(im, 20 + side * 4 - (side < 0 ? 1 : 0), 11, 2, 5, shell.base);
        fill_ellipse(im, 20 + side * 4.0 + (side < 0 ? 0 : 1), 10, 2.5, 2.5, rgb(250, 250, 240));
        fill_rect(im, 20 + side * 4, 10, 1, 2, Ink);
    }
    return finished(im);
}

Image spider_sheet() {
    Tones purple = tones(rgb(140, 70, 200), 0.35, 0.4);
    return outlined_frames(2, [&](Image& im, int frame) {
        for (int i = 0; i < 4; ++i) {
            // Neighbouring legs move opposite ways, and each one swaps its direction in the other
            // frame.
            double wiggle = ((i + frame) % 2 ? 2.0 : -2.0);
            double y0 = 15 + 3.5 * i;
            for (int side : {-1, 1}) {
                // The knee moves by wiggle and the foot against it. For the first leg in frame 0,
                // wiggle is -2, so the knee goes to row 7 and the foot to row 20.
                double kx = 20 + side * 12, ky = y0 - 6 + i * 2 + wiggle;
                double fx = 20 + side * 18, fy = y0 + 3 + i * 2 - wiggle;
                thick_line(im, 20 + side * 5, y0, kx, ky, 2, purple.dark);
                thick_line(im, kx, ky, fx, fy, 2, purple.dark);
            }
        }
        // Covers the inner ends of the legs, which start 5 pixels either side of the middle.
        fill_ball(im, 20, 25, 9, 10, purple);
        // A yellow mark on the back.
        fill_polygon(im, {17, 21, 23, 21, 20, 25}, rgb(250, 220, 60));
        fill_polygon(im, {17, 30, 23, 30, 20, 26}, rgb(250, 220, 60));
        fill_ball(im, 20, 13, 6, 5, tones(rgb(100, 45, 150)));
        // The two inner eyes sit a row higher than the outer ones, so the four form an arc.
        for (int x : {16, 18, 21, 23}) fill_rect(im, x, x == 18 || x == 21 ? 11 : 12, 2, 2, rgb(255, 40, 40));
        fill_rect(im, 18, 17, 1, 2, rgb(240, 240, 230));
        fill_rect(im, 21, 17, 1, 2, rgb(240, 240, 230));
    });
}

Image slime_sheet() {
    Tones green = tones(rgb(70, 200, 70), 0.4, 0.4);
    return outlined_frames(2, [&](Image& im, int frame) {
        // The slime squashes from 14 by 14 to 16.5 by 11. Taking cy as 37 - ry keeps the bottom at
        // 37 in both frames, with the centre at 23 and then 26.
        double rx = frame == 0 ? 14 : 16.5, ry = frame == 0 ? 14 : 11, cy = 37 - ry;
        fill_ball(im, 20, cy, rx, ry, green);
        // Cuts the round underside off at row 36 to give a flat base; the dark strip that follows
        // lies on the last rows left.
        fill_rect(im, 0, 36, Cell, 4, Clear);
        fill_rect(im, static_cast<int>(20 - rx + 2), 34, static_cast<int>(2 * rx - 4), 2, green.dark);
        fill_ellipse(im, 20 - rx * 0.45, cy - ry * 0.45, 3, 2, shade(green.light, 0.5));
        int ey = static_cast<int>(cy) - (frame == 0 ? 1 : 0);
        fill_rect(im, 15, ey, 3, 4, Ink);
        fill_rect(im, 23, ey, 3, 4, Ink);
        im.set(15, ey, rgb(250, 250, 250));
        im.set(23, ey, rgb(250, 250, 250));
        fill_rect(im, 18, ey + 6, 5, 1, shade(green.base, -0.6));
    });
}

Image spikeball_picture() {
    Image im(Cell, Cell);
    Tones spike = tones(rgb(235, 235, 215), 0.3, 0.35);
    for (int i = 0; i < 8; ++i) {
        // Eight spikes 45 degrees apart, turned by half a step so that none points straight along
        // an axis.
        double a = i * Pi / 4 + Pi / 8;
        double ca = std::cos(a), sa = std::sin(a);
        // The base corners lie 10 pixels from the centre, under the ball of radius 12 painted
        // later, and the tip at 19. A spike is light when it points up or left on balance: the one
        // at 202.5 degrees has both parts negative.
        fill_polygon(im,
                     {20 + 10 * std::cos(a - 0.35), 20 + 10 * std::sin(a - 0.35), 20 + 19 * ca, 20 + 19 * sa,
                      20 + 10 * std::cos(a + 0.35), 20 + 10 * std::sin(a + 0.35)},
                     sa + ca < 0 ? spike.light : spike.dark);
    }
    fill_ball(im, 20, 20, 12, 12, tones(rgb(245, 205, 30), 0.4, 0.35));
    eye(im, 13, 16, 5, Ink);
    eye(im, 22, 16, 5, Ink);
    line(im, 12, 13, 17, 15, Ink);  // angry brows
    line(im, 27, 13, 22, 15, Ink);
    fill_rect(im, 15, 25, 10, 3, rgb(140, 40, 20));
    // Every second pixel of the mouth's top row is white, which gives five teeth from 16 to 24.
    for (int x = 16; x < 25; x += 2) im.set(x, 25, rgb(250, 250, 250));
    return finished(im);
}

Image ghost_sheet() {
    Tones pale = tones(rgb(200, 232, 250), 0.5, 0.25);
    return outlined_frames(2, [&](Image& im, int frame) {
        // Frame 1 floats one pixel higher; nearly all parts add lift so that they move together.
        int lift = frame == 0 ? 0 : -1;
        fill_ball(im, 20, 16 + lift, 12, 12, pale);
        fill_rect(im, 8, 16 + lift, 24, 15, pale.base);
        fill_rect(im, 28, 16 + lift, 4, 15, pale.dark);
        // The ragged hem waves from frame to frame.
        for (int k = 0; k < 4; ++k) {
            // Four points of 6 pixels fill the body's width from 8 to 32. Long and short ones
            // alternate and swap with the frame, and the last is dark to carry on the shaded side.
            double x0 = 8 + 6 * k;
            bool down = (k + frame) % 2 == 0;
            fill_polygon(im, {x0, 31.0 + lift, x0 + 6, 31.0 + lift, x0 + 3, (down ? 37.0 : 34.0) + lift},
                         k == 3 ? pale.dark : pale.base);
        }
        // Little arms.
        fill_ellipse(im, 7, 22 + lift, 3, 2, pale.base);
        // Subtracting frame as well raises this arm by two pixels, from 21 to 19, while the other
        // one rises by one.
        fill_ellipse(im, 33, 21 + lift - frame, 3, 2, pale.dark);
        fill_ellipse(im, 15, 15 + lift, 2.5, 3.5, rgb(30, 40, 90));
        fill_ellipse(im, 25, 15 + lift, 2.5, 3.5, rgb(30, 40, 90));
        // The mouth opens taller in frame 1, from a half height of 2.5 to 3.5.
        fill_ellipse(im, 20, 23 + lift, 2.5, 2.5 + frame, rgb(30, 40, 90));
    });
}

Image door_picture() {
    Image im(Cell, Cell);
    Tones stone = tones(rgb(130, 130, 140), 0.3, 0.35);
    // The stone fills the whole cell, which leaves no clear pixels around it for an ink ring, so
    // finished() is not used here.
    fill_rect(im, 0, 0, Cell, Cell, stone.base);
    bevel(im, 2, stone.light, stone.dark);
    Tones wood = tones(rgb(150, 95, 50), 0.25, 0.35);
    fill_rect(im, 4, 4, 32, 36, wood.base);
    for (int x = 4; x < 36; x += 8) {
        fill_rect(im, x, 4, 1, 36, wood.dark);
        fill_rect(im, x + 1, 4, 1, 36, wood.light);
    }
    for (int y : {9, 30}) {
        fill_rect(im, 4, y, 32, 3, rgb(70, 70, 80));
        for (int x = 6; x < 36; x += 7) im.set(x, y + 1, rgb(170, 170, 180));
    }
    // The padlock.
    fill_rect(im, 15, 14, 10, 2, rgb(150, 120, 40));
    fill_rect(im, 14, 15, 2, 5, rgb(150, 120, 40));
    fill_rect(im, 24, 15, 2, 5, rgb(150, 120, 40));
    Tones gold = tones(rgb(240, 190, 40), 0.4, 0.35);
    fill_rect(im, 12, 19, 16, 11, gold.base);
    fill_rect(im, 12, 19, 16, 2, gold.light);
    fill_rect(im, 12, 28, 16, 2, gold.dark);
    fill_ellipse(im, 20, 23, 2, 2, Ink);
    fill_rect(im, 19, 24, 2, 4, Ink);
    // Drawn after the gold bands, which would otherwise cover its top and bottom edges.
    frame_rect(im, 12, 19, 16, 11, rgb(110, 70, 20));
    return im;
}

// Three cells in a row: closed with a bright seal, closed with a dimmer one, and open.
Image gate_sheet() {
    std::vector<Image> cells;
    const Colour rune = rgb(240, 80, 210);
    for (int frame = 0; frame < 3; ++frame) {
        Image im(Cell, Cell);
        Tones stone = tones(rgb(110, 100, 130), 0.3, 0.4);
        fill_rect(im, 0, 0, Cell, Cell, stone.base);
        fill_rect(im, 0, 0, Cell, 3, stone.light);
        // The comma joins both fills into the one statement of the loop, so each joint is marked
        // at the left and the right edge.
        for (int y = 8; y < Cell; y += 8) fill_rect(im, 0, y, 4, 1, stone.dark), fill_rect(im, 36, y, 4, 1, stone.dark);
        // The doorway is an ellipse for the arch with a rectangle from its middle row down; the
        // leaves and the lit passage repeat the shape a little smaller.
        fill_ellipse(im, 20, 14, 15, 11, stone.dark);
        fill_rect(im, 5, 14, 30, 26, stone.dark);
        if (frame < 2) {
            // Two iron leaves, closed, and the seal glowing across them.
            Tones iron = tones(rgb(70, 60, 90), 0.3, 0.4);
            fill_ellipse(im, 20, 15, 13, 10, iron.base);
            fill_rect(im, 7, 15, 26, 25, iron.base);
            fill_rect(im, 19, 5, 2, 35, iron.dark);
            for (int y = 12; y < Cell; y += 9) fill_rect(im, 7, y, 26, 1, iron.light);
            Colour glow = frame == 0 ? rune : shade(rune, -0.35);
            Colour core = frame == 0 ? rgb(255, 220, 250) : rune;
            for (int i = 0; i < 5; ++i) {
                // Joins each of five corners, 72 degrees apart from the top, to the one two
                // further on, which draws a five-pointed star. The first stroke runs from (20, 13)
                // to about (25.3, 29.3).
                double a = -Pi / 2 + i * 2 * Pi / 5, b = -Pi / 2 + (i + 2) * 2 * Pi / 5;
                thick_line(im, 20 + 9 * std::cos(a), 22 + 9 * std::sin(a), 20 + 9 * std::cos(b), 22 + 9 * std::sin(b),
                           2, glow);
            }
            fill_ellipse(im, 20, 22, 3, 3, core);
            if (frame == 0) {
                // Sparks alternate between a high and a low row: (9, 8), (16, 34), (23, 8), (30,
                // 34). The other frame uses different spots, so they seem to twinkle.
                for (int k = 0; k < 4; ++k) im.set(9 + k * 7, 8 + (k % 2) * 26, rgb(255, 210, 250));
            } else {
                for (int k = 0; k < 4; ++k) im.set(12 + k * 5, 34 - (k % 2) * 24, rgb(255, 210, 250));
            }
        } else {
            // Open: the leaves folded back, the passage lit beyond.
            fill_ellipse(im, 20, 15, 13, 10, rgb(250, 230, 170));
            fill_rect(im, 7, 15, 26, 25, rgb(250, 230, 170));
            fill_rect(im, 11, 18, 18, 22, rgb(255, 246, 210));
            // The folded leaves come after the light so that they cover its left and right edges.
            fill_rect(im, 5, 6, 4, 34, rgb(70, 60, 90));
            fill_rect(im, 31, 6, 4, 34, rgb(70, 60, 90));
            fill_rect(im, 5, 6, 1, 34, rgb(120, 110, 140));
            fill_rect(im, 34, 6, 1, 34, rgb(45, 38, 60));
        }
        cells.push_back(im);
    }
    return join_cells(cells, 3);
}

Image block_picture() {
    Image im(Cell, Cell);
    Tones sand = tones(rgb(190, 150, 100), 0.3, 0.4);
    fill_rect(im, 0, 0, Cell, Cell, sand.base);
    bevel(im, 3, sand.light, sand.dark);
    // Goes over the outermost pixels of the bevel and serves as the block's outline, since the
    // cell is filled to its edges.
    frame_rect(im, 0, 0, Cell, Cell, shade(sand.base, -0.6));
    Colour crack = shade(sand.base, -0.65);
    // Seven points as x, y pairs, from near the top edge to near the bottom.
    const int path[] = {20, 3, 18, 10, 22, 15, 17, 21, 21, 27, 16, 33, 19, 37};
    // Each turn needs four numbers, from i to i + 3. The last is i = 10, which reads up to index
    // 13, so seven points give six strokes.
    for (int i = 0; i + 3 < 14; i += 2) line(im, path[i], path[i + 1], path[i + 2], path[i + 3], crack);
    // The side cracks start at points of the main one, (22, 15), (17, 21) and (21, 27), so moving
    // a point of the path means moving its branch too.
    line(im, 22, 15, 30, 13, crack);
    line(im, 30, 13, 35, 17, crack);
    line(im, 17, 21, 9, 24, crack);
    line(im, 9, 24, 5, 22, crack);
    line(im, 21, 27, 28, 30, crack);
    // Again a comma keeps both calls in the loop: four light specks at the right, and four dark
    // ones at the left, each 4 rows lower.
    for (int y = 6; y < 34; y += 9) im.set(30, y, sand.light), im.set(8, y + 4, sand.dark);
    return im;
}

}  // namespace mm
