// The least a program can do to show 640x480 frames about 60 times a second: fill its window
// surface and hand it to the display without OpenGL, until its window is closed (or a minute has
// passed). The CPU and memory test measures the game against it.
#include <SDL.h>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Tarnweald minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                          480, SDL_WINDOW_SHOWN);
    if (window == nullptr) return 1;
    Uint64 start = SDL_GetTicks64();
    bool closed = false;
    for (Uint8 shade = 0; !closed && SDL_GetTicks64() - start < 60000; ++shade) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) closed = closed || event.type == SDL_QUIT;
        if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, shade, 255 - shade));
            SDL_UpdateWindowSurface(window);
        }
        SDL_Delay(16);
    }
    SDL_Quit();
    return 0;
}
