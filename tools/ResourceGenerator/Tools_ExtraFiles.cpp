// The icon is an ICO container, little-endian, that SDL2_image reads:
//   0   uint16  reserved, 0
//   2   uint16  type, 1 (icon)
//   4   uint16  count of images
//   6   16 bytes per image:
//         uint8 width, uint8 height, uint8 palette size (0), uint8 reserved,
//         uint16 planes (1), uint16 bits per pixel (32),
//         uint32 bytes of the image, uint32 offset of the image
//   then each image: a 40-byte BITMAPINFOHEADER (height doubled for the
//   mask), the BGRA pixels from the bottom row up, and the 1-bit AND mask
//   from the bottom row up, rows padded to 4 bytes, bit 7 of the first byte
//   the leftmost pixel: 1 where the pixel is clear (SDL2_image makes every
//   pixel whose mask bit is 0 opaque).

#include "Tools_ExtraFiles.h"

#include <SDL_image.h>

#include <fstream>
#include <vector>

#include "Tools_Canvas.h"
#include "Tools_ResourceTables.h"

namespace Tools {
namespace {

void PutU16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& bytes, uint32_t value) {
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}

// The emblem: a cyan ship on a dark round plate.
void DrawIcon(Canvas& canvas) {
    const float side = float(canvas.Width());
    canvas.Disc(side / 2, side / 2, side / 2, Opaque(30, 30, 60));
    canvas.Triangle(side / 2, side * 0.15f, side * 0.8f, side * 0.8f, side * 0.2f, side * 0.8f, Opaque(40, 220, 230));
}

std::vector<uint8_t> IconImage(const Canvas& canvas) {
    const int32_t side = canvas.Width();
    const int32_t maskRowBytes = (side + 31) / 32 * 4;
    std::vector<uint8_t> bytes;
    PutU32(bytes, 40);
    PutU32(bytes, uint32_t(side));
    PutU32(bytes, uint32_t(side * 2));
    PutU16(bytes, 1);
    PutU16(bytes, 32);
    PutU32(bytes, 0);
    PutU32(bytes, uint32_t(side * side * 4 + maskRowBytes * side));
    for (int32_t i = 0; i < 4; ++i)
        PutU32(bytes, 0);
    const SDL_Surface* surface = canvas.Surface();
    for (int32_t row = side - 1; row >= 0; --row)
        for (int32_t column = 0; column < side; ++column) {
            const uint8_t* pixel = static_cast<const uint8_t*>(surface->pixels) + size_t(row) * surface->pitch + column * 4;
            bytes.insert(bytes.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
    for (int32_t row = side - 1; row >= 0; --row) {
        std::vector<uint8_t> mask(size_t(maskRowBytes), 0);
        for (int32_t column = 0; column < side; ++column) {
            const uint8_t* pixel = static_cast<const uint8_t*>(surface->pixels) + size_t(row) * surface->pitch + column * 4;
            if (pixel[3] == 0)
                mask[size_t(column / 8)] |= uint8_t(0x80 >> (column % 8));
        }
        bytes.insert(bytes.end(), mask.begin(), mask.end());
    }
    return bytes;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

}  // namespace

bool WriteGameIcon(const std::string& resources) {
    // The 32-pixel image first: SDL2_image takes the first of equal depth.
    static const int32_t kSides[] = {32, 16};
    std::vector<std::vector<uint8_t>> images;
    for (const int32_t side : kSides) {
        Canvas canvas(side, side);
        if (!canvas.Valid())
            return false;
        DrawIcon(canvas);
        images.push_back(IconImage(canvas));
    }
    std::vector<uint8_t> bytes;
    PutU16(bytes, 0);
    PutU16(bytes, 1);
    PutU16(bytes, uint32_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        bytes.push_back(uint8_t(kSides[i]));
        bytes.push_back(uint8_t(kSides[i]));
        bytes.push_back(0);
        bytes.push_back(0);
        PutU16(bytes, 1);
        PutU16(bytes, 32);
        PutU32(bytes, uint32_t(images[i].size()));
        PutU32(bytes, offset);
        offset += uint32_t(images[i].size());
    }
    for (const auto& image : images)
        bytes.insert(bytes.end(), image.begin(), image.end());
    return WriteBytes(resources + "/" + kIconFile, bytes);
}

bool WriteCursor(const std::string& resources) {
    // An arrow with its tip at the top-left corner, where the hotspot
    // (0, 32) from the bottom-left puts the mouse.
    Canvas canvas(kCursorSide, kCursorSide);
    if (!canvas.Valid())
        return false;
    canvas.Triangle(0, 0, 0, 26, 19, 19, Opaque(0, 0, 0));
    canvas.Triangle(1.5f, 3.5f, 1.5f, 22, 15, 17.5f, Opaque(255, 255, 255));
    canvas.Triangle(7, 18, 11, 16, 15, 30, Opaque(0, 0, 0));
    return IMG_SavePNG(canvas.Surface(), (resources + "/" + kCursorFile).c_str()) == 0;
}

bool WriteSkin(const std::string& resources) {
    Canvas canvas(kSkinSide, kSkinSide);
    if (!canvas.Valid())
        return false;
    canvas.Fill(0, 0, kSkinSide, kSkinSide, Opaque(255, 255, 255));
    return IMG_SavePNG(canvas.Surface(), (resources + "/" + kSkinFile).c_str()) == 0;
}

bool WriteStaticCollisionFiles(const std::string& resources) {
    // No content reads static contacts: every layer's file holds no element.
    for (const std::string& file : StaticCollisionFiles()) {
        std::ofstream stream(resources + "/" + file, std::ios::binary);
        stream << "Segments\n0\nCircles\n0\n";
        if (!stream)
            return false;
    }
    return true;
}

}  // namespace Tools
