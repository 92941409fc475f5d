// Pictures: BMP loading (whole or cut into cells), 1:1 and stretched drawing into the back
// buffer with black as the transparent colour, and the half-opacity blend.
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_testing.h"

namespace {

// One loaded file. Two textures of the same pixels: the keyed one has alpha 0 exactly where the
// pixel is (0, 0, 0), so that a transparent draw skips those and nothing else; the opaque one is
// for draws that must show black too, even while blending.
struct Picture {
    SDL_Texture* keyed = nullptr;
    SDL_Texture* opaque = nullptr;
};

// What a handle shows: a whole picture or one cell of it.
struct Image {
    int picture;
    SDL_Rect source;
};

std::vector<Picture> pictures;
std::vector<Image> images;
// Handle of images[0]. Released handles stay below it forever, so they never come back to life
// as some later picture.
int first_handle = 1;

int blend_mode = BlendNone;
int blend_value = 0;

const Image* image_of(int handle) {
    if (handle < first_handle) return nullptr;
    long long index = static_cast<long long>(handle) - first_handle;
    if (index >= static_cast<long long>(images.size())) return nullptr;
    return &images[static_cast<size_t>(index)];
}

SDL_Texture* make_texture(const std::vector<uint32_t>& pixels, int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(sdl::video.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture == nullptr) return nullptr;
    if (SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// Reads a BMP into a new Picture; -1 (and a log line) when it cannot.
int load_picture(const char* path, int* width, int* height) {
    if (sdl::video.renderer == nullptr) {
        sdl::log_format("picture not loaded, the library is not started: %s", path ? path : "(null)");
        return -1;
    }
    if (path == nullptr) return -1;
    if (images.size() >= static_cast<size_t>(INT_MAX - first_handle)) {
        sdl::log_format("picture not loaded, out of handles: %s", path);
        return -1;
    }
    SDL_Surface* file = SDL_LoadBMP(path);
    if (file == nullptr) {
        sdl::log_format("cannot load picture %s: %s", path, SDL_GetError());
        return -1;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(file);
    if (argb == nullptr) {
        sdl::log_format("cannot convert picture %s: %s", path, SDL_GetError());
        return -1;
    }
    const int w = argb->w;
    const int h = argb->h;
    std::vector<uint32_t> keyed(static_cast<size_t>(w) * h);
    std::vector<uint32_t> opaque(keyed.size());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < w; ++x) {
            // Any alpha the file carries is dropped: only exact black is see-through.
            uint32_t rgb = row[x] & 0x00FFFFFFu;
            size_t i = static_cast<size_t>(y) * w + x;
            keyed[i] = rgb == 0 ? 0u : (rgb | 0xFF000000u);
            opaque[i] = rgb | 0xFF000000u;
        }
    }
    SDL_FreeSurface(argb);

    Picture picture;
    picture.keyed = make_texture(keyed, w, h);
    picture.opaque = make_texture(opaque, w, h);
    if (picture.keyed == nullptr || picture.opaque == nullptr) {
        sdl::log_format("cannot make a texture of %s (%dx%d): %s", path, w, h, SDL_GetError());
        if (picture.keyed) SDL_DestroyTexture(picture.keyed);
        if (picture.opaque) SDL_DestroyTexture(picture.opaque);
        return -1;
    }
    SDL_SetTextureBlendMode(picture.keyed, SDL_BLENDMODE_BLEND);
    pictures.push_back(picture);
    *width = w;
    *height = h;
    return static_cast<int>(pictures.size()) - 1;
}

int add_image(int picture, SDL_Rect source) {
    images.push_back(Image{picture, source});
    return first_handle + static_cast<int>(images.size()) - 1;
}

// Whether [a, b) meets [0, limit); in 64 bits so that no position overflows.
bool meets(long long a, long long b, int limit) { return b > 0 && a < limit && a < b; }

int draw(const Image& image, const SDL_Rect& target, int transparent) {
    const Picture& picture = pictures[static_cast<size_t>(image.picture)];
    SDL_Texture* texture = transparent ? picture.keyed : picture.opaque;
    if (blend_mode == BlendAlpha) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(blend_value));
    } else {
        SDL_SetTextureBlendMode(texture, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    return SDL_RenderCopy(sdl::video.renderer, texture, &image.source, &target) == 0 ? 0 : -1;
}

}  // namespace

namespace sdl {

void release_pictures() {
    for (Picture& picture : pictures) {
        SDL_DestroyTexture(picture.keyed);
        SDL_DestroyTexture(picture.opaque);
    }
    pictures.clear();
    first_handle += static_cast<int>(images.size());
    images.clear();
    blend_mode = BlendNone;
    blend_value = 0;
}

}  // namespace sdl

int DeleteAllGraphs(int) {
    sdl::release_pictures();
    return 0;
}

int LoadGraphFile(const char* path, int) {
    int w = 0;
    int h = 0;
    int picture = load_picture(path, &w, &h);
    if (picture < 0) return -1;
    return add_image(picture, SDL_Rect{0, 0, w, h});
}

int LoadDividedGraphFile(const char* path, int total, int columns, int rows, int width, int height,
                         int* out, int) {
    if (out == nullptr || total < 1 || columns < 1 || rows < 1 || width < 1 || height < 1 ||
        total > static_cast<long long>(columns) * rows) {
        sdl::log_format("picture %s not cut: %d cells of %dx%d in %d columns and %d rows", path ? path : "(null)",
                        total, width, height, columns, rows);
        return -1;
    }
    int w = 0;
    int h = 0;
    int picture = load_picture(path, &w, &h);
    if (picture < 0) return -1;
    // Every cell asked for must lie inside the picture.
    long long used_columns = total < columns ? total : columns;
    long long used_rows = (static_cast<long long>(total) + columns - 1) / columns;
    if (used_columns * width > w || used_rows * height > h) {
        sdl::log_format("picture %s (%dx%d) too small for %d cells of %dx%d in %d columns", path, w, h, total,
                        width, height, columns);
        Picture& p = pictures.back();
        SDL_DestroyTexture(p.keyed);
        SDL_DestroyTexture(p.opaque);
        pictures.pop_back();
        return -1;
    }
    for (int i = 0; i < total; ++i) {
        out[i] = add_image(picture, SDL_Rect{i % columns * width, i / columns * height, width, height});
    }
    return 0;
}

int DrawGraphAt(int x, int y, int handle, int transparent) {
    const Image* image = image_of(handle);
    if (image == nullptr || sdl::video.renderer == nullptr) return -1;
    const SDL_Rect& s = image->source;
    if (!meets(x, static_cast<long long>(x) + s.w, sdl::ScreenWidth) ||
        !meets(y, static_cast<long long>(y) + s.h, sdl::ScreenHeight)) {
        return 0;
    }
    return draw(*image, SDL_Rect{x, y, s.w, s.h}, transparent);
}

int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    const Image* image = image_of(handle);
    if (image == nullptr || sdl::video.renderer == nullptr) return -1;
    long long w = static_cast<long long>(x2) - x1;
    long long h = static_cast<long long>(y2) - y1;
    if (w > INT_MAX || h > INT_MAX) return -1;
    if (!meets(x1, x2, sdl::ScreenWidth) || !meets(y1, y2, sdl::ScreenHeight)) return 0;
    return draw(*image, SDL_Rect{x1, y1, static_cast<int>(w), static_cast<int>(h)}, transparent);
}

int SetBlendMode(int mode, int value) {
    if (mode != BlendNone && mode != BlendAlpha) return -1;
    blend_mode = mode;
    blend_value = value < 0 ? 0 : value > 255 ? 255 : value;
    return 0;
}

namespace sdl::testing {

std::vector<uint32_t> read_back_buffer() {
    std::vector<uint32_t> pixels(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
    if (video.renderer == nullptr) return pixels;
    SDL_RenderReadPixels(video.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), ScreenWidth * 4);
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
}

}  // namespace sdl::testing
