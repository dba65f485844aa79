/*
 * Identifies PNG, BMP and JPEG pictures from their bytes and decodes them into SDL surfaces. The
 * path overload reads the whole file and passes it to the memory overload, which has
 * ReadPictureHeader try the three header readers in turn. The declared sides are checked against
 * the bound before a decoder runs, so an oversized picture is refused without being decoded. The
 * decoded surface must then match the declared size.
 */
#include "PAL_Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "PAL_Platform.h"

namespace PAL {

namespace {

uint32_t BigEndian32(const uint8_t* bytes) {
    // Each byte is widened to unsigned first, since shifting a promoted int by 24 could run into
    // its sign bit.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

uint16_t BigEndian16(const uint8_t* bytes) { return uint16_t(bytes[0] << 8 | bytes[1]); }

uint32_t LittleEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[3]) << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0];
}

uint16_t LittleEndian16(const uint8_t* bytes) { return uint16_t(bytes[1] << 8 | bytes[0]); }

// Sides beyond int32 are clamped, so the bound check sees them as too large.
int32_t Side(uint32_t value) { return value > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(value); }

bool ReadPNGHeader(const uint8_t* bytes, size_t size, PictureHeader& header) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes reach just past the height, which occupies offsets 20 to 23.
    if (size < 24 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    header.format = PictureFormat::kPNG;
    header.width = Side(BigEndian32(bytes + 16));
    header.height = Side(BigEndian32(bytes + 20));
    return true;
}

bool ReadBMPHeader(const uint8_t* bytes, size_t size, PictureHeader& header) {
    if (size < 18 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t dibSize = LittleEndian32(bytes + 14);
    if (dibSize == 12) {
        if (size < 22)
            return false;
        header.width = LittleEndian16(bytes + 18);
        header.height = LittleEndian16(bytes + 20);
    } else {
        if (dibSize < 16 || size < 26)
            return false;
        // The fields are signed, and widening them to 64 bits lets even the lowest value be
        // negated. A height of -200 becomes 200; -2147483648 becomes 2147483648 and is then
        // clamped to INT32_MAX.
        const auto width = int64_t(int32_t(LittleEndian32(bytes + 18)));
        const auto height = int64_t(int32_t(LittleEndian32(bytes + 22)));
        header.width = Side(uint32_t(std::min<int64_t>(std::llabs(width), INT32_MAX)));
        header.height = Side(uint32_t(std::min<int64_t>(std::llabs(height), INT32_MAX)));
    }
    header.format = PictureFormat::kBMP;
    return true;
}

bool IsFrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments from offset 2, just after the start-of-image marker, until a frame
// header gives the size. A first segment of length 16 moves the position to 2 + 2 + 16 = 20.
bool ReadJPEGHeader(const uint8_t* bytes, size_t size, PictureHeader& header) {
    if (size < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF)
            return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // Markers without a segment.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // Either marker before a frame header means that no size was declared ahead of the picture
        // data.
        if (marker == 0xD9 || marker == 0xDA)  // end of image, start of scan
            return false;
        const uint16_t length = BigEndian16(bytes + at + 2);
        if (length < 2)
            return false;
        if (IsFrameHeader(marker)) {
            // Length 7 covers the length field (2), precision (1), height (2) and width (2); with
            // the two marker bytes that makes the 9 bytes needed here.
            if (length < 7 || at + 9 > size)
                return false;
            header.format = PictureFormat::kJPEG;
            header.height = BigEndian16(bytes + at + 5);
            header.width = BigEndian16(bytes + at + 7);
            return true;
        }
        at += 2 + size_t(length);
    }
    return false;
}

}  // namespace

// The readers fill the header only after their checks pass, so a false result leaves it at
// kUnknown with sides of 0.
bool ReadPictureHeader(const uint8_t* bytes, size_t size, PictureHeader& header) {
    header = PictureHeader();
    if (!bytes)
        return false;
    return ReadPNGHeader(bytes, size, header) || ReadBMPHeader(bytes, size, header) ||
           ReadJPEGHeader(bytes, size, header);
}

SDL_Surface* LoadPicture(const uint8_t* bytes, size_t size) {
    PictureHeader header;
    // SDL_RWFromConstMem takes the size as an int, so larger buffers are refused before the cast.
    if (size > size_t(INT32_MAX) || !ReadPictureHeader(bytes, size, header))
        return nullptr;
    if (header.width < 1 || header.width > kLargestPictureSide || header.height < 1 ||
        header.height > kLargestPictureSide)
        return nullptr;
    // The stream reads the caller's bytes in place, without a copy, and is closed before this
    // function returns.
    SDL_RWops* source = SDL_RWFromConstMem(bytes, int(size));
    if (!source)
        return nullptr;
    SDL_Surface* picture = nullptr;
    switch (header.format) {
        case PictureFormat::kPNG: picture = IMG_LoadPNG_RW(source); break;
        case PictureFormat::kBMP: picture = IMG_LoadBMP_RW(source); break;
        case PictureFormat::kJPEG: picture = IMG_LoadJPG_RW(source); break;
        case PictureFormat::kUnknown: break;
    }
    // The IMG_Load readers for a single format leave the stream open, so it is closed here whether
    // or not decoding worked.
    SDL_RWclose(source);
    // A decoder that read another size than the header's is not trusted.
    if (picture && (picture->w != header.width || picture->h != header.height)) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    return picture;
}

SDL_Surface* LoadPicture(const char* path) {
    // A null path becomes an empty one, which opens no file and so answers null.
    std::ifstream file(ResolvePath(path ? path : ""), std::ios::binary);
    if (!file)
        return nullptr;
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives size 0, which the header readers reject.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadPicture(bytes.data(), bytes.size());
}

}  // namespace PAL
