// How frames reach the screen. Where OpenGL is hardware accelerated, SDL's renderer with vsync;
// where it is only a software rasteriser (or missing), the window surface without OpenGL: a
// texture upload through a CPU rasteriser costs several times the whole game.
//
// Full screen keeps the picture's shape between black bars. So that every source pixel covers
// the same area (at 2.25, nearest neighbour alone draws columns 3, 2, 2, 2 pixels wide and a
// scrolling map shimmers), the picture is first scaled by the largest whole factor that fits;
// the renderer then stretches that linearly the rest of the way. On the window surface the
// linear stretch costs far more CPU than the target allows, so there the picture stays at the
// whole factor, with wider bars.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_testing.h"

namespace {

using sdl::ScreenHeight;
using sdl::ScreenWidth;
using sdl::video;

// Renderer strings of OpenGL implementations that draw on the CPU, lower case.
constexpr const char* software_rasterisers[] = {
    "llvmpipe", "softpipe", "swrast", "swr", "software", "gdi generic", "basic render driver",
};

bool is_software_rasteriser(std::string renderer) {
    for (char& c : renderer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::any_of(std::begin(software_rasterisers), std::end(software_rasterisers),
                       [&](const char* name) { return renderer.find(name) != std::string::npos; });
}

const char* env_value(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Where the picture goes on an output of w x h, and how it gets there.
struct Layout {
    SDL_Rect picture{0, 0, ScreenWidth, ScreenHeight};
    // Whole factor of the first stage.
    int factor = 1;
    // A linear second stage takes the picture from factor times its size to picture's size.
    bool smoothed = false;
};

// As large as fits with the shape kept, centred between black bars.
SDL_Rect fitted(int w, int h) {
    long long wide = static_cast<long long>(w) * ScreenHeight;
    long long tall = static_cast<long long>(h) * ScreenWidth;
    if (wide == tall) return SDL_Rect{0, 0, w, h};
    if (wide < tall) {
        int fit_h = static_cast<int>(wide / ScreenWidth);
        return SDL_Rect{0, (h - fit_h) / 2, w, fit_h};
    }
    int fit_w = static_cast<int>(tall / ScreenHeight);
    return SDL_Rect{(w - fit_w) / 2, 0, fit_w, h};
}

Layout layout_for(int w, int h, bool renderer) {
    Layout layout;
    int whole = std::min(w / ScreenWidth, h / ScreenHeight);
    layout.factor = std::max(whole, 1);
    if (renderer || whole < 1) {
        layout.picture = fitted(w, h);
        layout.smoothed = renderer && (layout.picture.w != ScreenWidth * layout.factor ||
                                       layout.picture.h != ScreenHeight * layout.factor);
        return layout;
    }
    layout.picture = SDL_Rect{(w - ScreenWidth * whole) / 2, (h - ScreenHeight * whole) / 2, ScreenWidth * whole,
                              ScreenHeight * whole};
    return layout;
}

Layout current_layout() {
    int w = 0;
    int h = 0;
    if (video.renderer) {
        SDL_GetRendererOutputSize(video.renderer, &w, &h);
    } else {
        SDL_GetWindowSizeInPixels(video.window, &w, &h);
    }
    return layout_for(w, h, video.renderer != nullptr);
}

// The target of the whole-factor stage, made anew when the factor changes; null where the
// renderer cannot draw into textures, and then the picture is scaled in one step.
SDL_Texture* between_texture(int factor) {
    int w = 0;
    if (video.between) SDL_QueryTexture(video.between, nullptr, nullptr, &w, nullptr);
    if (video.between && w == ScreenWidth * factor) return video.between;
    if (video.between) SDL_DestroyTexture(video.between);
    video.between = nullptr;
    if (video.between_failed) return nullptr;
    video.between = SDL_CreateTexture(video.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                      ScreenWidth * factor, ScreenHeight * factor);
    if (video.between == nullptr || SDL_SetTextureScaleMode(video.between, SDL_ScaleModeLinear) != 0) {
        sdl::log_format("cannot scale in two stages (%s); full screen is scaled in one", SDL_GetError());
        if (video.between) SDL_DestroyTexture(video.between);
        video.between = nullptr;
        video.between_failed = true;
    }
    return video.between;
}

int present_through_renderer() {
    SDL_Renderer* renderer = video.renderer;
    SDL_UpdateTexture(video.back, nullptr, sdl::back_pixels(), ScreenWidth * 4);
    Layout layout = current_layout();
    SDL_Texture* shown = video.back;
    if (layout.smoothed) {
        if (SDL_Texture* between = between_texture(layout.factor);
            between && SDL_SetRenderTarget(renderer, between) == 0) {
            SDL_RenderCopy(renderer, video.back, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            shown = between;
        }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int copied = SDL_RenderCopy(renderer, shown, nullptr, &layout.picture);
    SDL_RenderPresent(renderer);
    return copied == 0 ? 0 : -1;
}

int present_through_surface() {
    SDL_Surface* screen = SDL_GetWindowSurface(video.window);
    if (screen == nullptr) return -1;
    // The bars stay black by themselves; only a new surface needs them blackened.
    if (screen != video.cleared || screen->w != video.cleared_w || screen->h != video.cleared_h) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        video.cleared = screen;
        video.cleared_w = screen->w;
        video.cleared_h = screen->h;
    }
    SDL_Rect to = layout_for(screen->w, screen->h, false).picture;
    int drawn = to.w == ScreenWidth && to.h == ScreenHeight ? SDL_BlitSurface(video.back_surface, nullptr, screen, &to)
                                                            : SDL_BlitScaled(video.back_surface, nullptr, screen, &to);
    int shown = SDL_UpdateWindowSurface(video.window);
    return drawn == 0 && shown == 0 ? 0 : -1;
}

bool start_renderer() {
    video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (video.renderer == nullptr) video.renderer = SDL_CreateRenderer(video.window, -1, 0);
    if (video.renderer == nullptr) {
        sdl::log_format("cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    video.back = SDL_CreateTexture(video.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                                   ScreenHeight);
    if (video.back == nullptr) {
        sdl::log_format("cannot make the back buffer: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

namespace sdl {

Presentation choose_presentation() {
    Presentation how;
    if (const char* driver = env_value("SDL_RENDER_DRIVER")) {
        how.renderer = true;
        // Made for OpenGL from the start where the renderer needs it: else SDL makes the window
        // anew for the renderer, and it shows up twice.
        if (SDL_strncasecmp(driver, "opengl", 6) == 0) how.window_flags = SDL_WINDOW_OPENGL;
        how.why = std::string("SDL_RENDER_DRIVER is \"") + driver + "\"";
        return how;
    }
    if (const char* acceleration = env_value("SDL_FRAMEBUFFER_ACCELERATION")) {
        // SDL itself reads it when it makes the window surface.
        how.why = std::string("SDL_FRAMEBUFFER_ACCELERATION is \"") + acceleration + "\"";
        return how;
    }
    // SDL's dummy driver never has OpenGL; no need to ask.
    const char* video_driver = SDL_GetCurrentVideoDriver();
    if (video_driver != nullptr && std::strcmp(video_driver, "dummy") == 0) {
        how.why = "the dummy driver has no OpenGL";
        return how;
    }
    std::string error;
    std::string renderer = opengl_renderer(error);
    if (renderer.empty()) {
        how.why = "there is no OpenGL (" + error + ")";
    } else if (is_software_rasteriser(renderer)) {
        how.why = "OpenGL is a software rasteriser (\"" + renderer + "\")";
    } else {
        how.renderer = true;
        how.window_flags = SDL_WINDOW_OPENGL;
        how.why = "OpenGL is hardware accelerated (\"" + renderer + "\")";
    }
    return how;
}

bool start_presentation(const Presentation& how) {
    if (how.renderer) return start_renderer();
    // Without OpenGL, unless the user asks SDL for something else.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    video.back_surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(back_pixels()), ScreenWidth,
                                                            ScreenHeight, 32, ScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (video.back_surface == nullptr) {
        log_format("cannot make the back buffer: %s", SDL_GetError());
        return false;
    }
    if (SDL_GetWindowSurface(video.window) != nullptr) return true;
    // Some video drivers (Wayland, KMS) offer no surface of their own without a renderer.
    log_format("the window has no surface of its own (%s); a renderer shows the frames instead", SDL_GetError());
    SDL_FreeSurface(video.back_surface);
    video.back_surface = nullptr;
    return start_renderer();
}

void end_presentation() {
    if (video.between) SDL_DestroyTexture(video.between);
    if (video.back) SDL_DestroyTexture(video.back);
    if (video.renderer) SDL_DestroyRenderer(video.renderer);
    if (video.back_surface) SDL_FreeSurface(video.back_surface);
    video.between = nullptr;
    video.between_failed = false;
    video.back = nullptr;
    video.renderer = nullptr;
    video.back_surface = nullptr;
    video.cleared = nullptr;
    video.cleared_w = video.cleared_h = 0;
}

int present_frame() {
    if (video.renderer) return present_through_renderer();
    if (video.back_surface) return present_through_surface();
    return -1;
}

std::string presentation_path() {
    // A user who sets SDL_FRAMEBUFFER_ACCELERATION may have SDL draw the surface through OpenGL.
    if (video.renderer == nullptr) {
        return env_value("SDL_FRAMEBUFFER_ACCELERATION") ? "window surface" : "window surface without OpenGL";
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(video.renderer, &info);
    return std::string(info.name) + " renderer" + ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
}

std::string picture_scaling() {
    Layout layout = current_layout();
    const SDL_Rect& p = layout.picture;
    std::string how;
    if (p.w == ScreenWidth && p.h == ScreenHeight) {
        how = "shown 1:1";
    } else if (p.w == ScreenWidth * layout.factor && p.h == ScreenHeight * layout.factor) {
        how = "scaled " + std::to_string(layout.factor) + "x by whole pixels";
    } else if (layout.smoothed) {
        how = "scaled " + std::to_string(layout.factor) + "x by whole pixels, then smoothed";
    } else {
        how = "scaled by nearest neighbour";
    }
    return "picture " + std::to_string(p.w) + "x" + std::to_string(p.h) + " at (" + std::to_string(p.x) + ", " +
           std::to_string(p.y) + ") " + how;
}

}  // namespace sdl

namespace sdl::testing {

bool is_software_rasteriser(const std::string& renderer) { return ::is_software_rasteriser(renderer); }

void set_window_size(int w, int h) {
    if (video.window) SDL_SetWindowSize(video.window, w, h);
}

WindowPixels read_window_surface() {
    WindowPixels shown;
    SDL_Surface* screen = video.window ? SDL_GetWindowSurface(video.window) : nullptr;
    SDL_Surface* xrgb = screen ? SDL_ConvertSurfaceFormat(screen, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
    if (xrgb == nullptr) return shown;
    shown.w = xrgb->w;
    shown.h = xrgb->h;
    shown.pixels.resize(static_cast<size_t>(xrgb->w) * xrgb->h);
    for (int y = 0; y < xrgb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(xrgb->pixels) +
                                                            static_cast<size_t>(y) * xrgb->pitch);
        for (int x = 0; x < xrgb->w; ++x) shown.pixels[static_cast<size_t>(y) * xrgb->w + x] = row[x] & 0xFFFFFFu;
    }
    SDL_FreeSurface(xrgb);
    return shown;
}

}  // namespace sdl::testing
