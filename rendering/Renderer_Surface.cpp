/*
 * Fills a surface's pixels by one of three routes: a decoded picture, the bytes of a raw surface
 * file, or a computed grey pattern. A picture goes through ConvertPicture to ToSurfacePixels,
 * which first colours transparent pixels row by row with TransparentRowFiller and then turns the
 * rows upside down. Raw bytes are taken as they stand, with neither step. Both loaders change the
 * surface only once they have succeeded, so a failed attempt leaves nothing for the next route to
 * clear. FillTransparentPixel works out the same colouring for a single pixel.
 */
#include "Renderer_Surface.h"

#include <algorithm>
#include <cstring>

#include "Core_File.h"
#include "Renderer_Picture.h"

namespace Renderer {

Surface::Surface(const char* fileName) {
    const bool named = fileName && fileName[0] != '\0';
    // The picture decoder goes first and the raw reader runs only if it returns false, so a raw
    // file with a picture suffix still gets its turn.
    if (named && (LoadImage(fileName) || LoadRawSurface(fileName)))
        return;
    MakeTestPattern();
}

// The names in the initialisers are the parameters, not the members. The size is multiplied as
// size_t from the first factor on, so width and height must not be negative.
Surface::Surface(int32_t width, int32_t height, int32_t format)
    : format(format), width(width), height(height), pitch(width * 4), pixels(size_t(width) * height * 4, 0) {}

bool Surface::LoadImage(const char* fileName) {
    if (!IsPictureFileName(fileName))
        return false;
    Picture picture;
    if (!picture.Load(fileName))
        return false;
    ConvertPicture(picture);
    return true;
}

Core::SmartPointer<Surface> Surface::FromPicture(const Picture& picture) {
    // The private default constructor leaves the surface empty, so no test pattern is computed
    // only to be replaced.
    Core::SmartPointer<Surface> surface = new ("Renderer_Surface", __LINE__) Surface();
    surface->ConvertPicture(picture);
    return surface;
}

void Surface::MakeTestPattern() {
    format = 0;
    width = kTestPatternSide;
    height = kTestPatternSide;
    pitch = width * 4;
    // The loops below write every byte, so whatever an earlier image left in the buffer does not
    // show through.
    pixels.resize(size_t(width) * height * 4);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            uint8_t* pixel = &pixels[(size_t(row) * width + column) * 4];
            // Both indices stay below 256, so the XOR fits a byte: row 3, column 5 gives 6.
            const auto grey = uint8_t(row ^ column);
            pixel[0] = grey;
            pixel[1] = grey;
            pixel[2] = grey;
            pixel[3] = 255;
        }
    }
}

bool Surface::LoadRawSurface(const char* fileName) {
    Core::DiskFile file(fileName, Core::DiskFile::kRead);
    if (file.HasFailed())
        return false;
    int32_t rawFormat = 0;
    int32_t rawWidth = 0;
    int32_t rawHeight = 0;
    int32_t rawPitch = 0;
    file >> rawFormat >> rawWidth >> rawHeight >> rawPitch;
    if (file.HasFailed() || rawWidth < 1 || rawWidth > kLargestRawSide || rawHeight < 1 || rawHeight > kLargestRawSide)
        return false;
    // A 2 × 2 surface needs 16 bytes after the header. Comparing with the bytes really left,
    // before the vector is made, keeps a wrong header from causing a large allocation.
    const uint64_t size = uint64_t(rawWidth) * uint64_t(rawHeight) * 4;
    if (file.GetBytesLeft() != size)
        return false;
    // Read into a local buffer first, so that a read that fails midway leaves the surface's own
    // pixels and sizes as they were.
    std::vector<uint8_t> rawPixels(size);
    file.Read(rawPixels.data(), rawPixels.size());
    if (file.HasFailed())
        return false;
    format = rawFormat;
    width = rawWidth;
    height = rawHeight;
    pitch = rawPitch;
    pixels.swap(rawPixels);
    return true;
}

namespace {

// Colours the transparent pixels of one converted row as FillTransparentPixel
// does, reading the picture's rows above and below where they exist. Visible
// neighbours are counted per column first, so that a transparent pixel with
// none, the usual case inside empty areas, costs one sum of three counts.
class TransparentRowFiller {
public:
    explicit TransparentRowFiller(int32_t width) : width(width), visibleInColumn(size_t(width) + 2) {}

