#include "Renderer_Picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "Renderer_Platform.h"

namespace Renderer {

namespace {

// Four channels worked on at once. Each lane does exactly the scalar
// arithmetic, so the results are the same bit for bit.
using Float4 = float __attribute__((vector_size(16)));

// The source pixels each target pixel along an axis draws from, and how much
// each counts: target t reads counts[t] pixels from firsts[t] on, weighted by
// weights[offsets[t]] onwards.
struct Footprints {
    std::vector<int32_t> firsts;
    std::vector<int32_t> counts;
    std::vector<size_t> offsets;
    std::vector<float> weights;
    int32_t largestCount = 1;

    const float* WeightsOf(int32_t target) const { return &weights[offsets[size_t(target)]]; }
};

// Shrinking averages the covered area; growing interpolates linearly between
// the two nearest pixel centres. Equal sizes map each pixel onto itself.
Footprints MakeFootprints(int32_t sourceSize, int32_t targetSize) {
    Footprints footprints;
    footprints.firsts.resize(size_t(targetSize));
    footprints.counts.resize(size_t(targetSize));
    footprints.offsets.resize(size_t(targetSize));
    const float scale = float(sourceSize) / float(targetSize);
    for (int32_t target = 0; target < targetSize; ++target) {
        const size_t offset = footprints.weights.size();
        int32_t first = 0;
        if (sourceSize > targetSize) {
            const float begin = float(target) * scale;
            const float end = float(target + 1) * scale;
            first = int32_t(begin);
            const int32_t last = std::min(sourceSize - 1, int32_t(std::ceil(end)) - 1);
            for (int32_t source = first; source <= last; ++source) {
                const float covered = std::min(end, float(source + 1)) - std::max(begin, float(source));
                footprints.weights.push_back(covered / scale);
            }
        } else {
            const float centre = std::clamp((float(target) + 0.5f) * scale - 0.5f, 0.0f, float(sourceSize - 1));
            first = int32_t(centre);
            const float fraction = centre - float(first);
            footprints.weights.push_back(1.0f - fraction);
            if (fraction > 0.0f)
                footprints.weights.push_back(fraction);
        }
        const auto count = int32_t(footprints.weights.size() - offset);
        footprints.firsts[size_t(target)] = first;
        footprints.counts[size_t(target)] = count;
        footprints.offsets[size_t(target)] = offset;
        footprints.largestCount = std::max(footprints.largestCount, count);
    }
    return footprints;
}

// Source rows are summed across this many at a time.
constexpr int32_t kRowsAtOnce = 4;

// Columns [begin, end) in which some of the rows summed together has a
// visible pixel. Elsewhere every weighted value is zero, and adding zero
// leaves a sum as it is, so only these columns are summed.
struct Span {
    int32_t begin;
    int32_t end;
};

// Sums kRowsAtOnce rows across. Every sum starts at zero and adds its terms
// in footprint order; the rows' sums are independent chains of additions, so
// side by side they do not wait on each other, and they share the weights.
void SumAcross(const Float4* const (&rows)[kRowsAtOnce], const std::vector<Span>& visible,
               const Footprints& columns, Float4* const (&sums)[kRowsAtOnce]) {
    const auto targets = int32_t(columns.firsts.size());
    size_t span = 0;
    for (int32_t target = 0; target < targets; ++target) {
        const int32_t first = columns.firsts[size_t(target)];
        const int32_t end = first + columns.counts[size_t(target)];
        const float* weights = columns.WeightsOf(target);
        Float4 sum0 = {};
        Float4 sum1 = {};
        Float4 sum2 = {};
        Float4 sum3 = {};
        // Footprints never move left, so neither does the first span used.
        while (span < visible.size() && visible[span].end <= first)
            ++span;
        for (size_t next = span; next < visible.size() && visible[next].begin < end; ++next) {
            const int32_t stop = std::min(end, visible[next].end);
            for (int32_t x = std::max(first, visible[next].begin); x < stop; ++x) {
                const float weight = weights[x - first];
                sum0 += rows[0][x] * weight;
                sum1 += rows[1][x] * weight;
                sum2 += rows[2][x] * weight;
                sum3 += rows[3][x] * weight;
            }
        }
        sums[0][target] = sum0;
        sums[1][target] = sum1;
        sums[2][target] = sum2;
        sums[3][target] = sum3;
    }
}

uint8_t ToByte(float value) { return uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

// One target size's resampling, fed the source rows in order: rows first,
// then columns. Only the source rows the pending target rows cover keep their
// sums across, in a ring: source row r in slot r % bandRows. Footprints only
// move down, so a row is overwritten only when no target row still needs it.
class Resampling {
public:
    Resampling(int32_t sourceWidth, int32_t sourceHeight, Picture& target)
        : target(target),
          columns(MakeFootprints(sourceWidth, target.GetWidth())),
          rows(MakeFootprints(sourceHeight, target.GetHeight())),
          bandRows(size_t(rows.largestCount + kRowsAtOnce - 1)),
          rowLength(size_t(target.GetWidth())),
          band(bandRows * rowLength),
          discarded(rowLength),
          sums(rowLength) {}

    // Sums source rows y onwards across, `count` of them real and the rest
    // repeats whose sums are dropped, then finishes every target row they
    // complete.
    void AddSourceRows(int32_t y, int32_t count, const Float4* const (&values)[kRowsAtOnce],
                       const std::vector<Span>& visible) {
        Float4* across[kRowsAtOnce];
        for (int32_t row = 0; row < kRowsAtOnce; ++row)
            across[row] = row < count ? &band[size_t(y + row) % bandRows * rowLength] : discarded.data();
        SumAcross(values, visible, columns, across);
        while (nextRow < target.GetHeight() &&
               rows.firsts[size_t(nextRow)] + rows.counts[size_t(nextRow)] <= y + count)
            FinishRow(nextRow++);
    }

private:
    void FinishRow(int32_t y) {
        const float* weights = rows.WeightsOf(y);
        const int32_t first = rows.firsts[size_t(y)];
        const int32_t count = rows.counts[size_t(y)];
        Float4* const sum = sums.data();
        std::fill(sums.begin(), sums.end(), Float4{});
        for (int32_t k = 0; k < count; ++k) {
            const Float4* across = &band[size_t(first + k) % bandRows * rowLength];
            const float weight = weights[k];
            for (size_t x = 0; x < rowLength; ++x)
                sum[x] += across[x] * weight;
        }
        uint8_t* pixel = target.GetPixel(0, y);
        for (size_t x = 0; x < rowLength; ++x, pixel += 4) {
            // A fully transparent result keeps black; the surface conversion
            // colours it from its neighbours.
            const float alpha = sum[x][3];
            if (alpha > 0.0f) {
                const Float4 colour = sum[x] / alpha;
                for (int channel = 0; channel < 3; ++channel)
                    pixel[channel] = ToByte(colour[channel]);
            } else {
                pixel[0] = pixel[1] = pixel[2] = 0;
            }
            pixel[3] = ToByte(alpha);
        }
    }

    Picture& target;
    const Footprints columns;
    const Footprints rows;
    const size_t bandRows;
    const size_t rowLength;
    std::vector<Float4> band;
    std::vector<Float4> discarded;
    std::vector<Float4> sums;
    int32_t nextRow = 0;
};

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

PictureScaler::PictureScaler(const Picture& source) : source(source) {}

Picture PictureScaler::Scaled(int32_t targetWidth, int32_t targetHeight) {
    return std::move(ScaledAll({{targetWidth, targetHeight}}).front());
}

std::vector<Picture> PictureScaler::ScaledAll(const std::vector<PictureSize>& sizes) {
    const int32_t width = source.GetWidth();
    const int32_t height = source.GetHeight();
    std::vector<Picture> targets;
    targets.reserve(sizes.size());
    std::vector<std::unique_ptr<Resampling>> resamplings;
    for (const PictureSize& size : sizes) {
        if (size.width == width && size.height == height) {
            targets.push_back(source);
            continue;
        }
        targets.emplace_back(std::max(size.width, 0), std::max(size.height, 0));
        if (width > 0 && height > 0 && size.width > 0 && size.height > 0)
            resamplings.push_back(std::make_unique<Resampling>(width, height, targets.back()));
    }
    if (resamplings.empty())
        return targets;

    // Colours are weighted by their alpha, so that invisible pixels lend no
    // colour to visible ones: (r·a, g·a, b·a, a) per pixel. The products are
    // exact in floats.
    std::vector<Float4> premultiplied(size_t(kRowsAtOnce) * size_t(width));
    std::vector<uint8_t> columnVisible(static_cast<size_t>(width));
    std::vector<Span> visible;
    for (int32_t y = 0; y < height; y += kRowsAtOnce) {
        const int32_t count = std::min(kRowsAtOnce, height - y);
        const Float4* values[kRowsAtOnce];
        std::fill(columnVisible.begin(), columnVisible.end(), uint8_t(0));
        for (int32_t row = 0; row < kRowsAtOnce; ++row) {
            Float4* value = &premultiplied[size_t(row) * size_t(width)];
            values[row] = value;
            if (row >= count) {
                values[row] = values[count - 1];
                continue;
            }
            const uint8_t* pixel = source.GetPixel(0, y + row);
            for (int32_t x = 0; x < width; ++x, pixel += 4) {
                const Float4 colour = {float(pixel[0]), float(pixel[1]), float(pixel[2]), 1.0f};
                value[x] = colour * float(pixel[3]);
                columnVisible[size_t(x)] |= pixel[3];
            }
        }
        visible.clear();
        for (int32_t x = 0; x < width; ++x) {
            if (!columnVisible[size_t(x)])
                continue;
            if (visible.empty() || visible.back().end != x)
                visible.push_back({x, x + 1});
            else
                visible.back().end = x + 1;
        }
        for (const auto& resampling : resamplings)
            resampling->AddSourceRows(y, count, values, visible);
    }
    return targets;
}

}  // namespace Renderer
