// How frames reach the window, on the dummy driver: the window surface path and, as a user can
// ask for it, SDL's software renderer. Both draw into the window surface, read back here.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/platform/platform_fixture.h"

namespace {

using namespace platform_test;

constexpr int W = 640;
constexpr int H = 480;

// Every pixel its own colour, so a pixel shown from the wrong place shows.
uint32_t unique(int x, int y) { return rgb(x & 0xFF, y & 0xFF, (x >> 8) << 4 | (y >> 8)); }

// One-pixel stripes, white on even: columns in the upper half, rows in the lower.
uint32_t stripes(int x, int y) { return (y < H / 2 ? x : y) % 2 == 0 ? 0xFFFFFFu : 0u; }

// Bands of white and black along a line of pixels: their widths from one half-way crossing to
// the next (found to a fraction of a pixel), and the longest run of pixels between 10% and 90%.
struct Bands {
    int count = 0;
    double narrowest = 1e9;
    double widest = 0;
    double mean = 0;
    int soft = 0;
};

Bands measure(const std::vector<double>& white) {
    std::vector<double> edges;
    for (size_t i = 0; i + 1 < white.size(); ++i) {
        double a = white[i] - 0.5;
        double b = white[i + 1] - 0.5;
        if ((a < 0) != (b < 0)) edges.push_back(static_cast<double>(i) + 0.5 + a / (a - b));
    }
    Bands bands;
    for (size_t i = 1; i < edges.size(); ++i) {
        double width = edges[i] - edges[i - 1];
        bands.narrowest = std::min(bands.narrowest, width);
        bands.widest = std::max(bands.widest, width);
        bands.mean += width;
        ++bands.count;
    }
    if (bands.count > 0) bands.mean /= bands.count;
    int run = 0;
    for (double v : white) {
        run = v > 0.1 && v < 0.9 ? run + 1 : 0;
        bands.soft = std::max(bands.soft, run);
    }
    return bands;
}

class Present : public Library {
protected:
    void SetUp() override {
        start_ = false;
        Library::SetUp();
    }
    void TearDown() override {
        Library::TearDown();
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }

    // Starts the library, sized as asked (0 leaves the size the mode gives), with the picture
    // drawn and presented; the window's pixels afterwards.
    sdl::testing::WindowPixels show(uint32_t (*colour)(int, int), int w = 0, int h = 0) {
        if (StartLibrary() != 0) {
            ADD_FAILURE() << log_text();
            return {};
        }
        SetDrawTarget(ScreenBack);
        if (w > 0) sdl::testing::set_window_size(w, h);
        ProcessMessage();
        write_bmp("picture.bmp", W, H, colour);
        ClearScreen();
        EXPECT_EQ(DrawGraphAt(0, 0, LoadGraphFile("picture.bmp", 0), 0), 0);
        EXPECT_EQ(PresentBackScreen(), 0);
        return sdl::testing::read_window_surface();
    }
};

struct Case {
    const char* render_driver;  // null: the path the library chooses
    bool full_screen;
    int w, h;                   // 0: as the mode gives
    SDL_Rect picture;
    bool whole;                 // by a whole factor, pixel for pixel; else smoothed
};

// The dummy driver's full screen is 1024x768.
const Case cases[] = {
    {nullptr, false, 0, 0, {0, 0, 640, 480}, true},
    {nullptr, false, 1280, 1024, {0, 32, 1280, 960}, true},
    {nullptr, false, 1920, 1080, {320, 60, 1280, 960}, true},
    {nullptr, false, 1280, 720, {320, 120, 640, 480}, true},
    {nullptr, true, 0, 0, {192, 144, 640, 480}, true},
    {"software", false, 0, 0, {0, 0, 640, 480}, true},
    {"software", false, 1280, 1024, {0, 32, 1280, 960}, true},
    {"software", false, 1920, 1080, {240, 0, 1440, 1080}, false},
    {"software", false, 1280, 720, {160, 0, 960, 720}, false},
    {"software", true, 0, 0, {0, 0, 1024, 768}, false},
};

std::string describe(const Case& c) {
    return std::string(c.render_driver ? c.render_driver : "chosen") + (c.full_screen ? " full screen " : " window ") +
           std::to_string(c.w) + "x" + std::to_string(c.h);
}

// The picture keeps its shape between black bars; by a whole factor every pixel is a copy, and
// otherwise the two stages leave bands of equal width. Where the first stage doubles at least,
// each edge is softened by at most one pixel; below that the linear stage does all the work,
// and one-pixel stripes blur through.
TEST_F(Present, ThePictureFillsItsPlaceBetweenBlackBarsWithPixelsOfEqualSize) {
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c));
        if (c.render_driver) setenv("SDL_RENDER_DRIVER", c.render_driver, 1);
        ChangeWindowMode(c.full_screen ? 0 : 1);
        auto shown = show(c.whole ? unique : stripes, c.w, c.h);
        EndLibrary();
        unsetenv("SDL_RENDER_DRIVER");
        const SDL_Rect& p = c.picture;
        ASSERT_EQ(shown.w, p.x * 2 + p.w);
        ASSERT_EQ(shown.h, p.y * 2 + p.h);
        auto pixel = [&](int x, int y) { return shown.pixels[static_cast<size_t>(y) * shown.w + x]; };

        int lit_bars = 0;
        for (int y = 0; y < shown.h; ++y) {
            for (int x = 0; x < shown.w; ++x) {
                bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
                if (!inside && pixel(x, y) != 0) ++lit_bars;
            }
        }
        EXPECT_EQ(lit_bars, 0);

        if (c.whole) {
            int factor = p.w / W;
            int wrong = 0;
            for (int y = 0; y < p.h; ++y) {
                for (int x = 0; x < p.w; ++x) wrong += pixel(p.x + x, p.y + y) != unique(x / factor, y / factor);
            }
            EXPECT_EQ(wrong, 0);
            continue;
        }
        // Away from the picture's edges and from the seam between the halves.
        std::vector<double> along_row;
        std::vector<double> down_column;
        for (int x = p.x + p.w / 8; x < p.x + p.w * 7 / 8; ++x) along_row.push_back((pixel(x, p.y + p.h / 4) >> 16) / 255.0);
        for (int y = p.y + p.h * 5 / 8; y < p.y + p.h * 7 / 8; ++y) {
            down_column.push_back((pixel(p.x + p.w / 2, y) >> 16) / 255.0);
        }
        const double scale = static_cast<double>(p.w) / W;
        for (const auto& line : {along_row, down_column}) {
            Bands bands = measure(line);
            std::printf("%s: %d bands %.3f to %.3f wide, mean %.3f, softened over %d pixel(s)\n", describe(c).c_str(),
                        bands.count, bands.narrowest, bands.widest, bands.mean, bands.soft);
            EXPECT_GT(bands.count, 50);
            EXPECT_NEAR(bands.mean, scale, 0.05);
            EXPECT_NEAR(bands.narrowest, scale, 0.25);
            EXPECT_NEAR(bands.widest, scale, 0.25);
            if (p.w >= 2 * W) {
                EXPECT_LE(bands.soft, 1);
            }
        }
    }
}

