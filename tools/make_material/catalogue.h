// The pictures the game loads, with the cut it loads them by.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/make_material/canvas.h"

namespace mm {

struct PictureSpec {
    std::string name;  // under Material/Graphic
    int columns, rows, cell_w, cell_h;
    bool keyed;  // drawn with black see-through; otherwise every pixel shows
    std::function<Image()> make;
    int width() const { return columns * cell_w; }
    int height() const { return rows * cell_h; }
};

const std::vector<PictureSpec>& picture_catalogue();

}  // namespace mm
