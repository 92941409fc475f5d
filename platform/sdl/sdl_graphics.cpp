// Pictures: BMP loading (whole or cut into cells), and 1:1 and stretched drawing with black as
// the transparent colour and the alpha blend. Drawing is done here, on the CPU, into a 640x480
// back buffer: exact pixels whatever the renderer, and quicker than a renderer call per picture.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_bmp_header.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_testing.h"

namespace {

using sdl::ScreenHeight;
using sdl::ScreenWidth;

// One loaded file, as 0x00RRGGBB pixels.
struct Picture {
    int w;
    int h;
    std::vector<uint32_t> pixels;
};

// What a handle shows: a whole picture or one cell of it.
struct Image {
    int picture;
    int x, y, w, h;
};

std::vector<Picture> pictures;
std::vector<Image> images;
// Handle of images[0]. Released handles stay below it forever, so they never come back to life
// as some later picture.
int first_handle = 1;

int blend_mode = BlendNone;
int blend_value = 0;

std::vector<uint32_t> back(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);

const Image* image_of(int handle) {
    if (handle < first_handle) return nullptr;
    long long index = static_cast<long long>(handle) - first_handle;
    if (index >= static_cast<long long>(images.size())) return nullptr;
    return &images[static_cast<size_t>(index)];
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Reads a BMP into a new Picture; -1 (and a log line) when it cannot.
int load_picture(const char* path) {
    if (path == nullptr) return -1;
    if (images.size() >= static_cast<size_t>(INT_MAX - first_handle)) {
        sdl::log_format("picture not loaded, out of handles: %s", path);
        return -1;
    }
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (stream == nullptr) {
        sdl::log_format("cannot open picture %s: %s", path, SDL_GetError());
        return -1;
    }
    std::string fault = sdl::bmp_header_fault(stream);
    if (!fault.empty()) {
        SDL_RWclose(stream);
        sdl::log_format("cannot load picture %s: %s", path, fault.c_str());
        return -1;
    }
    Surface file(SDL_LoadBMP_RW(stream, 1), SDL_FreeSurface);
    if (file == nullptr) {
        sdl::log_format("cannot load picture %s: %s", path, SDL_GetError());
        return -1;
    }
    Surface xrgb(SDL_ConvertSurfaceFormat(file.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    file.reset();
    if (xrgb == nullptr) {
        sdl::log_format("cannot convert picture %s: %s", path, SDL_GetError());
        return -1;
    }
    try {
        Picture picture{xrgb->w, xrgb->h, std::vector<uint32_t>(static_cast<size_t>(xrgb->w) * xrgb->h)};
        for (int y = 0; y < picture.h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(xrgb->pixels) +
                                                                static_cast<size_t>(y) * xrgb->pitch);
            // Any alpha the file carries is dropped: only exact black is see-through.
            for (int x = 0; x < picture.w; ++x) picture.pixels[static_cast<size_t>(y) * picture.w + x] = row[x] & 0xFFFFFFu;
        }
        pictures.push_back(std::move(picture));
    } catch (const std::bad_alloc&) {
        sdl::log_format("cannot load picture %s (%dx%d): out of memory", path, xrgb->w, xrgb->h);
        return -1;
    }
    return static_cast<int>(pictures.size()) - 1;
}

// Room for `count` more handles, so that handing them out cannot fail half-way.
bool make_room_for_images(const char* path, int count) {
    try {
        // Doubled, as push_back would: a step at a time would copy them all on every load.
        const size_t needed = images.size() + static_cast<size_t>(count);
        if (needed > images.capacity()) images.reserve(std::max(needed, 2 * images.capacity()));
        return true;
    } catch (const std::bad_alloc&) {
        sdl::log_format("cannot load picture %s: out of memory for its %d handles", path, count);
        return false;
    }
}

int add_image(int picture, int x, int y, int w, int h) {
    images.push_back(Image{picture, x, y, w, h});
    return first_handle + static_cast<int>(images.size()) - 1;
}

// src * v / 255 + dst * (1 - v / 255), per channel, rounded.
uint32_t mix(uint32_t src, uint32_t dst, uint32_t v) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t s = src >> shift & 0xFF;
        uint32_t d = dst >> shift & 0xFF;
        out |= ((s * v + d * (255 - v) + 127) / 255) << shift;
    }
    return out;
}

// One row of a draw: n pixels onto dst, the k-th taken from src[k], or from src[column[k]] when
// scaled. Each kind of row is its own loop, so the compiler can vectorise the common ones.
enum class Mode { Opaque, Keyed, Blend, KeyedBlend };

template <Mode mode, bool scaled>
inline uint32_t put(uint32_t p, uint32_t d, uint32_t v) {
    if constexpr (mode == Mode::Opaque) return p;
    if constexpr (mode == Mode::Keyed) return p != 0 ? p : d;
    if constexpr (mode == Mode::Blend) return mix(p, d, v);
    return p != 0 ? mix(p, d, v) : d;
}

template <Mode mode, bool scaled>
void draw_row(uint32_t* __restrict dst, const uint32_t* __restrict src, const int* column, int n) {
    const uint32_t v = static_cast<uint32_t>(blend_value);
    int k = 0;
    if constexpr (!scaled) {
        // Blocks of a fixed length, which the compiler turns into vector code.
        for (; k + 8 <= n; k += 8) {
            for (int j = 0; j < 8; ++j) dst[k + j] = put<mode, scaled>(src[k + j], dst[k + j], v);
        }
    }
    for (; k < n; ++k) dst[k] = put<mode, scaled>(scaled ? src[column[k]] : src[k], dst[k], v);
}

using RowFunction = void (*)(uint32_t*, const uint32_t*, const int*, int);
// By [blending][transparent][scaled].
constexpr RowFunction row_functions[2][2][2] = {
    {{draw_row<Mode::Opaque, false>, draw_row<Mode::Opaque, true>},
     {draw_row<Mode::Keyed, false>, draw_row<Mode::Keyed, true>}},
    {{draw_row<Mode::Blend, false>, draw_row<Mode::Blend, true>},
     {draw_row<Mode::KeyedBlend, false>, draw_row<Mode::KeyedBlend, true>}},
};

// Draws the image scaled by nearest neighbour over x1 <= x < x2, y1 <= y < y2 (1:1 when the
// rectangle has the image's size), clipped to the screen. All in 64 bits: no position overflows.
void draw(const Image& image, long long x1, long long y1, long long x2, long long y2, int transparent) {
    const long long w = x2 - x1;
    const long long h = y2 - y1;
    const long long left = std::max(x1, 0LL);
    const long long right = std::min(x2, static_cast<long long>(ScreenWidth));
    const long long top = std::max(y1, 0LL);
    const long long bottom = std::min(y2, static_cast<long long>(ScreenHeight));
    if (w <= 0 || h <= 0 || left >= right || top >= bottom) return;
    const Picture& picture = pictures[static_cast<size_t>(image.picture)];
    const bool scaled = w != image.w || h != image.h;
    int column[ScreenWidth];
    if (scaled) {
        for (long long x = left; x < right; ++x) column[x - left] = static_cast<int>((x - x1) * image.w / w);
    }
    const int n = static_cast<int>(right - left);
    RowFunction draw_row = row_functions[blend_mode == BlendAlpha][transparent != 0][scaled];
    for (long long y = top; y < bottom; ++y) {
        long long row = scaled ? (y - y1) * image.h / h : y - y1;
        const uint32_t* src = picture.pixels.data() + (image.y + row) * picture.w + image.x;
        if (!scaled) src += left - x1;
        draw_row(back.data() + y * ScreenWidth + left, src, column, n);
    }
}

}  // namespace

