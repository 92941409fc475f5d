// Pictures in memory and the few drawing tools the generator paints with. A pixel is 0 where the
// picture is see-through, else 0xFF000000 | RGB; files get exact black only for see-through pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mm {

using Colour = uint32_t;
constexpr Colour Clear = 0;

constexpr Colour rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}
inline int red(Colour c) { return static_cast<int>(c >> 16 & 0xFF); }
inline int green(Colour c) { return static_cast<int>(c >> 8 & 0xFF); }
inline int blue(Colour c) { return static_cast<int>(c & 0xFF); }
// a + (b - a) * t, per channel.
Colour mix(Colour a, Colour b, double t);
// Brighter (amount > 0) or darker (amount < 0), by a fraction of the way to white or black.
Colour shade(Colour c, double amount);

struct Image {
    int w = 0;
    int h = 0;
    std::vector<Colour> px;

    Image() = default;
    Image(int width, int height, Colour fill = Clear);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Colour get(int x, int y) const { return inside(x, y) ? px[static_cast<size_t>(y) * w + x] : Clear; }
    void set(int x, int y, Colour c) {
        if (inside(x, y)) px[static_cast<size_t>(y) * w + x] = c;
    }
};

// Three tones of one material: lit, base, in shadow.
struct Tones {
    Colour light, base, dark;
};
Tones tones(Colour base, double light = 0.35, double dark = 0.35);

void fill_rect(Image& im, int x, int y, int w, int h, Colour c);
void frame_rect(Image& im, int x, int y, int w, int h, Colour c);
// A raised edge `width` pixels wide round the whole picture: lit top and left, dark bottom and right.
void bevel(Image& im, int width, Colour light, Colour dark);
// Ellipse over the pixel centres (x + 0.5, y + 0.5) within rx, ry of (cx, cy).
void fill_ellipse(Image& im, double cx, double cy, double rx, double ry, Colour c);
// The same, lit from the top-left: the rim towards the light light, the far rim dark.
void fill_ball(Image& im, double cx, double cy, double rx, double ry, const Tones& t);
void fill_polygon(Image& im, const std::vector<double>& xy, Colour c);
void line(Image& im, int x0, int y0, int x1, int y1, Colour c);
void thick_line(Image& im, double x0, double y0, double x1, double y1, double width, Colour c);
// Rings every shape with a one-pixel border of c on the see-through pixels beside it.
void outline(Image& im, Colour c, bool diagonals = false);
// Keyed copy: see-through pixels of src leave dst as it was.
void blit(Image& dst, const Image& src, int x, int y);
Image crop(const Image& src, int x, int y, int w, int h);
Image mirror_x(const Image& src);
// A quarter turn clockwise, square pictures only.
Image turn_right(const Image& src);
Image scaled(const Image& src, int factor);
// Picture made of cells laid out row by row.
Image join_cells(const std::vector<Image>& cells, int columns);

// Deterministic random numbers, the same on every machine.
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next();
    double unit() { return next() / 4294967296.0; }              // [0, 1)
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    double range(double a, double b) { return a + (b - a) * unit(); }
};

// Smooth noise in [0, 1) that repeats every `period` pixels in both directions (cells of
// period / lattice pixels), so tiles made from it join without a seam.
double tiled_noise(uint32_t seed, double x, double y, int period, int lattice);

// The 24-bit BMP file of a picture, bottom-up rows padded to four bytes. See-through pixels become
// exact black, and a painted pixel that happens to be black becomes (8, 8, 8).
std::string bmp_bytes(const Image& im);

}  // namespace mm
