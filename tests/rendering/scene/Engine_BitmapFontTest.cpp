/*
 * Checks bitmap fonts from the bytes of their metrics file up to the shared cache. The helpers
 * turn metrics into bytes and read numbers back out of them, so the file layout is tested apart
 * from the reader. The fixture's tests then write a metrics file and a picture page under a common
 * base path, open a font from that path, and compare glyph lookup, texture coordinates and
 * measured text with hand-worked numbers. Expected floats are compared exactly, which works
 * because the chosen sizes give values a float holds without rounding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "Engine_FontCache.h"
#include "FontFiles.h"
#include "PAL_Platform.h"
#include "RendererFixture.h"

namespace {

using Core::SmartPointer;
using Engine::BitmapFont;
using Engine::FontMetrics;
using Engine::Glyph;
using RenderingTest::TemporaryFolder;
using RenderingTest::UniformMetrics;
using RenderingTest::WriteFontMetrics;

// Serializes into memory and copies the bytes out, since the file object and its buffer end with
// this function.
std::vector<uint8_t> Written(const FontMetrics& metrics, int32_t leadingValueCount) {
    Core::MemoryFile file;
    metrics.Write(file, leadingValueCount);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// Puts the value together from its lowest byte up, so the test pins a little-endian file whatever
// the byte order of the host. The bytes are widened to unsigned first, because shifting a high
// byte into the sign bit of a signed int is unsafe ground.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    return int32_t(uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
                   uint32_t(bytes[offset + 3]) << 24);
}

int16_t Int16At(const std::vector<uint8_t>& bytes, size_t offset) {
    return int16_t(uint16_t(bytes[offset]) | uint16_t(bytes[offset + 1]) << 8);
}

// Copies the bit pattern instead of casting the pointer, which would break the aliasing rules.
float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    const int32_t bits = Int32At(bytes, offset);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The glyph codes must be zero too. That tells cleared metrics from loaded ones, where glyph 0
// carries code 32.
void ExpectAllZero(const FontMetrics& metrics) {
    EXPECT_EQ(metrics.h0, 0);
    EXPECT_EQ(metrics.topOffset, 0);
    EXPECT_EQ(metrics.cellSize, 0);
    EXPECT_EQ(metrics.glyphTopOffset, 0);
    EXPECT_EQ(metrics.lineHeight, 0);
    EXPECT_EQ(metrics.h7, 0);
    for (const Glyph& glyph : metrics.glyphs) {
        EXPECT_EQ(glyph.code, 0);
        EXPECT_EQ(glyph.advance, 0);
        EXPECT_EQ(glyph.width, 0);
        EXPECT_EQ(glyph.xOffset, 0.0f);
        EXPECT_EQ(glyph.spacing, 0);
        EXPECT_EQ(glyph.yOffset, 0);
    }
}

TEST(FontMetrics, FileHas3300PlusTwoBytesPerLeadingValueInTheFieldOrder) {
    const FontMetrics metrics = UniformMetrics();
    for (const int32_t n : {0, 1, 7}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> bytes = Written(metrics, n);
        ASSERT_EQ(bytes.size(), size_t(3300 + 2 * n));
        // The glyph table's header follows a 4-byte count and n values of 2 bytes: n = 7 puts it
        // at offset 18.
        const size_t header = 4 + 2 * size_t(n);
        EXPECT_EQ(Int32At(bytes, 0), n);
        const int32_t expectedHeader[8] = {101, 2, 102, 16, 104, 3, 20, 107};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Int32At(bytes, header + 4 * i), expectedHeader[i]) << "header value " << i;
        // Glyph 95 is the last of 96 records. Each takes 34 bytes, a 2-byte code and eight 4-byte
        // values, after 32 header bytes. So the fixed size is 4 + 32 + 96 * 34 = 3300, and a wrong
        // record size would shift this last glyph the furthest.
        const size_t last = header + 32 + 95 * 34;
        EXPECT_EQ(Int16At(bytes, last), 127);
        EXPECT_EQ(Int32At(bytes, last + 2), 8);
        EXPECT_EQ(Int32At(bytes, last + 6), 10);
        EXPECT_EQ(Int32At(bytes, last + 10), 12);
        EXPECT_EQ(Int32At(bytes, last + 14), 3);
        EXPECT_EQ(Int32At(bytes, last + 18), 4);
        EXPECT_EQ(FloatAt(bytes, last + 22), 1.5f);
        EXPECT_EQ(Int32At(bytes, last + 26), 2);
        EXPECT_EQ(Int32At(bytes, last + 30), 1);

        FontMetrics read;
        Core::MemoryFile file(bytes.data(), bytes.size());
        ASSERT_TRUE(read.Read(file));
        EXPECT_EQ(read.lineHeight, 20);
        EXPECT_EQ(read.h7, 107);
        EXPECT_EQ(read.glyphs[95].code, 127);
        EXPECT_EQ(read.glyphs[95].xOffset, 1.5f);
        // Nothing may be left over, which shows that the reader also consumed the n leading
        // values.
        EXPECT_EQ(file.GetBytesLeft(), 0u);
    }
}

TEST(FontMetrics, DamagedFilesLeaveEveryMetricZero) {
    // Two leading values make 3304 bytes. A count of 3 would need 3306, so patching the count
    // alone makes the file two bytes too short.
    const std::vector<uint8_t> good = Written(UniformMetrics(), 2);
    // Overwrites the count in a copy, low byte first, and leaves the length as it was, so that
    // count and size disagree.
    const auto withCount = [&good](int32_t n) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[i] = uint8_t(uint32_t(n) >> (8 * i));
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"count only", std::vector<uint8_t>(good.begin(), good.begin() + 4)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"negative count", withCount(-1)},
        {"count past the end", withCount(3)},
        {"largest count", withCount(INT32_MAX)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts from filled metrics: the zeros expected below can then only come from the failed
        // read clearing them, not from a fresh object.
        FontMetrics metrics = UniformMetrics();
        Core::MemoryFile file(test.bytes.data(), test.bytes.size());
        EXPECT_FALSE(metrics.Read(file));
        ExpectAllZero(metrics);
    }

    // Surplus bytes at the end are no damage; the read succeeds and keeps its values.
    std::vector<uint8_t> longer = good;
    longer.push_back(0xAB);
    FontMetrics metrics;
    Core::MemoryFile file(longer.data(), longer.size());
    EXPECT_TRUE(metrics.Read(file));
    EXPECT_EQ(metrics.cellSize, 16);
}

class BitmapFontTest : public RenderingTest::RendererFixture {
protected:
    // Glyph i has advance i + 1, so that each one is told apart.
    std::string WriteCountingFont(const std::string& name, int32_t cellSize, int32_t pageSide) {
        // Advances run from 1 to 96, so a looked-up advance names the glyph it came from: glyph 33
        // has advance 34.
        FontMetrics metrics = UniformMetrics();
        metrics.cellSize = cellSize;
        for (int32_t i = 0; i < FontMetrics::kGlyphCount; ++i)
            metrics.glyphs[i].advance = i + 1;
        const std::string base = folder.File(name);
        WriteFontMetrics(base, metrics, 5);
        RenderingTest::WriteFontPage(base, pageSide, cellSize, "", {0, 0, 0, 0}, 0, 0, 0);
        return base;
    }

    // Google Test builds a new fixture for each test, so tests don't share a folder.
    TemporaryFolder folder;
};

// Codes 32 to 127 select glyph code - 32, so 'A' (65) gives glyph 33 and 127 gives glyph 95. Other
// codes fall back to glyph 0.
TEST_F(BitmapFontTest, CodesOutsideThePageGetGlyphZero) {
    SmartPointer<BitmapFont> font = new BitmapFont(WriteCountingFont("counting", 32, 512).c_str());
    ASSERT_TRUE(font->HasMetrics());
    Glyph glyph;
    font->GetGlyph('A', glyph);
    EXPECT_EQ(glyph.advance, 'A' - 32 + 1);
    EXPECT_EQ(glyph.code, 'A');
    font->GetGlyph(127, glyph);
    EXPECT_EQ(glyph.advance, 96);
    // 31 and 128 lie just outside either end of the range; -56 is what the byte 200 becomes as a
    // signed 8-bit char.
    for (const int32_t code : {200, 31, 0, -56, 128}) {
        SCOPED_TRACE(code);
        font->GetGlyph(code, glyph);
        EXPECT_EQ(glyph.advance, 1);
        EXPECT_EQ(glyph.code, 32);
    }
}

TEST_F(BitmapFontTest, GlyphCellsLieOnATenColumnGridFromTheTop) {
    SmartPointer<BitmapFont> font = new BitmapFont(WriteCountingFont("grid", 32, 512).c_str());
    // The coordinates are fractions of the page's size, so the expected values hold only for a
    // page 512 wide.
    ASSERT_EQ(font->GetTexture()->GetWidth(), 512);
    // A cell spans 32 / 512 = 0.0625. The pairs run bottom left, bottom right, top right, top
    // left, with v = 1 at the top of the page. Code 43 is cell 11, so u runs from 0.0625 to 0.125
    // and v from 1 - 2 * 0.0625 = 0.875 up to 0.9375.
    const struct {
        int32_t code;
        float expected[8];
    } cases[] = {
        // Cell 11: column 1, row 1.
        {43, {0.0625f, 0.875f, 0.125f, 0.875f, 0.125f, 0.9375f, 0.0625f, 0.9375f}},
        {32, {0.0f, 0.9375f, 0.0625f, 0.9375f, 0.0625f, 1.0f, 0.0f, 1.0f}},
        // Cell 95: column 5, row 9.
        {127, {0.3125f, 0.375f, 0.375f, 0.375f, 0.375f, 0.4375f, 0.3125f, 0.4375f}},
        {31, {0.0f, 0.9375f, 0.0625f, 0.9375f, 0.0625f, 1.0f, 0.0f, 1.0f}},
        {200, {0.0f, 0.9375f, 0.0625f, 0.9375f, 0.0625f, 1.0f, 0.0f, 1.0f}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.code);
        float coordinates[8];
        font->GetGlyphTexCoords(test.code, coordinates);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(coordinates[i], test.expected[i]) << "value " << i;
    }
}

TEST_F(BitmapFontTest, WithoutItsMetricsFileAFontHasZeroMetricsAndStillItsPage) {
    SmartPointer<BitmapFont> font = new BitmapFont(folder.File("absent").c_str());
    EXPECT_FALSE(font->HasMetrics());
    EXPECT_EQ(font->GetName(), folder.File("absent").c_str());
    EXPECT_EQ(font->GetLineHeight(), 0.0f);
    ExpectAllZero(font->GetMetrics());
    // The grey test pattern of a picture that cannot be read.
    ASSERT_TRUE(font->GetTexture());
    // Starts at -1 so that the zeros below prove both outputs were written, even without metrics.
    float width = -1.0f;
    float height = -1.0f;
    font->MeasureString("Hello", width, height);
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(height, 0.0f);
}

// Uniform glyphs: box 8 x 12, advance 10, spacing 2, yOffset 1, in 16-pixel
// cells; topOffset 2, glyphTopOffset 3, lines 20 apart. A glyph's box top is
// y - 5 + 1 with y starting at 16.
TEST_F(BitmapFontTest, MeasureStringEnclosesTheGlyphBoxes) {
    const std::string base = folder.File("uniform");
    WriteFontMetrics(base, UniformMetrics());
    SmartPointer<BitmapFont> font = new BitmapFont(base.c_str());
    // A's box runs from y = 16 - 5 + 1 = 12 down to 24. After a line feed B's box runs from 32 to
    // 44, which makes 44 - 12 = 32 high. With the origin kept in, as for "\rA", the height counts
    // from 0 and is 24.
    const struct {
        const char* text;
        float width;
        float height;
    } cases[] = {
        {"", 0.0f, 0.0f},
        {" ", 10.0f, 1.0f},
        {"\t", 40.0f, 1.0f},
        {"A", 8.0f, 12.0f},
        // B after the pen at 8 plus its spacing.
        {"AB", 18.0f, 12.0f},
        // The line feed leaves x at 8: B's box is at x 10, a line lower.
        {"A\nB", 18.0f, 32.0f},
        // The carriage return brings x back: B's box starts at 0.
        {"A\r\nB", 8.0f, 32.0f},
        // Nothing before A: the empty rectangle at the origin stays in.
        {"\rA", 8.0f, 24.0f},
        // Bytes above 127 take glyph 0's metrics as a visible glyph.
        {"\xC8", 8.0f, 12.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        float width = -1.0f;
        float height = -1.0f;
        font->MeasureString(test.text, width, height);
        EXPECT_EQ(width, test.width);
        EXPECT_EQ(height, test.height);
    }
}

TEST_F(BitmapFontTest, TheCacheSharesFontsByTheirExactName) {
    const std::string base = WriteCountingFont("cached", 32, 512);
    Engine::FontCache cache;
    SmartPointer<BitmapFont> first;
    SmartPointer<BitmapFont> second;
    SmartPointer<BitmapFont> other;
    cache.GetFont(first, base.c_str());
    cache.GetFont(second, base.c_str());
    // This path leads to the same place but is spelled differently. The cache compares names as
    // given, so it makes a second font.
    cache.GetFont(other, (base + "/../cached").c_str());
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_NE(first.Get(), other.Get());
    // Held by first, second and the cache itself.
    EXPECT_EQ(first->GetReferenceCount(), 3);

    SmartPointer<BitmapFont> defaultFont;
    SmartPointer<BitmapFont> again;
    cache.GetFont(defaultFont, "");
    cache.GetFont(again, "");
    EXPECT_EQ(defaultFont.Get(), again.Get());
    EXPECT_EQ(defaultFont->GetName(),
              (std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont").c_str());
    // Five requests leave three entries: the two spellings and the default font.
    EXPECT_EQ(cache.GetFontCount(), 3u);

    cache.Clear();
    EXPECT_TRUE(cache.IsEmpty());
    // Clearing drops only the cache's own reference; the font lives on through first and second.
    EXPECT_EQ(first->GetReferenceCount(), 2);
}

}  // namespace
