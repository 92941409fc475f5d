// What the services of the SDL layer share among themselves; the game never sees this.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// The window and how frames reach it: either a renderer (accelerated OpenGL, or the one the user
// asks for) or, where OpenGL would only be a software rasteriser, the window surface. All null
// while the library is not started.
struct Video {
    SDL_Window* window = nullptr;
    // The renderer path: the texture that shows the back buffer and, once full screen needs the
    // two stages, the target of the whole-factor stage.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* back = nullptr;
    SDL_Texture* between = nullptr;
    bool between_failed = false;
    // The window surface path: the back buffer seen as a surface, and the window surface whose
    // bars were last blackened (with its size, since SDL may make a new one at the same address).
    SDL_Surface* back_surface = nullptr;
    SDL_Surface* cleared = nullptr;
    int cleared_w = 0;
    int cleared_h = 0;
};
extern Video video;

// How frames will reach the screen, chosen before the window is made, since the window must be
// made for OpenGL or not from the start.
struct Presentation {
    bool renderer = false;
    Uint32 window_flags = 0;
    std::string why;
};
Presentation choose_presentation();
// OpenGL's renderer string, or "" with the reason in `error` where there is no OpenGL.
std::string opengl_renderer(std::string& error);
// Makes the renderer or the surface for the window just made; false (and a log line) on failure.
bool start_presentation(const Presentation& how);
void end_presentation();
int present_frame();
// For the log: the path taken ("opengl renderer with vsync", "window surface without OpenGL"),
// and where and how the picture is scaled on the window as it is now.
std::string presentation_path();
std::string picture_scaling();

// printf-style line into the diagnostic log.
void log_format(const char* format, ...) SDL_PRINTF_VARARG_FUNC(1);

// Makes the folder that holds Material/ the working directory and gives the Material folder's
// path; where none of the places looked in holds it, says so in a box under the caption and on
// standard error, and gives "".
std::string enter_material_folder(const std::string& caption);

void release_pictures();
// The back buffer every draw goes to: 640x480 pixels 0x00RRGGBB, row by row.
const uint32_t* back_pixels();
void start_sound();
void end_sound();
void start_input();
void end_input();
// Controllers come and go through the event queue; ProcessMessage hands those events here.
void handle_input_event(const SDL_Event& event);

}  // namespace sdl
