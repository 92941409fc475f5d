#include "platform/sdl/sdl_bmp_header.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;  // the old OS/2 header, 16-bit sides
constexpr uint32_t InfoHeaderSize = 40;  // and the later ones, which begin the same way

// Compressions whose rows are stored as they are, so the size they need is known.
constexpr uint32_t uncompressed[] = {0 /* RGB */, 3 /* bit fields */, 6 /* alpha bit fields */};

uint32_t le16(const unsigned char* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

struct Claim {
    int64_t width;
    int64_t height;  // its size: a negative height only means the rows run top-down
    uint32_t bits;
    uint32_t compression;
};

template <typename... Args>
std::string format(const char* text, Args... args) {
    char line[200];
    std::snprintf(line, sizeof line, text, args...);
    return line;
}

// The bytes SDL reads for the pixels. Each row is padded to 4 bytes, but below 8 bits a pixel SDL
// does not need the last row's padding.
uint64_t pixel_bytes(const Claim& c) {
    uint64_t row_bits = static_cast<uint64_t>(c.width) * c.bits;
    uint64_t row = (row_bits + 31) / 32 * 4;
    uint64_t last = c.bits < 8 ? (row_bits + 7) / 8 : row;
    return row * static_cast<uint64_t>(c.height - 1) + last;
}

}  // namespace

namespace sdl {

std::string bmp_header_fault(SDL_RWops* stream) {
    const Sint64 start = SDL_RWtell(stream);
    const Sint64 size = SDL_RWsize(stream);
    unsigned char head[FileHeaderSize + InfoHeaderSize] = {};
    const size_t got = SDL_RWread(stream, head, 1, sizeof head);
    SDL_RWseek(stream, start, RW_SEEK_SET);
    if (start < 0 || size < start || got < FileHeaderSize + 4 || head[0] != 'B' || head[1] != 'M') return {};

    const uint32_t data_offset = le32(head + 10);
    const uint32_t header_size = le32(head + 14);
    const unsigned char* info = head + FileHeaderSize;
    Claim claim{};
    if (header_size == CoreHeaderSize && got >= FileHeaderSize + CoreHeaderSize) {
        claim = {le16(info + 4), le16(info + 6), le16(info + 10), 0};
    } else if (header_size >= InfoHeaderSize && got >= FileHeaderSize + InfoHeaderSize) {
        claim = {static_cast<int32_t>(le32(info + 4)), static_cast<int32_t>(le32(info + 8)), le16(info + 14),
                 le32(info + 16)};
    } else {
        return {};
    }
    if (claim.height < 0) claim.height = -claim.height;
    // SDL turns these down itself before it allocates anything.
    if (claim.width <= 0 || claim.height == 0) return {};

    if (claim.width > MaxPictureSide || claim.height > MaxPictureSide) {
        return format("its header claims %lldx%lld pixels, beyond the %dx%d a picture may have",
                      static_cast<long long>(claim.width), static_cast<long long>(claim.height), MaxPictureSide,
                      MaxPictureSide);
    }
    bool stored_as_is = false;
    for (uint32_t c : uncompressed) stored_as_is = stored_as_is || claim.compression == c;
    if (!stored_as_is) return {};
    // Where the pixels begin when the header does not say: at the least, right after it.
    const uint64_t data_start = data_offset != 0 ? data_offset : FileHeaderSize + header_size;
    const uint64_t needed = data_start + pixel_bytes(claim);
    const uint64_t file_size = static_cast<uint64_t>(size - start);
    if (needed > file_size) {
        return format("its header claims %lldx%lld pixels at %u bits, %llu bytes, in a file of %llu",
                      static_cast<long long>(claim.width), static_cast<long long>(claim.height), claim.bits,
                      static_cast<unsigned long long>(needed), static_cast<unsigned long long>(file_size));
    }
    return {};
}

}  // namespace sdl
