#pragma once
// A bitmap font: a page picture holding 96 glyph cells (character codes 32 to
// 127) on a square grid of 10 columns, and a metrics file with the grid's
// cell size, the line height and each glyph's advance, box and offsets.
//
// A font named "path" is the page "path.png" (loaded with mipmaps) and the
// metrics file "path.fbf", little-endian, packed without gaps:
//   0        int32   n: count of the 16-bit values that follow
//   4        2n      n int16 values, read and discarded
//   4 + 2n   int32   h0 (unused)
//   8 + 2n   int32   topOffset: taken from the pen's y for every box top when
//                    measuring
//   12 + 2n  int32   h2 (unused)
//   16 + 2n  int32   cellSize: side of a glyph cell in pixels
//   20 + 2n  int32   h4 (unused)
//   24 + 2n  int32   glyphTopOffset: taken in addition for a visible glyph's
//                    box top when measuring
//   28 + 2n  int32   lineHeight: line advance in pixels
//   32 + 2n  int32   h7 (unused)
//   36 + 2n  96 glyph records of 34 bytes, codes 32 to 127 in order:
//     0   int16   code (unused)
//     2   int32   width of the glyph's box
//     6   int32   advance of the pen
//     10  int32   height of the glyph's box
//     14  int32   g3 (unused)
//     18  int32   g4 (unused)
//     22  float   xOffset of the glyph inside its cell
//     26  int32   spacing before a glyph that does not start a line
//     30  int32   yOffset of the glyph's box
// The file is 3300 + 2n bytes long. A file that is missing, shorter than its
// n asks for or has a negative n leaves every metric zero; bytes after the
// last glyph record are ignored.

#include <cstdint>

#include "Core_File.h"
#include "Core_Memory.h"
#include "Core_Object.h"
#include "Renderer_ITexture.h"

namespace Engine {

struct Glyph {
    int16_t code = 0;
    int32_t width = 0;
    int32_t advance = 0;
    int32_t height = 0;
    int32_t g3 = 0;
    int32_t g4 = 0;
    float xOffset = 0.0f;
    int32_t spacing = 0;
    int32_t yOffset = 0;
};

// The contents of a metrics file.
struct FontMetrics {
    static constexpr int32_t kGlyphCount = 96;
    static constexpr int32_t kFirstCode = 32;
    static constexpr int32_t kHeaderBytes = 36;
    static constexpr int32_t kGlyphRecordBytes = 34;
    // 3300: a file without leading 16-bit values.
    static constexpr int32_t kFileBytes = kHeaderBytes + kGlyphCount * kGlyphRecordBytes;

    int32_t h0 = 0;
    int32_t topOffset = 0;
    int32_t h2 = 0;
    int32_t cellSize = 0;
    int32_t h4 = 0;
    int32_t glyphTopOffset = 0;
    int32_t lineHeight = 0;
    int32_t h7 = 0;
    Glyph glyphs[kGlyphCount];

    // Reads a whole metrics file. On any failure the metrics are all zero and
    // the answer is false.
    bool Read(Core::File& file);
    // Writes the file form with the given number of leading 16-bit values,
    // all zero.
    void Write(Core::File& file, int32_t leadingValueCount = 0) const;
};

class BitmapFont : public Core::Object {
public:
    // The empty name loads the default font beside the executable.
    explicit BitmapFont(const Core::String& name);
    ~BitmapFont() override;

    // Fonts are read from their files only.
    void Save(Core::File&) const override {}
    void Load(Core::File&) override {}

    // The executable's directory followed by
    // "\Resources\Fonts\DefaultFont\DefaultFont".
    static Core::String GetDefaultFontPath();

    // The path without extension the font was loaded from.
    const Core::String& GetName() const { return name; }
    float GetLineHeight() const { return static_cast<float>(metrics.lineHeight); }
    int32_t GetCellSize() const { return metrics.cellSize; }
    const FontMetrics& GetMetrics() const { return metrics; }
    // Whether the metrics file was read; without it every metric is zero.
    bool HasMetrics() const { return metricsRead; }

    // A code outside 32 to 127 gets glyph 0, the space.
    void GetGlyph(int32_t code, Glyph& out) const;
    // The cell's (u, v) pairs: bottom-left, bottom-right, top-right,
    // top-left; a code outside 32 to 127 gets cell 0's.
    void GetGlyphTexCoords(int32_t code, float out[8]) const;
    Core::SmartPointer<Renderer::ITexture> GetTexture() const { return texture; }

    // The size in pixels of the rectangle enclosing the glyph boxes of the
    // text. A carriage return returns x to 0; a line feed moves down a line
    // but leaves x where it was.
    void MeasureString(const char* text, float& width, float& height) const;

private:
    static int32_t GlyphIndex(int32_t code);
    void ComputeTexCoords();

    FontMetrics metrics;
    // Zero when the page has no width.
    float glyphTexCoords[FontMetrics::kGlyphCount][8] = {};
    Core::String name;
    Core::SmartPointer<Renderer::ITexture> texture;
    bool metricsRead = false;
};

}  // namespace Engine
