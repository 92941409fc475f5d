// Pictures on the real layer, checked by reading the back buffer back.
#include <climits>
#include <cstdlib>

#include "tests/platform/platform_fixture.h"

namespace {

using namespace platform_test;
using Graphics = Library;

// Size of the back buffer as these tests read it back. at() uses W as the row stride, and the
// all-black checks expect W * H = 307200 zero pixels.
constexpr int W = 640;
constexpr int H = 480;

// Rows lie one after another, so at(screen, 10, 20) reads element 20 * 640 + 10 = 12810. There is
// no range check: callers must keep x within 0..639 and y within 0..479.
uint32_t at(const std::vector<uint32_t>& screen, int x, int y) { return screen[static_cast<size_t>(y) * W + x]; }

// Never black: every pixel tells where in the picture it came from.
uint32_t pattern(int x, int y) { return rgb(x + 1, y + 1, 0x80); }

// The shift binds tighter than the mask, so the byte that starts at bit `shift` is moved down
// first and then cut out.
int channel(uint32_t c, int shift) { return static_cast<int>(c >> shift & 0xFF); }

// Covers the whole back buffer through the layer itself, so the current blend mode applies to it:
// a caller that has set one must go back to BlendNone before filling again. The draw is opaque,
// which lets a black fill work too. A failed ASSERT here returns from this helper alone; the
// calling test records the failure and runs on.
void fill_screen(uint32_t colour) {
    write_solid_bmp("fill.bmp", W, H, colour);
    int fill = LoadGraphFile("fill.bmp", 0);
    ASSERT_GT(fill, 0);
    ASSERT_EQ(DrawGraphAt(0, 0, fill, 0), 0);
}

TEST_F(Graphics, TransparentDrawSkipsExactlyBlackOpaqueDrawShowsIt) {
    const uint32_t ground = rgb(50, 60, 70);
    // One exact black and three colours a single step away from it, one for each channel. A
    // transparency test with some tolerance, or one that looks at fewer than three channels, would
    // drop one of them.
    const std::vector<uint32_t> row = {rgb(0, 0, 0), rgb(0, 0, 1), rgb(1, 0, 0), rgb(0, 1, 0), rgb(255, 255, 255)};
    write_bmp("row.bmp", static_cast<int>(row.size()), 1, [&](int x, int) { return row[static_cast<size_t>(x)]; });
    fill_screen(ground);
    int picture = LoadGraphFile("row.bmp", 0);
    ASSERT_GT(picture, 0);
    ASSERT_EQ(DrawGraphAt(10, 10, picture, 1), 0);
    ASSERT_EQ(DrawGraphAt(10, 20, picture, 0), 0);

    auto screen = sdl::testing::read_back_buffer();
    EXPECT_EQ(at(screen, 10, 10), ground);
    EXPECT_EQ(at(screen, 10, 20), rgb(0, 0, 0));
    for (size_t i = 1; i < row.size(); ++i) {
        EXPECT_EQ(at(screen, 10 + static_cast<int>(i), 10), row[i]) << "transparent, pixel " << i;
        EXPECT_EQ(at(screen, 10 + static_cast<int>(i), 20), row[i]) << "opaque, pixel " << i;
    }
    // The five pixels cover x 10 to 14, so x 15 is the first one beyond the picture and must still
    // show the ground.
    EXPECT_EQ(at(screen, 15, 10), ground);
}

TEST_F(Graphics, DrawIsClippedAtEveryEdgeWithoutWrapping) {
    write_bmp("pattern.bmp", 40, 40, pattern);
    int picture = LoadGraphFile("pattern.bmp", 0);
    ASSERT_GT(picture, 0);
    struct Case {
        int x, y;
    };
    // The first four hang over one edge each: at x = -10 columns 10 to 39 of the picture land on x
    // 0 to 29. (-39, -39) and (639, 479) leave a single pixel in a corner, and the next four lie
    // just outside. The INT_MIN and INT_MAX cases, and INT_MAX - 20 with its width of 40, catch a
    // layer that computes x + width in an int and wraps back onto the screen.
    const Case cases[] = {{-10, 100}, {630, 100}, {100, -10}, {100, 470}, {-39, -39}, {639, 479},
                          {-40, 0},   {640, 0},   {0, -40},   {0, 480},   {INT_MIN, 0}, {INT_MAX, INT_MAX},
                          {INT_MAX - 20, 0}};
    for (const Case& c : cases) {
        ClearScreen();
        DrawGraphAt(c.x, c.y, picture, 1);
        auto screen = sdl::testing::read_back_buffer();
        // Stops a case after three wrong pixels; a picture drawn in the wrong place would
        // otherwise report thousands.
        int wrong = 0;
        for (int y = 0; y < H && wrong < 3; ++y) {
            for (int x = 0; x < W && wrong < 3; ++x) {
                // Worked out in 64 bits because x - INT_MIN does not fit in an int: for x = 0 it
                // is 2147483648, which is correctly not inside the picture.
                long long px = static_cast<long long>(x) - c.x;
                long long py = static_cast<long long>(y) - c.y;
                bool inside = px >= 0 && px < 40 && py >= 0 && py < 40;
                uint32_t expected = inside ? pattern(static_cast<int>(px), static_cast<int>(py)) : 0;
                if (at(screen, x, y) != expected) {
                    ++wrong;
                    ADD_FAILURE() << "draw at (" << c.x << ", " << c.y << "): pixel (" << x << ", " << y
                                  << ") is " << std::hex << at(screen, x, y) << ", not " << expected;
                }
            }
        }
    }
}

TEST_F(Graphics, HalfOpacityBlendFollowsTheFormula) {
    const uint32_t dst = rgb(0, 0, 200);
    const uint32_t src = rgb(200, 100, 0);
    write_bmp("src.bmp", 2, 1, [&](int x, int) { return x == 0 ? src : 0; });
    int picture = LoadGraphFile("src.bmp", 0);
    ASSERT_GT(picture, 0);
    for (int value : {128, 64, 200, 255, 0}) {
        for (int transparent : {1, 0}) {
            fill_screen(dst);
            // Set after fill_screen, which has to lay down the plain destination colour, and reset
            // right after the draw so that the fill of the next round is not blended either.
            ASSERT_EQ(SetBlendMode(BlendAlpha, value), 0);
            DrawGraphAt(0, 0, picture, transparent);
            SetBlendMode(BlendNone, 0);
            auto screen = sdl::testing::read_back_buffer();
            double a = value / 255.0;
            for (int shift : {16, 8, 0}) {
                // With value 128, a is about 0.502: the red channel goes from 0 towards 200 and
                // should be about 100.4, the blue one from 200 towards 0 and should be about 99.6.
                // The tolerance of 1 accepts rounding up, down or to nearest.
                double want = channel(src, shift) * a + channel(dst, shift) * (1 - a);
                EXPECT_NEAR(channel(at(screen, 0, 0), shift), want, 1.0)
                    << "value " << value << ", channel at bit " << shift;
                // The black pixel: skipped when transparent, blended in as black when opaque.
                double black = transparent ? channel(dst, shift) : channel(dst, shift) * (1 - a);
                // With value 64 the blue channel under the black pixel falls from 200 to about
                // 149.8 when the draw is opaque, and stays at 200 when it is transparent.
                EXPECT_NEAR(channel(at(screen, 1, 0), shift), black, 1.0)
                    << "value " << value << ", transparent " << transparent << ", black pixel";
            }
        }
    }
    // Back to opaque: the next draw replaces the pixel outright.
    fill_screen(dst);
    DrawGraphAt(0, 0, picture, 1);
    EXPECT_EQ(at(sdl::testing::read_back_buffer(), 0, 0), src);
}

TEST_F(Graphics, StretchedDrawFillsItsRectangleByNearestNeighbour) {
    const uint32_t quarter[2][2] = {{rgb(255, 0, 0), rgb(0, 255, 0)}, {rgb(0, 0, 255), rgb(0, 0, 0)}};
    write_bmp("quads.bmp", 2, 2, [&](int x, int y) { return quarter[y][x]; });
    int picture = LoadGraphFile("quads.bmp", 0);
    ASSERT_GT(picture, 0);
    const uint32_t ground = rgb(9, 9, 9);
    fill_screen(ground);
    // The third and fourth arguments are the right and bottom edges, which are not drawn: the
    // rectangle is 10 by 6, so each source pixel covers 5 by 3.
    ASSERT_EQ(DrawGraphStretched(100, 100, 110, 106, picture, 1), 0);
    auto screen = sdl::testing::read_back_buffer();
    for (int y = 98; y < 108; ++y) {
        for (int x = 98; x < 112; ++x) {
            bool inside = x >= 100 && x < 110 && y >= 100 && y < 106;
            // Pixel (104, 103) gives row 3 / 3 = 1 and column 4 / 5 = 0, the blue quarter. The
            // table is indexed for pixels inside the rectangle alone, so the two-pixel border
            // around it cannot run past the array.
            uint32_t expected = inside ? quarter[(y - 100) / 3][(x - 100) / 5] : ground;
            if (expected == 0) expected = ground;  // the black quarter is transparent
            EXPECT_EQ(at(screen, x, y), expected) << "pixel (" << x << ", " << y << ")";
        }
    }

    // An empty or turned-over rectangle draws nothing; one over the corner is clipped.
    fill_screen(ground);
    DrawGraphStretched(200, 200, 200, 210, picture, 0);
    DrawGraphStretched(220, 200, 210, 210, picture, 0);
    // The 8 by 8 target gives each source pixel 4 by 4, and just the bottom right one is on the
    // screen, at 0 to 3. Clipping must cut the target and keep the scale; squeezing the whole
    // picture into the visible part would put the red quarter at (0, 0).
    DrawGraphStretched(-4, -4, 4, 4, picture, 0);
    screen = sdl::testing::read_back_buffer();
    EXPECT_EQ(at(screen, 200, 205), ground);
    EXPECT_EQ(at(screen, 215, 205), ground);
    EXPECT_EQ(at(screen, 0, 0), quarter[1][1]);
    EXPECT_EQ(at(screen, 3, 3), quarter[1][1]);
    EXPECT_EQ(at(screen, 4, 0), ground);
}

// A 3 by 2 sheet of 4 by 3 cells; cell n is a solid colour with its top-left pixel marked.
uint32_t cell_colour(int n) { return rgb(40 * (n + 1), 255 - 30 * n, 7); }
// The division y / 3 comes first and gives the row of cells, which is then multiplied by the 3
// cells in a row. Pixel (9, 4) is in row 1, column 2, hence cell 1 * 3 + 2 = 5.
uint32_t sheet(int x, int y) {
    int n = y / 3 * 3 + x / 4;
    return x % 4 == 0 && y % 3 == 0 ? rgb(255, 255, 255) : cell_colour(n);
}

TEST_F(Graphics, DividedLoadCutsRowByRowFromTheTopLeft) {
    write_bmp("sheet.bmp", 12, 6, sheet);
    // A total of 5 leaves the last cell of the grid unused. The -7 in out[5] must then survive,
    // which shows that the layer writes `total` handles and not columns * rows.
    for (int total : {6, 5}) {
        int out[6] = {-7, -7, -7, -7, -7, -7};
        ASSERT_EQ(LoadDividedGraphFile("sheet.bmp", total, 3, 2, 4, 3, out, 0), 0);
        ClearScreen();
        // Cells are drawn 10 apart on a cleared screen, so the black gap to the right of each and
        // below it shows whether it was cut 4 wide and 3 high.
        for (int n = 0; n < total; ++n) DrawGraphAt(n * 10, 0, out[n], 0);
        auto screen = sdl::testing::read_back_buffer();
        for (int n = 0; n < total; ++n) {
            EXPECT_EQ(at(screen, n * 10, 0), rgb(255, 255, 255)) << "cell " << n << " starts at its corner";
            EXPECT_EQ(at(screen, n * 10 + 3, 2), cell_colour(n)) << "cell " << n;
            EXPECT_EQ(at(screen, n * 10 + 4, 0), 0u) << "cell " << n << " is 4 wide";
            EXPECT_EQ(at(screen, n * 10, 3), 0u) << "cell " << n << " is 3 high";
        }
        for (int n = total; n < 6; ++n) EXPECT_EQ(out[n], -7) << "beyond total";
    }
}

TEST_F(Graphics, FailedLoadsGiveMinusOneLeaveOutAloneAndAreLogged) {
    write_bmp("sheet.bmp", 12, 6, sheet);
    write_text("not_a_bmp.bmp", "BM but not really a bitmap at all");
    struct Case {
        const char* what;
        const char* path;
        int total, columns, rows, w, h;
    };
    // Each case spoils one thing in a load that is otherwise good. The picture is 12 by 6: four
    // columns of 4 need 16 pixels, two rows of 4 need 8, and a 3 by 2 grid has no seventh cell.
    const Case cases[] = {
        {"missing file", "missing.bmp", 6, 3, 2, 4, 3},
        {"not a BMP", "not_a_bmp.bmp", 6, 3, 2, 4, 3},
        {"cells wider than the picture", "sheet.bmp", 8, 4, 2, 4, 3},
        {"cells taller than the picture", "sheet.bmp", 6, 3, 2, 4, 4},
        {"more cells than the grid", "sheet.bmp", 7, 3, 2, 4, 3},
        {"no cells", "sheet.bmp", 0, 3, 2, 4, 3},
        {"zero width", "sheet.bmp", 6, 3, 2, 0, 3},
        {"negative columns", "sheet.bmp", 6, -3, 2, 4, 3},
    };
    for (const Case& c : cases) {
        // Eight entries, as many as the largest total asked for, each with its own value, so that
        // a handle stored before the failure was noticed shows up.
        int out[8] = {11, 12, 13, 14, 15, 16, 17, 18};
        EXPECT_EQ(LoadDividedGraphFile(c.path, c.total, c.columns, c.rows, c.w, c.h, out, 0), -1) << c.what;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], 11 + i) << c.what;
        EXPECT_NE(log_text().find(c.path), std::string::npos) << c.what;
    }
    EXPECT_EQ(LoadDividedGraphFile("sheet.bmp", 6, 3, 2, 4, 3, nullptr, 0), -1);
    for (const char* path : {"missing.bmp", "not_a_bmp.bmp"}) {
        // Both names are in the log already from the divided loads above. Removing it means that
        // the name found below was written by this load.
        std::filesystem::remove("Log.txt");
        EXPECT_EQ(LoadGraphFile(path, 0), -1) << path;
        EXPECT_NE(log_text().find(path), std::string::npos) << path;
    }
}

