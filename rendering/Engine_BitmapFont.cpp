/*
 * Loads a bitmap font's page texture and metrics, works out the texture coordinates of its glyph
 * cells and measures text. The constructor fetches the page and reads the metrics before it
 * computes the coordinates, which need the page width and the cell size. Lookups map a character
 * code to an index shared by the metrics and the coordinates. Measuring moves a pen through the
 * text and encloses the box of each character it meets, using the metrics alone, so it works
 * without a texture.
 */
#include "Engine_BitmapFont.h"

#include <algorithm>
#include <string>

#include "PAL_Platform.h"
#include "Renderer_TextureCache.h"

namespace Engine {

namespace {

// The 96 cells fill nine rows and six cells of a tenth.
constexpr int32_t kGridColumns = 10;
constexpr int32_t kTabSpaces = 4;

struct Rectangle {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Sizes are turned into edges first, as only edges can be compared. {0, 0, 10, 5} and {8, 2, 6, 6}
// give {0, 0, 14, 8}. An empty rectangle still counts as a point.
Rectangle Union(const Rectangle& a, const Rectangle& b) {
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);
    return Rectangle{left, top, right - left, bottom - top};
}

// Fields are read one at a time because the file has no gaps, while the struct may have padding
// after its 16-bit code. The order is the file format and must match WriteGlyph.
void ReadGlyph(Core::File& file, Glyph& glyph) {
    file >> glyph.code >> glyph.width >> glyph.advance >> glyph.height >> glyph.g3 >> glyph.g4 >> glyph.xOffset >>
        glyph.spacing >> glyph.yOffset;
}

void WriteGlyph(Core::File& file, const Glyph& glyph) {
    file << glyph.code << glyph.width << glyph.advance << glyph.height << glyph.g3 << glyph.g4 << glyph.xOffset
         << glyph.spacing << glyph.yOffset;
}

// Reads and drops the leading 16-bit values in small pieces.
void Skip(Core::File& file, uint64_t count) {
    uint8_t scratch[256];
    // The failure test ends the loop early on a broken file. A count of 600 is read as 256, 256
    // and 88 bytes.
    while (count > 0 && !file.HasFailed()) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(count, sizeof scratch));
        file.Read(scratch, piece);
        count -= piece;
    }
}

}  // namespace

bool FontMetrics::Read(Core::File& file) {
    *this = FontMetrics();
    int32_t leadingValueCount = 0;
    file >> leadingValueCount;
    if (file.HasFailed() || leadingValueCount < 0)
        return false;
    // Widened before doubling, as 2 * 2147483647 does not fit in 32 bits.
    const uint64_t leadingBytes = 2 * static_cast<uint64_t>(leadingValueCount);
    // The 4 bytes of the count have already been read, which leaves 3296.
    const uint64_t restBytes = kFileBytes - 4;
    if (file.GetBytesLeft() < leadingBytes + restBytes)
        return false;
    Skip(file, leadingBytes);

    // Filled aside and copied over only after the last check, so a failure halfway leaves the
    // zeros set at the start.
    FontMetrics read;
    file >> read.h0 >> read.topOffset >> read.h2 >> read.cellSize >> read.h4 >> read.glyphTopOffset >>
        read.lineHeight >> read.h7;
    for (Glyph& glyph : read.glyphs)
        ReadGlyph(file, glyph);
    if (file.HasFailed())
        return false;
    *this = read;
    return true;
}

void FontMetrics::Write(Core::File& file, int32_t leadingValueCount) const {
    file << leadingValueCount;
    // The cast to int16_t makes each value two bytes long, as Read expects. A negative count
    // writes no values here, and Read rejects such a file.
    for (int32_t i = 0; i < leadingValueCount; ++i)
        file << int16_t(0);
    file << h0 << topOffset << h2 << cellSize << h4 << glyphTopOffset << lineHeight << h7;
    for (const Glyph& glyph : glyphs)
        WriteGlyph(file, glyph);
}

BitmapFont::BitmapFont(const Core::String& requestedName)
    : name(requestedName.empty() ? GetDefaultFontPath() : requestedName) {
    // Without a texture cache the texture stays null and the coordinates stay zero, but the
    // metrics are still read.
    if (Renderer::TextureCache* cache = Renderer::TextureCache::GetInstance())
        texture = cache->GetTexture((name + ".png").c_str(), true);
    Core::DiskFile file((name + ".fbf").c_str(), Core::DiskFile::kRead);
    metricsRead = metrics.Read(file);
    ComputeTexCoords();
}

BitmapFont::~BitmapFont() = default;

