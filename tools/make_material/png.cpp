/*
 * Encodes a picture as a PNG file held in memory. png_bytes lays the pixels out row by row,
 * compresses them in one go with zlib, and has chunk wrap the header, pixel data and end mark in
 * the order the format demands.
 */
#include "tools/make_material/png.h"

#include <zlib.h>

#include <vector>

namespace mm {

namespace {

void u32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}

// The length counts only the data, but the CRC covers the type as well, so the empty IEND chunk
// still gets one.
void chunk(std::string& out, const char* type, const std::string& data) {
    u32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    u32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string png_bytes(const Image& im) {
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(im.h) * (1 + 3 * static_cast<size_t>(im.w)));
    for (int y = 0; y < im.h; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < im.w; ++x) {
            Colour c = im.get(x, y);
            raw.push_back(static_cast<unsigned char>(red(c)));
            raw.push_back(static_cast<unsigned char>(green(c)));
            raw.push_back(static_cast<unsigned char>(blue(c)));
        }
    }
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packed_size);
    // compress2 replaces packed_size with the true length, which is what IDAT uses. On failure the
    // caller gets an empty string.
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    u32(header, static_cast<uint32_t>(im.w));
    u32(header, static_cast<uint32_t>(im.h));
    // The explicit 5 keeps the zero bytes, which would otherwise end the string after two.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packed_size));
    chunk(out, "IEND", "");
    return out;
}

}  // namespace mm