namespace sdl {

void release_pictures() {
    pictures.clear();
    first_handle += static_cast<int>(images.size());
    images.clear();
    blend_mode = BlendNone;
    blend_value = 0;
}

const uint32_t* back_pixels() { return back.data(); }

}  // namespace sdl

int DeleteAllGraphs(int) {
    sdl::release_pictures();
    return 0;
}

int LoadGraphFile(const char* path, int) {
    int picture = load_picture(path);
    if (picture < 0) return -1;
    if (!make_room_for_images(path, 1)) {
        pictures.pop_back();
        return -1;
    }
    return add_image(picture, 0, 0, pictures.back().w, pictures.back().h);
}

int LoadDividedGraphFile(const char* path, int total, int columns, int rows, int width, int height,
                         int* out, int) {
    if (out == nullptr || total < 1 || columns < 1 || rows < 1 || width < 1 || height < 1 ||
        total > static_cast<long long>(columns) * rows) {
        sdl::log_format("picture %s not cut: %d cells of %dx%d in %d columns and %d rows", path ? path : "(null)",
                        total, width, height, columns, rows);
        return -1;
    }
    int picture = load_picture(path);
    if (picture < 0) return -1;
    // Every cell asked for must lie inside the picture.
    const Picture& p = pictures.back();
    long long used_columns = std::min(total, columns);
    long long used_rows = (static_cast<long long>(total) + columns - 1) / columns;
    if (used_columns * width > p.w || used_rows * height > p.h) {
        sdl::log_format("picture %s (%dx%d) too small for %d cells of %dx%d in %d columns", path, p.w, p.h, total,
                        width, height, columns);
        pictures.pop_back();
        return -1;
    }
    if (!make_room_for_images(path, total)) {
        pictures.pop_back();
        return -1;
    }
    for (int i = 0; i < total; ++i) out[i] = add_image(picture, i % columns * width, i / columns * height, width, height);
    return 0;
}

int DrawGraphAt(int x, int y, int handle, int transparent) {
    const Image* image = image_of(handle);
    if (image == nullptr) return -1;
    draw(*image, x, y, static_cast<long long>(x) + image->w, static_cast<long long>(y) + image->h, transparent);
    return 0;
}

int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    const Image* image = image_of(handle);
    if (image == nullptr) return -1;
    draw(*image, x1, y1, x2, y2, transparent);
    return 0;
}

int SetBlendMode(int mode, int value) {
    if (mode != BlendNone && mode != BlendAlpha) return -1;
    blend_mode = mode;
    blend_value = std::clamp(value, 0, 255);
    return 0;
}

int ClearScreen() {
    std::fill(back.begin(), back.end(), 0u);
    return 0;
}

namespace sdl::testing {

std::vector<uint32_t> read_back_buffer() { return back; }

}  // namespace sdl::testing
