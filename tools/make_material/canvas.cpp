/*
 * Paints shapes, noise and copies into arrays of pixels and turns a finished picture into the
 * bytes of a BMP file. Coordinates may run off the picture: fill_rect clips its own range, while
 * the other shapes write through Image::set, which ignores outside pixels. Curved and polygonal
 * fills test pixel centres, half a pixel in from the corner. Outlining and copying both rest on
 * the value 0 meaning see-through, so painted colours must come from rgb, which sets the top byte.
 * Noise and random numbers depend only on their arguments or seed.
 */
#include "tools/make_material/canvas.h"

#include <algorithm>
#include <cmath>

namespace mm {

Colour mix(Colour a, Colour b, double t) {
    // Rounds to nearest rather than cutting off: 82 towards 255 at 0.12 is 102.76, giving 103. A t
    // outside 0 to 1 overshoots, and rgb clamps the result.
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return rgb(m(red(a), red(b)), m(green(a), green(b)), m(blue(a), blue(b)));
}

Colour shade(Colour c, double amount) {
    // Darkening ends at (8, 8, 8), the same tone bmp_bytes writes for painted black, so full
    // shadow looks alike in memory and in the file.
    return amount >= 0 ? mix(c, rgb(255, 255, 255), amount) : mix(c, rgb(8, 8, 8), -amount);
}

Tones tones(Colour base, double light, double dark) { return {shade(base, light), base, shade(base, -dark)}; }

Image::Image(int width, int height, Colour fill)
    : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}

void fill_rect(Image& im, int x, int y, int w, int h, Colour c) {
    // The bounds are clamped before the loops, which is what allows px to be indexed directly. A
    // zero or negative size paints nothing.
    for (int j = std::max(y, 0); j < std::min(y + h, im.h); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, im.w); ++i) im.px[static_cast<size_t>(j) * im.w + i] = c;
}

void frame_rect(Image& im, int x, int y, int w, int h, Colour c) {
    fill_rect(im, x, y, w, 1, c);
    fill_rect(im, x, y + h - 1, w, 1, c);
    fill_rect(im, x, y, 1, h, c);
    fill_rect(im, x + w - 1, y, 1, h, c);
}

void bevel(Image& im, int width, Colour light, Colour dark) {
    for (int i = 0; i < width; ++i) {
        fill_rect(im, i, i, im.w - 2 * i, 1, light);
        fill_rect(im, i, i, 1, im.h - 2 * i, light);
        // Dark goes on after light and so takes the top-right and bottom-left corners of every
        // ring.
        fill_rect(im, i, im.h - 1 - i, im.w - 2 * i, 1, dark);
        fill_rect(im, im.w - 1 - i, i, 1, im.h - 2 * i, dark);
    }
}

namespace {

template <typename F>
void each_in_ellipse(const Image& im, double cx, double cy, double rx, double ry, F f) {
    // Also keeps the divisions by rx and ry below from dividing by zero.
    if (rx <= 0 || ry <= 0) return;
    int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
    int x1 = std::min(im.w - 1, static_cast<int>(std::ceil(cx + rx)));
    int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
    int y1 = std::min(im.h - 1, static_cast<int>(std::ceil(cy + ry)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Offsets are scaled so the edge lies at distance 1, and fill_ball reuses them for its
            // light. With cx = 50 and rx = 4 the widest rows cover x = 46 to 53, eight pixels.
            double dx = (x + 0.5 - cx) / rx;
            double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) f(x, y, dx, dy);
        }
}

}  // namespace

void fill_ellipse(Image& im, double cx, double cy, double rx, double ry, Colour c) {
    each_in_ellipse(im, cx, cy, rx, ry, [&](int x, int y, double, double) { im.set(x, y, c); });
}

void fill_ball(Image& im, double cx, double cy, double rx, double ry, const Tones& t) {
    each_in_ellipse(im, cx, cy, rx, ry, [&](int x, int y, double dx, double dy) {
        // Light from the upper left: how far the pixel lies towards it.
        double lit = -(dx * 0.6 + dy * 0.8);
        double rim = dx * dx + dy * dy;
        Colour c = t.base;
        if (lit > 0.35 && rim > 0.08) c = t.light;
        if (lit < -0.3 && rim > 0.35) c = t.dark;
        im.set(x, y, c);
    });
}

void fill_polygon(Image& im, const std::vector<double>& xy, Colour c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    for (int y = 0; y < im.h; ++y) {
        double sy = y + 0.5;
        std::vector<double> cross;
        for (size_t i = 0; i < n; ++i) {
            double ax = xy[2 * i], ay = xy[2 * i + 1];
            double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            // One end counts as on the line and the other must be strictly past it, so a corner
            // lying on the scan line is not counted twice. Level edges never match, which also
            // keeps by - ay from being zero.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) cross.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
        }
        std::sort(cross.begin(), cross.end());
        for (size_t k = 0; k + 1 < cross.size(); k += 2) {
            // Takes the pixels whose centres lie between a pair of crossings: 20 and 80 give x =
            // 20 to 79. Pairing sorted crossings leaves holes where a polygon overlaps itself.
            int from = static_cast<int>(std::ceil(cross[k] - 0.5));
            int to = static_cast<int>(std::floor(cross[k + 1] - 0.5));
            for (int x = from; x <= to; ++x) im.set(x, y, c);
        }
    }
}

