/*
 * Scales an RGBA picture in two passes, first across each row and then down the columns, with
 * colours weighted by alpha. A list of source positions and weights is worked out once per target
 * column and row, and both passes add up from it. Because results are compared bit for bit, the
 * float type, the order of the sums and the rounding are part of the result.
 */
#pragma once
// The picture resampler as first written: the whole picture weighted into
// one float buffer and a zeroed buffer of every row's sums, each size on its
// own. The tests hold the picture scaler to it bit for bit, and the
// benchmarks measure the scaler beside it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "Renderer_Picture.h"

namespace RenderingTest {

inline std::vector<uint8_t> ReferenceScaled(const Renderer::Picture& picture, int32_t targetWidth, int32_t targetHeight) {
    const int32_t width = picture.GetWidth();
    const int32_t height = picture.GetHeight();
    // An unchanged size returns the bytes as they are, which also keeps the colour of fully
    // transparent pixels; the passes below would turn it to 0.
    if (targetWidth == width && targetHeight == height)
        return std::vector<uint8_t>(picture.GetPixel(0, 0), picture.GetPixel(0, 0) + size_t(width) * height * 4);
    // Gives each target position its first source index and the weights from there on. Shrinking 3
    // to 2 has scale 1.5: target 0 covers 0 to 1.5 and gets weights 2/3 and 1/3 from index 0.
    const auto footprints = [](int32_t sourceSize, int32_t targetSize) {
        std::vector<std::pair<int32_t, std::vector<float>>> result(targetSize);
        const float scale = float(sourceSize) / float(targetSize);
        for (int32_t target = 0; target < targetSize; ++target) {
            auto& [first, weights] = result[target];
            if (sourceSize > targetSize) {
                const float begin = float(target) * scale;
                const float end = float(target + 1) * scale;
                first = int32_t(begin);
                // A source pixel that starts exactly at the end is left out, and the minimum stops
                // rounding from passing the last one.
                const int32_t last = std::min(sourceSize - 1, int32_t(std::ceil(end)) - 1);
                for (int32_t source = first; source <= last; ++source)
                    weights.push_back((std::min(end, float(source + 1)) - std::max(begin, float(source))) / scale);
            } else {
                // Enlarging 2 to 4, target 1 has its centre at 1.5 * 0.5 - 0.5 = 0.25: weights
                // 0.75 and 0.25.
                const float centre =
                    std::clamp((float(target) + 0.5f) * scale - 0.5f, 0.0f, float(sourceSize - 1));
                first = int32_t(centre);
                const float fraction = centre - float(first);
                weights.push_back(1.0f - fraction);
                // At the last source pixel the fraction is 0, so no neighbour past the edge is
                // read.
                if (fraction > 0.0f)
                    weights.push_back(fraction);
            }
        }
        return result;
    };
    const auto columns = footprints(width, targetWidth);
    const auto rows = footprints(height, targetHeight);
    std::vector<float> source(size_t(width) * height * 4);
    for (size_t pixel = 0; pixel < source.size(); pixel += 4) {
        const uint8_t* bytes = picture.GetPixel(0, 0) + pixel;
        const float alpha = float(bytes[3]);
        source[pixel] = float(bytes[0]) * alpha;
        source[pixel + 1] = float(bytes[1]) * alpha;
        source[pixel + 2] = float(bytes[2]) * alpha;
        source[pixel + 3] = alpha;
    }
    std::vector<float> across(size_t(targetWidth) * height * 4, 0.0f);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < targetWidth; ++x)
            for (size_t k = 0; k < columns[x].second.size(); ++k)
                for (int channel = 0; channel < 4; ++channel)
                    across[(size_t(y) * targetWidth + x) * 4 + channel] +=
                        source[(size_t(y) * width + columns[x].first + k) * 4 + channel] * columns[x].second[k];
    const auto toByte = [](float value) { return uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f); };
    std::vector<uint8_t> target(size_t(targetWidth) * targetHeight * 4);
    for (int32_t y = 0; y < targetHeight; ++y) {
        for (int32_t x = 0; x < targetWidth; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (size_t k = 0; k < rows[y].second.size(); ++k)
                for (int channel = 0; channel < 4; ++channel)
                    sum[channel] += across[((rows[y].first + k) * targetWidth + x) * 4 + channel] * rows[y].second[k];
            uint8_t* pixel = &target[(size_t(y) * targetWidth + x) * 4];
            // Dividing by the summed alpha undoes the weighting; a sum of 0 gives black.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = sum[3] > 0.0f ? toByte(sum[channel] / sum[3]) : 0;
            pixel[3] = toByte(sum[3]);
        }
    }
    return target;
}

}  // namespace RenderingTest
