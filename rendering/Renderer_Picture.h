#pragma once
// A decoded picture: 8-bit RGBA pixels with the top row first, as picture
// files store them, and its smooth resampling to another size.

#include <cstdint>
#include <memory>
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

private:
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Resamples one picture to several sizes exactly as Picture::Scaled does,
// reusing its working buffers from size to size: a mip chain scales every
// level from the full picture. Pixels are weighted by alpha one source row
// at a time and only the rows a target row covers keep their sums, so no
// buffer grows with the whole picture: fresh memory costs far more to touch
// than the arithmetic redone for each size.
class PictureScaler {
public:
    // The picture must outlive the scaler and stay unchanged.
    explicit PictureScaler(const Picture& source);

    Picture Scaled(int32_t width, int32_t height);

private:
    const float* PremultipliedRow(int32_t y);
    float* Band(size_t size);

    const Picture& source;
    std::vector<float> premultipliedRow;
    // Every value is written before it is read, so it starts uninitialised.
    std::unique_ptr<float[]> band;
    size_t bandSize = 0;
    // The band rows one target row sums, kept to spare an allocation a row.
    std::vector<const float*> bandRowsOfRow;
};

// Whether a file is decoded as a picture: its upper-cased name ends in ".PNG",
// ".BMP" or ".JPG". Any other file is read as a raw surface.
bool IsPictureFileName(const std::string& fileName);

}  // namespace Renderer
