/*
 * Records draw calls frame by frame and replays them with SDL blits. Pictures are noted by handle
 * and calls collected after begin_frame; prepare then loads the files those calls need, and issue
 * draws one frame from the result. Handles without a prepared picture are skipped, so prepare must
 * run before issue.
 */
#include "benchmarks/plain_sdl_frames.h"

PlainSdlFrames::~PlainSdlFrames() {
    // files_ owns the surfaces; pictures_ only borrows them.
    for (auto& [path, surface] : files_) SDL_FreeSurface(surface);
}

void PlainSdlFrames::note_picture(int handle, const std::string& path, int x, int y, int w, int h) {
    sources_[handle] = Source{path, SDL_Rect{x, y, w, h}};
}

void PlainSdlFrames::begin_frame() { frames_.emplace_back(); }

void PlainSdlFrames::clear() {
    if (!frames_.empty()) frames_.back().push_back(Call{0, {}, false, false, 255});
}

void PlainSdlFrames::draw(int handle, int x1, int y1, int x2, int y2, bool stretched, bool transparent, int alpha) {
    if (frames_.empty()) return;
    // The corners become a size: x from 10 to 50 gives width 40. Unstretched draws may pass equal
    // corners, since SDL_BlitSurface ignores the destination's size.
    frames_.back().push_back(Call{handle, SDL_Rect{x1, y1, x2 - x1, y2 - y1}, stretched, transparent, alpha});
}

bool PlainSdlFrames::prepare(std::string* error) {
    for (const auto& frame : frames_) {
        for (const Call& call : frame) {
            if (call.handle == 0 || pictures_.count(call.handle) > 0) continue;
            auto source = sources_.find(call.handle);
            if (source == sources_.end()) continue;  // an invalid handle draws nothing
            // A reference into the map, so that all cells cut from one file share a single load.
            SDL_Surface*& surface = files_[source->second.path];
            if (surface == nullptr) {
                SDL_Surface* file = SDL_LoadBMP(source->second.path.c_str());
                if (file != nullptr) surface = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGB888, 0);
                SDL_FreeSurface(file);
                if (surface == nullptr) {
                    *error = source->second.path + ": " + SDL_GetError();
                    return false;
                }
            }
            SDL_Rect cell = source->second.cell;
            if (cell.w < 0) cell = SDL_Rect{0, 0, surface->w, surface->h};
            pictures_[call.handle] = Picture{surface, cell};
        }
    }
    return true;
}

void PlainSdlFrames::issue(size_t index, SDL_Surface* back) {
    for (const Call& call : frames_[index]) {
        if (call.handle == 0) {
            SDL_FillRect(back, nullptr, 0);
            continue;
        }
        auto picture = pictures_.find(call.handle);
        if (picture == pictures_.end()) continue;
        // Cells of one file share this surface and its blit state, so each call sets key, blend
        // mode and alpha for itself.
        SDL_Surface* surface = picture->second.surface;
        // SDL rebuilds a blit only when one of these really changes.
        SDL_SetColorKey(surface, call.transparent ? SDL_TRUE : SDL_FALSE, 0);
        SDL_SetSurfaceBlendMode(surface, call.alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetSurfaceAlphaMod(surface, static_cast<Uint8>(call.alpha));
        SDL_Rect cell = picture->second.cell;
        // A copy, because SDL writes the clipped rectangle back into it and the recorded call must
        // stay as it was.
        SDL_Rect place = call.place;
        if (call.stretched) {
            SDL_BlitScaled(surface, &cell, back, &place);
        } else {
            SDL_BlitSurface(surface, &cell, back, &place);
        }
    }
}
