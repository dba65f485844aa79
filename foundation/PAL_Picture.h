#pragma once
// Picture files the engine admits: PNG, BMP and JPEG, told apart by their
// first bytes (never by name), each decoded by its own SDL2_image reader once
// the size in its header has been checked.
//
// Header fields read before decoding (offsets from the file's start):
//   PNG   8-byte signature 89 50 4E 47 0D 0A 1A 0A; the first chunk is IHDR
//         (length at 8, type at 12), uint32 width at 16 and height at 20,
//         big-endian
//   BMP   "BM"; uint32 DIB header size at 14 (little-endian); a 12-byte core
//         header has uint16 width at 18 and height at 20, larger headers
//         int32 width at 18 and height at 22 (negative height: rows top-down)
//   JPEG  FF D8 FF; then marker segments (FF, marker byte, big-endian uint16
//         length counting itself) up to the first frame header SOF0..SOF15
//         (not C4, C8 or CC): precision byte, uint16 height, uint16 width

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

namespace PAL {

enum class PictureFormat { kUnknown, kPNG, kBMP, kJPEG };

struct PictureHeader {
    PictureFormat format = PictureFormat::kUnknown;
    int32_t width = 0;
    int32_t height = 0;
};

// The same bound as the raw surface reader's.
constexpr int32_t kLargestPictureSide = 16384;

// The format and size a picture's first bytes declare. False for anything
// but an admitted format with a readable header.
bool ReadPictureHeader(const uint8_t* bytes, size_t size, PictureHeader& header);

// Decodes a picture held in memory; null for an unknown format, a side of 0
// or above kLargestPictureSide, or a damaged file. The caller frees it with
// SDL_FreeSurface.
SDL_Surface* LoadPicture(const uint8_t* bytes, size_t size);
// The same for a file; the path may use either separator.
SDL_Surface* LoadPicture(const char* path);

}  // namespace PAL