// The log names the path and why; SDL's own variables choose it where the user sets them.
TEST_F(Present, TheLogNamesThePathAndWhy) {
    struct Choice {
        const char* variable;
        const char* value;
        const char* logged;
    };
    const Choice choices[] = {
        {nullptr, nullptr,
         "video: dummy driver, window surface without OpenGL, since the dummy driver has no OpenGL; window 640x480, "
         "picture 640x480 at (0, 0) shown 1:1"},
        {"SDL_RENDER_DRIVER", "software", "software renderer with vsync, since SDL_RENDER_DRIVER is \"software\"; window 640x480"},
        {"SDL_FRAMEBUFFER_ACCELERATION", "0", "window surface, since SDL_FRAMEBUFFER_ACCELERATION is \"0\"; window"},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.variable ? c.variable : "nothing set");
        std::filesystem::remove("Log.txt");
        if (c.variable) setenv(c.variable, c.value, 1);
        auto shown = show(unique);
        EndLibrary();
        if (c.variable) unsetenv(c.variable);
        EXPECT_NE(log_text().find(c.logged), std::string::npos) << log_text();
        EXPECT_EQ(shown.w, W);
        EXPECT_EQ(shown.h, H);
    }
}

TEST(OpenGL, SoftwareRasterisersAreToldByTheirRendererString) {
    struct Renderer {
        const char* name;
        bool software;
    };
    const Renderer renderers[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"virgl (Mesa Intel(R) Xe Graphics (TGL GT2))", false},
    };
    for (const Renderer& r : renderers) EXPECT_EQ(sdl::testing::is_software_rasteriser(r.name), r.software) << r.name;
}

// Asked in a copy of this very program, whose answer comes back over a pipe; the dummy driver
// of that copy has no OpenGL to offer.
TEST_F(Present, OpenGLIsAskedInACopyOfTheProgram) {
    std::string error;
    EXPECT_EQ(sdl::testing::opengl_renderer(error), "");
    EXPECT_NE(error.find("OpenGL"), std::string::npos) << error;
    EXPECT_EQ(log_text().find("could not be asked in a copy"), std::string::npos) << log_text();
}

}  // namespace