Core::String BitmapFont::GetDefaultFontPath() {
    return Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
}

// Code 65 gives index 33, while 31 and 128 both give 0.
int32_t BitmapFont::GlyphIndex(int32_t code) {
    const int32_t index = code - FontMetrics::kFirstCode;
    return index < 0 || index >= FontMetrics::kGlyphCount ? 0 : index;
}

void BitmapFont::GetGlyph(int32_t code, Glyph& out) const { out = metrics.glyphs[GlyphIndex(code)]; }

void BitmapFont::GetGlyphTexCoords(int32_t code, float out[8]) const {
    std::copy(glyphTexCoords[GlyphIndex(code)], glyphTexCoords[GlyphIndex(code)] + 8, out);
}

// Both coordinates divide by the page's width: pages are square. Row 0 is the
// top row of the picture, at v from (W - s) / W to 1.
void BitmapFont::ComputeTexCoords() {
    const int32_t pageWidth = texture ? texture->GetWidth() : 0;
    if (pageWidth <= 0)
        return;
    const float w = static_cast<float>(pageWidth);
    const float s = static_cast<float>(metrics.cellSize);
    const float k = 1.0f / w;
    for (int32_t i = 0; i < FontMetrics::kGlyphCount; ++i) {
        const float column = static_cast<float>(i % kGridColumns);
        const float row = static_cast<float>(i / kGridColumns);
        // With a page width of 320 and cells of 32, index 33 is column 3, row 3: u runs from 0.3
        // to 0.4 and v from 0.6 to 0.7.
        const float uLeft = k * (column * s);
        const float uRight = k * (column * s + s);
        const float vBottom = k * (w - row * s - s);
        const float vTop = k * (w - row * s);
        const float pairs[8] = {uLeft, vBottom, uRight, vBottom, uRight, vTop, uLeft, vTop};
        std::copy(pairs, pairs + 8, glyphTexCoords[i]);
    }
}

// y grows downwards. The first character's box starts the bounds; without
// one (a leading carriage return) the empty rectangle at the origin stays in.
void BitmapFont::MeasureString(const char* text, float& width, float& height) const {
    width = 0.0f;
    height = 0.0f;
    if (!text || !*text)
        return;
    float x = 0.0f;
    // The starting height cancels out when the first box starts the bounds. After a leading
    // carriage return it counts, because the bounds then include the origin.
    float y = static_cast<float>(metrics.cellSize);
    const float spaceAdvance = static_cast<float>(metrics.glyphs[0].advance);
    const float tabAdvance = kTabSpaces * spaceAdvance;
    const float lineHeight = static_cast<float>(metrics.lineHeight);
    Rectangle bounds;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        // Bytes from 128 up turn negative and get glyph 0, yet they are measured by the last
        // branch, with the glyph's width and height, not as a space.
        const auto character = static_cast<signed char>(text[i]);
        Rectangle box;
        if (character == '\r') {
            x = 0.0f;
            continue;
        }
        if (character == '\n') {
            // The box is one pixel wide and a line high, so a line feed at the end of the text
            // still adds height.
            box = Rectangle{x, y, 1.0f, lineHeight};
            y += lineHeight;
        } else {
            Glyph glyph;
            GetGlyph(character, glyph);
            // An x of 0 marks the start of a line, where no spacing is added.
            if (x != 0.0f)
                x += static_cast<float>(glyph.spacing);
            if (character == ' ') {
                // One pixel is enough for the blank to widen the bounds while hardly affecting
                // their height.
                box = Rectangle{x, y - static_cast<float>(metrics.topOffset), spaceAdvance, 1.0f};
                x += spaceAdvance;
            } else if (character == '\t') {
                box = Rectangle{x, y - static_cast<float>(metrics.topOffset), tabAdvance, 1.0f};
                x += tabAdvance;
            } else {
                // The two offsets are added in 64 bits because both come from the file and their
                // sum could overflow 32.
                const float top = y - static_cast<float>(int64_t(metrics.glyphTopOffset) + metrics.topOffset) +
                                  static_cast<float>(glyph.yOffset);
                box = Rectangle{x, top, static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
                // Takes back the spacing added above, so the pen moves by the advance overall.
                // With spacing 2 and advance 10, a pen at 20 puts the box at 22 and ends at 30; at
                // a line start it ends at 8.
                x += static_cast<float>(int64_t(glyph.advance) - glyph.spacing);
            }
        }
        // Replacing the initial rectangle keeps the origin out of the bounds.
        if (i == 0)
            bounds = box;
        bounds = Union(bounds, box);
    }
    width = bounds.width;
    height = bounds.height;
}

}  // namespace Engine
