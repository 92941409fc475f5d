// One picture of every picture, at twice the size, each under its file name, cells apart and
// numbered, see-through pixels on a checkerboard.
#pragma once

#include <vector>

#include "tools/make_material/catalogue.h"

namespace mm {

Image contact_sheet(const std::vector<PictureSpec>& specs, const std::vector<Image>& pictures);

}  // namespace mm