    // `converted` may be the picture's own row y. Row y - 1 has then been filled already, but its
    // filled pixels keep alpha 0 and so still do not count as visible.
    void Fill(const Picture& picture, int32_t y, uint8_t* converted) {
        const uint8_t* row = picture.GetPixel(0, y);
        if (!HasTransparentPixel(row))
            return;
        const uint8_t* above = y > 0 ? picture.GetPixel(0, y - 1) : nullptr;
        const uint8_t* below = y + 1 < picture.GetHeight() ? picture.GetPixel(0, y + 1) : nullptr;
        // Column x + 1 holds column x's count; the two outer columns stay 0.
        uint8_t* visible = visibleInColumn.data() + 1;
        for (int32_t x = 0; x < width; ++x) {
            const size_t alpha = size_t(x) * 4 + 3;
            visible[x] = uint8_t((row[alpha] != 0) + (above && above[alpha] != 0) + (below && below[alpha] != 0));
        }
        const uint8_t* rows[3] = {above, row, below};
        for (int32_t x = 0; x < width; ++x) {
            // The pixel itself is transparent and adds 0 to its column's count, so the three
            // counts together cover exactly its neighbours. The outer zero columns let x - 1 and x
            // + 1 run past the row's ends.
            if (row[size_t(x) * 4 + 3] != 0 || visible[x - 1] + visible[x] + visible[x + 1] == 0)
                continue;
            // Sums of at most eight bytes are exact, as the float sums are.
            int32_t sum[3] = {0, 0, 0};
            int32_t count = 0;
            for (const uint8_t* neighbourRow : rows) {
                if (!neighbourRow)
                    continue;
                // Clamped to the row: x = 0 looks at columns 0 and 1, and a picture one pixel wide
                // at column 0 alone.
                for (int32_t neighbourX = std::max(x - 1, 0); neighbourX <= std::min(x + 1, width - 1); ++neighbourX) {
                    const uint8_t* neighbour = neighbourRow + size_t(neighbourX) * 4;
                    if (neighbour[3] == 0)
                        continue;
                    sum[0] += neighbour[0];
                    sum[1] += neighbour[1];
                    sum[2] += neighbour[2];
                    ++count;
                }
            }
            uint8_t* pixel = converted + size_t(x) * 4;
            // The count is at least 1 here, because the test above skipped pixels without visible
            // neighbours. The cast truncates: reds 10, 20 and 25 give 55 / 3 = 18.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = uint8_t(float(sum[channel]) / float(count));
            pixel[3] = 0;
        }
    }

private:
    bool HasTransparentPixel(const uint8_t* row) const {
        for (int32_t x = 0; x < width; ++x) {
            if (row[size_t(x) * 4 + 3] == 0)
                return true;
        }
        return false;
    }

    const int32_t width;
    std::vector<uint8_t> visibleInColumn;
};

}  // namespace

void Surface::ConvertPicture(const Picture& picture) {
    format = 0;
    width = picture.GetWidth();
    height = picture.GetHeight();
    pitch = width * 4;
    // Converting uses up its argument, so it is given a copy and the caller's picture stays
    // unchanged.
    pixels = ToSurfacePixels(Picture(picture));
}

std::vector<uint8_t> ToSurfacePixels(Picture&& picture) {
    const int32_t width = picture.GetWidth();
    const int32_t height = picture.GetHeight();
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    // Filling reads only alphas and visible pixels' colours and changes only
    // transparent pixels' colours, so it works in place.
    TransparentRowFiller filler(width);
    for (int32_t y = 0; y < height; ++y)
        filler.Fill(picture, y, picture.GetPixel(0, y));
    // The picture is left with the empty vector, and the pixels change hands without being copied.
    pixels.swap(picture.GetPixels());
    // The picture's last row becomes the surface's first.
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> swapped(rowBytes);
    // Rows are exchanged in pairs from the outside in: of five rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* upper = &pixels[size_t(top) * rowBytes];
        uint8_t* lower = &pixels[size_t(bottom) * rowBytes];
        std::memcpy(swapped.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, swapped.data(), rowBytes);
    }
    return pixels;
}

std::array<uint8_t, 4> FillTransparentPixel(const Picture& picture, int32_t x, int32_t y) {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    int32_t visible = 0;
    for (int32_t neighbourY = y - 1; neighbourY <= y + 1; ++neighbourY) {
        for (int32_t neighbourX = x - 1; neighbourX <= x + 1; ++neighbourX) {
            const bool inside = neighbourX >= 0 && neighbourX < picture.GetWidth() && neighbourY >= 0 &&
                                neighbourY < picture.GetHeight();
            // The position is tested before GetPixel is called, so pixels on an edge simply have
            // fewer neighbours. The pixel itself never counts.
            if (!inside || (neighbourX == x && neighbourY == y))
                continue;
            const uint8_t* neighbour = picture.GetPixel(neighbourX, neighbourY);
            if (neighbour[3] == 0)
                continue;
            red += float(neighbour[0]);
            green += float(neighbour[1]);
            blue += float(neighbour[2]);
            ++visible;
        }
    }
    // Only this branch reads the pixel at x, y. Its alpha is not tested beforehand, so the caller
    // must pick a transparent pixel for the result to make sense.
    if (visible == 0) {
        const uint8_t* own = picture.GetPixel(x, y);
        return {own[0], own[1], own[2], own[3]};
    }
    const float count = float(visible);
    return {uint8_t(red / count), uint8_t(green / count), uint8_t(blue / count), 0};
}

}  // namespace Renderer
