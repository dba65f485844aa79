#pragma once
// A picture in memory as 8-bit RGBA pixels with the bottom row first, the
// layout OpenGL takes for texture uploads and pixel drawing. Surfaces come
// from picture files, from raw surface files, or, when nothing can be read,
// from a grey test pattern. Fully transparent pixels take the average colour
// of their visible neighbours, so that filtering and scaled mipmap levels do
// not bleed dark fringes around sprites.
//
// Raw surface file, little-endian:
//   offset 0   int32  format
//   offset 4   int32  width, 1..16384
//   offset 8   int32  height, 1..16384
//   offset 12  int32  pitch (read, not used for the size)
//   offset 16  width × height × 4 bytes of pixels in the surface's own
//              layout; exactly this many bytes follow the header
// Any other content gives the test pattern.

#include <array>
#include <cstdint>
#include <vector>

#include "Core_Object.h"

namespace Renderer {

class Picture;

class Surface : public Core::Object {
public:
    static constexpr int32_t kLargestRawSide = 16384;
    static constexpr int32_t kTestPatternSide = 256;

    // Decodes a picture file, else reads a raw surface file; an empty name,
    // a file that cannot be opened or a damaged raw file gives the test
    // pattern. The empty name touches no file.
    explicit Surface(const char* fileName);
    // Pitch width × 4, pixels all zero.
    Surface(int32_t width, int32_t height, int32_t format);

    // Decodes a PNG, BMP or JPEG file chosen by its name's suffix.
    bool LoadImage(const char* fileName);
    // A new surface converted from a decoded picture.
    static Core::SmartPointer<Surface> FromPicture(const Picture& picture);
    // 256 × 256 grey pattern: the pixel in row i, column j is i XOR j.
    void MakeTestPattern();

    int32_t GetFormat() const { return format; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetPitch() const { return pitch; }
    uint8_t* GetPixels() { return pixels.data(); }
    const uint8_t* GetPixels() const { return pixels.data(); }

private:
    Surface() = default;

    // False when the file cannot be opened or its header does not describe
    // exactly the bytes that follow it.
    bool LoadRawSurface(const char* fileName);
    void ConvertPicture(const Picture& picture);

    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    std::vector<uint8_t> pixels;
};

// A picture's pixels as a surface converted from it holds them: the bottom
// row first, fully transparent pixels coloured as below. Converts in place
// and takes the picture's buffer, leaving the picture empty of pixels.
// Touches nothing shared, so any thread may convert.
std::vector<uint8_t> ToSurfacePixels(Picture&& picture);

// The colour a fully transparent pixel of a picture takes: the average red,
// green and blue (truncated) of its visible neighbours among the eight around
// it, with alpha 0; without visible neighbours, its own colour and alpha.
std::array<uint8_t, 4> FillTransparentPixel(const Picture& picture, int32_t x, int32_t y);

}  // namespace Renderer
