// A stage's frames as the draw calls that the game made, recorded once through the layer, and
// issued again straight to SDL: SDL_BlitSurface into a 640x480 XRGB8888 surface over the
// layer's own back buffer, a colour key for the transparent draws, SDL_SetSurfaceAlphaMod for the
// half-opacity ones and SDL_BlitScaled for the stretched ones. What the layer would cost if it
// were plain SDL.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

class PlainSdlFrames {
public:
    PlainSdlFrames() = default;
    ~PlainSdlFrames();
    PlainSdlFrames(const PlainSdlFrames&) = delete;
    PlainSdlFrames& operator=(const PlainSdlFrames&) = delete;

    // What a picture handle shows, as the loads gave it out: a whole file (w < 0) or one cell.
    void note_picture(int handle, const std::string& path, int x, int y, int w, int h);
    // The calls of one frame, from its ClearScreen to its present.
    void begin_frame();
    void clear();
    void draw(int handle, int x1, int y1, int x2, int y2, bool stretched, bool transparent, int alpha);

    size_t frames() const { return frames_.size(); }
    // Loads every picture drawn as an SDL surface; false (and why) when one cannot be.
    bool prepare(std::string* error);
    // Issues frame `index` into `back` (the caller presents it).
    void issue(size_t index, SDL_Surface* back);

private:
    struct Source {
        std::string path;
        SDL_Rect cell;  // w < 0: the whole file
    };
    struct Call {
        int handle;  // 0: ClearScreen
        SDL_Rect place;
        bool stretched;
        bool transparent;
        int alpha;  // 255: opaque
    };
    struct Picture {
        SDL_Surface* surface;
        SDL_Rect cell;
    };
    std::map<int, Source> sources_;
    std::vector<std::vector<Call>> frames_;
    std::map<std::string, SDL_Surface*> files_;
    std::map<int, Picture> pictures_;
};