void line(Image& im, int x0, int y0, int x1, int y1, Colour c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's method with dy held negative, so one error term serves every direction. Both
    // steps may happen in one pass, giving a diagonal move: (0, 0) to (3, 1) paints (0, 0), (1,
    // 0), (2, 1), (3, 1).
    int err = dx + dy;
    for (;;) {
        im.set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void thick_line(Image& im, double x0, double y0, double x1, double y1, double width, Colour c) {
    double len = std::hypot(x1 - x0, y1 - y0);
    // A line without length has no direction to divide by, so it becomes a dot of the same width.
    if (len == 0) {
        fill_ellipse(im, x0, y0, width / 2, width / 2, c);
        return;
    }
    // Half the width, at right angles to the line. From (0, 5) to (10, 5) with width 2 it is (0,
    // 1), so the band runs from y = 4 to y = 6 with flat ends.
    double nx = -(y1 - y0) / len * width / 2, ny = (x1 - x0) / len * width / 2;
    fill_polygon(im, {x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, c);
}

void outline(Image& im, Colour c, bool diagonals) {
    // Neighbours are read from a copy; otherwise each new border pixel would count as part of the
    // shape and the border would spread across the picture.
    Image before = im;
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            if (before.get(x, y) != Clear) continue;
            bool near = before.get(x - 1, y) || before.get(x + 1, y) || before.get(x, y - 1) || before.get(x, y + 1);
            if (diagonals)
                near = near || before.get(x - 1, y - 1) || before.get(x + 1, y - 1) || before.get(x - 1, y + 1) ||
                       before.get(x + 1, y + 1);
            if (near) im.set(x, y, c);
        }
}

void blit(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            if (Colour c = src.get(i, j)) dst.set(x + i, y + j, c);
}

Image crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.set(i, j, src.get(x + i, y + j));
    return out;
}

Image mirror_x(const Image& src) {
    Image out(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) out.set(src.w - 1 - x, y, src.get(x, y));
    return out;
}

Image turn_right(const Image& src) {
    Image out(src.h, src.w);
    // Row y becomes column h - 1 - y, so the top row ends up as the right-hand column.
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) out.set(src.h - 1 - y, x, src.get(x, y));
    return out;
}

Image scaled(const Image& src, int factor) {
    Image out(src.w * factor, src.h * factor);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.px[static_cast<size_t>(y) * out.w + x] = src.get(x / factor, y / factor);
    return out;
}

Image join_cells(const std::vector<Image>& cells, int columns) {
    // Rounds up, so 9 cells in 4 columns take 3 rows; places left over stay see-through.
    int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    // The first cell sets the grid for the rest, so the list must not be empty and the cells
    // should share one size.
    Image out(cells[0].w * columns, cells[0].h * rows);
    for (size_t i = 0; i < cells.size(); ++i)
        blit(out, cells[i], static_cast<int>(i) % columns * cells[0].w, static_cast<int>(i) / columns * cells[0].h);
    return out;
}

// Each call moves state on by a fixed step, so adding or removing one draw changes every later
// value from the same generator.
uint32_t Random::next() {
    // splitmix64, cut to 32 bits.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

namespace {

double lattice_value(uint32_t seed, int x, int y) {
    uint32_t h = seed * 0x27D4EB2Du ^ static_cast<uint32_t>(x) * 0x165667B1u ^ static_cast<uint32_t>(y) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    h *= 0xC2B2AE3Du;
    h ^= h >> 16;
    // Divides by 2 to the 32nd, which keeps the result below 1.
    return h / 4294967296.0;
}

}  // namespace

double tiled_noise(uint32_t seed, double x, double y, int period, int lattice) {
    // lattice is the width of a noise cell in pixels: period 100 with lattice 10 makes 10 cells.
    // The period must be a whole multiple of it, or the pattern repeats too early; a lattice
    // larger than the period leaves zero cells to wrap by.
    int cells = period / lattice;
    double fx = x / lattice, fy = y / lattice;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    // Eases the blend so its slope is zero at the cell borders, hiding the grid: 0.25 becomes
    // 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        // The second modulo brings negative indices into range: with 10 cells, -1 becomes 9 and 10
        // becomes 0, which makes opposite edges meet.
        int wi = ((i % cells) + cells) % cells, wj = ((j % cells) + cells) % cells;
        return lattice_value(seed, wi, wj);
    };
    double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

std::string bmp_bytes(const Image& im) {
    // Rounds the row up to a multiple of four: 162 pixels are 486 bytes, stored as 488.
    const uint32_t row = (static_cast<uint32_t>(im.w) * 3 + 3) & ~3u;
    const uint32_t data = row * static_cast<uint32_t>(im.h);
    std::string out;
    auto u16 = [&out](uint32_t v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8 & 0xFF); };
    auto u32 = [&u16](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    out += "BM";
    // Pixels begin at byte 54, after a 14-byte file header and a 40-byte info header. Both helpers
    // write the low byte first, whatever the machine's own order.
    u32(54 + data), u32(0), u32(54);
    u32(40), u32(static_cast<uint32_t>(im.w)), u32(static_cast<uint32_t>(im.h)), u16(1), u16(24);
    u32(0), u32(data), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = im.h - 1; y >= 0; --y) {
        for (int x = 0; x < im.w; ++x) {
            Colour c = im.get(x, y);
            if (c != Clear && (c & 0xFFFFFF) == 0) c = rgb(8, 8, 8);
            out += static_cast<char>(blue(c)), out += static_cast<char>(green(c)), out += static_cast<char>(red(c));
        }
        out.append(row - static_cast<uint32_t>(im.w) * 3, '\0');
    }
    return out;
}

}  // namespace mm
