#include "Renderer_Picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "Renderer_Platform.h"

namespace Renderer {

namespace {

// The source pixels one target pixel along an axis draws from, and how much
// each counts.
struct Footprint {
    int32_t first = 0;
    std::vector<float> weights;
};

// Shrinking averages the covered area; growing interpolates linearly between
// the two nearest pixel centres. Equal sizes map each pixel onto itself.
std::vector<Footprint> MakeFootprints(int32_t sourceSize, int32_t targetSize) {
    std::vector<Footprint> footprints(targetSize);
    const float scale = float(sourceSize) / float(targetSize);
    for (int32_t target = 0; target < targetSize; ++target) {
        Footprint& footprint = footprints[target];
        if (sourceSize > targetSize) {
            const float begin = float(target) * scale;
            const float end = float(target + 1) * scale;
            footprint.first = int32_t(begin);
            const int32_t last = std::min(sourceSize - 1, int32_t(std::ceil(end)) - 1);
            for (int32_t source = footprint.first; source <= last; ++source) {
                const float covered = std::min(end, float(source + 1)) - std::max(begin, float(source));
                footprint.weights.push_back(covered / scale);
            }
        } else {
            const float centre = std::clamp((float(target) + 0.5f) * scale - 0.5f, 0.0f, float(sourceSize - 1));
            footprint.first = int32_t(centre);
            const float fraction = centre - float(footprint.first);
            footprint.weights.push_back(1.0f - fraction);
            if (fraction > 0.0f)
                footprint.weights.push_back(fraction);
        }
    }
    return footprints;
}

uint8_t ToByte(float value) { return uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

}  // namespace

bool IsPictureFileName(const std::string& fileName) {
    std::string upper = fileName;
    for (char& character : upper)
        character = char(std::toupper(static_cast<unsigned char>(character)));
    const auto endsWith = [&upper](const char* suffix) {
        const size_t length = std::strlen(suffix);
        return upper.size() >= length && upper.compare(upper.size() - length, length, suffix) == 0;
    };
    return endsWith(".PNG") || endsWith(".BMP") || endsWith(".JPG");
}

Picture::Picture(int32_t width, int32_t height)
    : width(width), height(height), pixels(size_t(width) * size_t(height) * 4, 0) {}

bool Picture::Load(const std::string& path) {
    int32_t decodedWidth = 0;
    int32_t decodedHeight = 0;
    std::vector<uint8_t> decoded;
    if (!Platform::DecodePicture(path, decodedWidth, decodedHeight, decoded))
        return false;
    width = decodedWidth;
    height = decodedHeight;
    pixels.swap(decoded);
    return true;
}

Picture Picture::Scaled(int32_t targetWidth, int32_t targetHeight) const {
    return PictureScaler(*this).Scaled(targetWidth, targetHeight);
}

PictureScaler::PictureScaler(const Picture& source)
    : source(source), premultipliedRow(size_t(std::max(source.GetWidth(), 0)) * 4) {}

// Colours are weighted by their alpha, so that invisible pixels lend no
// colour to visible ones: (r·a, g·a, b·a, a) per pixel. The products are
// exact in floats.
const float* PictureScaler::PremultipliedRow(int32_t y) {
    const uint8_t* pixel = source.GetPixel(0, y);
    float* value = premultipliedRow.data();
    const size_t floats = premultipliedRow.size();
    for (size_t index = 0; index < floats; index += 4) {
        const float alpha = float(pixel[index + 3]);
        value[index + 0] = float(pixel[index + 0]) * alpha;
        value[index + 1] = float(pixel[index + 1]) * alpha;
        value[index + 2] = float(pixel[index + 2]) * alpha;
        value[index + 3] = alpha;
    }
    return value;
}

float* PictureScaler::Band(size_t size) {
    if (size > bandSize) {
        band.reset(new float[size]);
        bandSize = size;
    }
    return band.get();
}

Picture PictureScaler::Scaled(int32_t targetWidth, int32_t targetHeight) {
    const int32_t width = source.GetWidth();
    const int32_t height = source.GetHeight();
    if (targetWidth == width && targetHeight == height)
        return source;
    Picture target(targetWidth, targetHeight);
    if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0)
        return target;

    // Rows first, then columns. Each sum starts at zero and adds its terms in
    // footprint order, so the result is the same bit for bit however the
    // buffers are laid out or reused.
    const std::vector<Footprint> columns = MakeFootprints(width, targetWidth);
    const std::vector<Footprint> rows = MakeFootprints(height, targetHeight);

    // Only the source rows one target row covers keep their sums across, in
    // a ring: source row r in slot r % bandRows. Footprints only move down,
    // so a row is summed once and overwritten only when no longer needed.
    size_t bandRows = 1;
    for (const Footprint& footprint : rows)
        bandRows = std::max(bandRows, footprint.weights.size());
    const size_t rowFloats = size_t(targetWidth) * 4;
    float* const across = Band(bandRows * rowFloats);
    int32_t summedEnd = 0;
    const auto sumRowAcross = [&](int32_t y) {
        float* row = &across[size_t(y) % bandRows * rowFloats];
        const float* values = PremultipliedRow(y);
        for (int32_t x = 0; x < targetWidth; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const Footprint& footprint = columns[x];
            const float* weights = footprint.weights.data();
            const size_t count = footprint.weights.size();
            const float* value = &values[size_t(footprint.first) * 4];
            for (size_t k = 0; k < count; ++k, value += 4) {
                for (int channel = 0; channel < 4; ++channel)
                    sum[channel] += value[channel] * weights[k];
            }
            std::copy(sum, sum + 4, &row[size_t(x) * 4]);
        }
    };

    for (int32_t y = 0; y < targetHeight; ++y) {
        const Footprint& footprint = rows[y];
        const int32_t end = footprint.first + int32_t(footprint.weights.size());
        for (int32_t sourceRow = std::max(summedEnd, footprint.first); sourceRow < end; ++sourceRow)
            sumRowAcross(sourceRow);
        summedEnd = std::max(summedEnd, end);
        // The band rows this target row reads, in footprint order.
        const float* weights = footprint.weights.data();
        const size_t count = footprint.weights.size();
        bandRowsOfRow.resize(count);
        for (size_t k = 0; k < count; ++k)
            bandRowsOfRow[k] = &across[(footprint.first + k) % bandRows * rowFloats];
        for (int32_t x = 0; x < targetWidth; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (size_t k = 0; k < count; ++k) {
                const float* value = bandRowsOfRow[k] + size_t(x) * 4;
                for (int channel = 0; channel < 4; ++channel)
                    sum[channel] += value[channel] * weights[k];
            }
            uint8_t* pixel = target.GetPixel(x, y);
            // A fully transparent result keeps black; the surface conversion
            // colours it from its neighbours.
            const float alpha = sum[3];
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = alpha > 0.0f ? ToByte(sum[channel] / alpha) : 0;
            pixel[3] = ToByte(alpha);
        }
    }
    return target;
}

}  // namespace Renderer
