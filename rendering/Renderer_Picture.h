#pragma once
// A decoded picture: 8-bit RGBA pixels with the top row first, as picture
// files store them, and its smooth resampling to another size.

#include <cstdint>
#include <string>
#include <vector>

namespace Renderer {

class Picture {
public:
    Picture() = default;
    // All pixels zero.
    Picture(int32_t width, int32_t height);

    // Decodes a PNG, BMP or JPEG file; false leaves the picture empty.
    bool Load(const std::string& path);

    // The picture resampled to the size: each target pixel averages the
    // source area it covers when shrinking and interpolates linearly between
    // source pixels when growing.
    Picture Scaled(int32_t width, int32_t height) const;

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    const uint8_t* GetPixel(int32_t x, int32_t y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    uint8_t* GetPixel(int32_t x, int32_t y) { return &pixels[(size_t(y) * width + x) * 4]; }
    std::vector<uint8_t>& GetPixels() { return pixels; }
    const std::vector<uint8_t>& GetPixels() const { return pixels; }

private:
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Resamples one picture to several sizes exactly as Picture::Scaled does, in
// one pass over the source: each source row is weighted by alpha once and
// summed across for every size, and only the rows a target row covers keep
// their sums, so no buffer grows with the whole picture. A mip chain scales
// every level from the full picture this way.
class PictureScaler {
public:
    // The picture must outlive the scaler and stay unchanged.
    explicit PictureScaler(const Picture& source);

    Picture Scaled(int32_t width, int32_t height);
    // One picture per size, in the order given.
    std::vector<Picture> ScaledAll(const std::vector<PictureSize>& sizes);

private:
    const Picture& source;
};

// Whether a file is decoded as a picture: its upper-cased name ends in ".PNG",
// ".BMP" or ".JPG". Any other file is read as a raw surface.
bool IsPictureFileName(const std::string& fileName);

}  // namespace Renderer
