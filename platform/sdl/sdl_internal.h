// What the services of the SDL layer share among themselves; the game never sees this.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// The window, its renderer and the texture that shows the back buffer. All null while the
// library is not started.
struct Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* back = nullptr;
};
extern Video video;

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
