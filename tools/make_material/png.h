// A PNG file of a picture (8-bit RGB, zlib-compressed), for the contact sheet.
#pragma once

#include <string>

#include "tools/make_material/canvas.h"

namespace mm {

std::string png_bytes(const Image& im);

}  // namespace mm