TEST_F(Graphics, InvalidAndReleasedHandlesDrawNothing) {
    write_solid_bmp("red.bmp", 8, 8, rgb(255, 0, 0));
    int before = LoadGraphFile("red.bmp", 0);
    int cells[2] = {};
    ASSERT_EQ(LoadDividedGraphFile("red.bmp", 2, 2, 1, 4, 8, cells, 0), 0);
    ASSERT_EQ(DeleteAllGraphs(0), 0);
    // The same file is loaded again after the release. Its handle must differ from the three
    // released ones, or code still holding an old handle would draw the new picture instead of
    // failing.
    int after = LoadGraphFile("red.bmp", 0);
    ASSERT_GT(after, 0);
    for (int handle : {before, cells[0], cells[1]}) EXPECT_NE(handle, after);

    ClearScreen();
    for (int handle : {-1, 0, before, cells[0], cells[1], after + 1, INT_MAX, INT_MIN}) {
        EXPECT_EQ(DrawGraphAt(0, 0, handle, 0), -1) << handle;
        EXPECT_EQ(DrawGraphStretched(0, 0, 640, 480, handle, 0), -1) << handle;
    }
    auto screen = sdl::testing::read_back_buffer();
    // Counts over the whole screen, since the stretched draws above would have covered all of it
    // had one handle been accepted.
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0u), W * H);
    EXPECT_EQ(DrawGraphAt(0, 0, after, 0), 0);
    EXPECT_EQ(at(sdl::testing::read_back_buffer(), 7, 7), rgb(255, 0, 0));
}

TEST_F(Graphics, ClearScreenBlackensTheBackBufferAndPresentKeepsDrawing) {
    fill_screen(rgb(1, 2, 3));
    ASSERT_EQ(PresentBackScreen(), 0);
    ASSERT_EQ(ClearScreen(), 0);
    auto screen = sdl::testing::read_back_buffer();
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0u), W * H);
    // Filled again after the present, so the back buffer must still take draws; the last pixel
    // shows that the fill reaches the far corner.
    fill_screen(rgb(1, 2, 3));
    EXPECT_EQ(at(sdl::testing::read_back_buffer(), 639, 479), rgb(1, 2, 3));
}

}  // namespace
