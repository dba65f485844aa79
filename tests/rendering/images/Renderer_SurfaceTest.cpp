/*
 * Checks the way from a picture file to a surface: decoding, colouring of transparent pixels,
 * turning the rows bottom up, and scaling down to mip levels. Small pictures are built pixel by
 * pixel, so the expected values can be worked out by hand, and many are written to a temporary
 * folder and read back. The larger scaling runs are compared byte for byte with separate reference
 * routines given the same picture. Picture rows count from the top and surface rows from the
 * bottom, so one pixel has different row numbers in the two. A surface whose file cannot be used
 * shows a fixed test pattern, which the failure tests look for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include "Internal_TextureOGL.h"
#include "PAL_Picture.h"
#include "PictureFiles.h"
#include "ReferenceResampler.h"
#include "Renderer_Picture.h"
#include "Renderer_Surface.h"

namespace {

using namespace Renderer;
using RenderingTest::FileAccessWatch;
using RenderingTest::PictureData;
using RenderingTest::PictureKind;
using RenderingTest::RawSurfaceBytes;
using RenderingTest::ReferenceScaled;
using RenderingTest::ScopedCurrentDirectory;
using RenderingTest::TemporaryFolder;
using RenderingTest::WriteBytes;
using RenderingTest::WritePicture;

using Rgba = std::array<uint8_t, 4>;

// Reads four bytes at (row x width + column) x 4. In a surface 5 pixels wide, column 4 of row 1
// starts at byte (5 + 4) x 4 = 36. Neither argument is checked against the size, so callers must
// stay inside. Row 0 is the first one stored, which for a converted picture is its bottom row.
Rgba SurfacePixel(const Surface& surface, int32_t column, int32_t row) {
    const uint8_t* pixel = surface.GetPixels() + (size_t(row) * surface.GetWidth() + column) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Copies the whole pixel buffer over the one the picture was built with, so the data must hold
// width x height x 4 bytes in the same RGBA order.
Picture ToPicture(const PictureData& data) {
    Picture picture(data.width, data.height);
    picture.GetPixels() = data.pixels;
    return picture;
}

// Recognises the pattern by its size and two pixels. Grey is column XOR row: 255 XOR 0 = 255 and 5
// XOR 3 = 6. The second point tells XOR from a plain sum, which would give 8.
bool IsTestPattern(const Surface& surface) {
    return surface.GetWidth() == 256 && surface.GetHeight() == 256 &&
           SurfacePixel(surface, 255, 0) == Rgba{255, 255, 255, 255} &&
           SurfacePixel(surface, 5, 3) == Rgba{6, 6, 6, 255};
}

// ---- Transparent pixels ----------------------------------------------------------------

TEST(FillTransparentPixelTest, WithoutVisibleNeighboursThePixelKeepsItself) {
    PictureData data(3, 3);
    data.Fill(9, 8, 7, 0);
    // The neighbours have another colour but alpha 0, so they must not count. With nothing to
    // average, the pixel keeps its colour and does not turn black.
    data.Set(1, 1, 40, 50, 60, 0);
    EXPECT_EQ(FillTransparentPixel(ToPicture(data), 1, 1), (Rgba{40, 50, 60, 0}));
}

TEST(FillTransparentPixelTest, CornerTakesItsOnlyVisibleNeighbour) {
    PictureData data(3, 3);
    data.Fill(0, 0, 0, 0);
    // The centre touches the corners just diagonally, so this also shows that diagonal neighbours
    // are looked at. The filled pixel takes the colour and keeps alpha 0.
    data.Set(1, 1, 200, 100, 50, 255);
    EXPECT_EQ(FillTransparentPixel(ToPicture(data), 0, 0), (Rgba{200, 100, 50, 0}));
    EXPECT_EQ(FillTransparentPixel(ToPicture(data), 2, 2), (Rgba{200, 100, 50, 0}));
}

TEST(FillTransparentPixelTest, AverageIsTruncated) {
    PictureData data(3, 1);
    data.Fill(0, 0, 0, 0);
    data.Set(0, 0, 10, 0, 0, 255);
    // Red is (10 + 11) / 2 = 10.5, cut to 10, and green is (0 + 3) / 2 = 1.5, cut to 1. Alpha 1
    // weighs as much as alpha 255: a neighbour is either visible or not.
    data.Set(2, 0, 11, 3, 0, 1);
    EXPECT_EQ(FillTransparentPixel(ToPicture(data), 1, 0), (Rgba{10, 1, 0, 0}));
}

TEST(FillTransparentPixelTest, NeighboursAreReadFromThePictureNotFromConvertedPixels) {
    // Two transparent pixels side by side next to one opaque pixel: the
    // second is coloured from the opaque one only, not from its coloured
    // neighbour.
    PictureData data(3, 1);
    data.Set(0, 0, 90, 0, 0, 255);
    data.Set(1, 0, 0, 0, 0, 0);
    data.Set(2, 0, 0, 0, 0, 0);
    const Core::SmartPointer<Surface> surface = Surface::FromPicture(ToPicture(data));
    EXPECT_EQ(SurfacePixel(*surface, 1, 0), (Rgba{90, 0, 0, 0}));
    EXPECT_EQ(SurfacePixel(*surface, 2, 0), (Rgba{0, 0, 0, 0}));
}

// ---- Conversion ---------------------------------------------------------------------

TEST(SurfaceTest, OnePixelPictureConvertsToOnePixel) {
    PictureData data(1, 1);
    // An alpha of 4 is low but not 0, so the colour has to pass unchanged, neither filled from
    // neighbours nor multiplied by alpha.
    data.Set(0, 0, 1, 2, 3, 4);
    const Core::SmartPointer<Surface> surface = Surface::FromPicture(ToPicture(data));
    EXPECT_EQ(surface->GetWidth(), 1);
    EXPECT_EQ(surface->GetHeight(), 1);
    EXPECT_EQ(surface->GetPitch(), 4);
    EXPECT_EQ(surface->GetFormat(), 0);
    EXPECT_EQ(SurfacePixel(*surface, 0, 0), (Rgba{1, 2, 3, 4}));
}

TEST(SurfaceTest, BottomRowComesFirst) {
    PictureData data(2, 3);
    // Red encodes the picture row (0, 10, 20) and green the column. Surface row 0 must therefore
    // show red 20, from picture row 2, while the columns keep their order.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            data.Set(x, y, uint8_t(10 * y), uint8_t(x), 0, 255);
    const Core::SmartPointer<Surface> surface = Surface::FromPicture(ToPicture(data));
    EXPECT_EQ(SurfacePixel(*surface, 0, 0), (Rgba{20, 0, 0, 255}));
    EXPECT_EQ(SurfacePixel(*surface, 1, 1), (Rgba{10, 1, 0, 255}));
    EXPECT_EQ(SurfacePixel(*surface, 0, 2), (Rgba{0, 0, 0, 255}));
}

TEST(SurfaceTest, SizedSurfaceStartsZero) {
    // The pitch is in bytes: 5 pixels x 4 = 20. The third argument comes back as the format.
    const Surface surface(5, 2, 7);
    EXPECT_EQ(surface.GetWidth(), 5);
    EXPECT_EQ(surface.GetHeight(), 2);
    EXPECT_EQ(surface.GetPitch(), 20);
    EXPECT_EQ(surface.GetFormat(), 7);
    EXPECT_EQ(SurfacePixel(surface, 4, 1), (Rgba{0, 0, 0, 0}));
}

TEST(SurfaceTest, TestPatternIsTheGreyXorPattern) {
    // The pattern has to replace the 1 x 1 buffer along with its size and pitch, 256 x 4 = 1024
    // bytes.
    Surface surface(1, 1, 0);
    surface.MakeTestPattern();
    EXPECT_EQ(surface.GetWidth(), 256);
    EXPECT_EQ(surface.GetHeight(), 256);
    EXPECT_EQ(surface.GetPitch(), 1024);
    EXPECT_EQ(SurfacePixel(surface, 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(SurfacePixel(surface, 255, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(SurfacePixel(surface, 5, 3), (Rgba{6, 6, 6, 255}));
}

// ---- Files ---------------------------------------------------------------------------

class SurfaceFileTest : public testing::Test {
protected:
    TemporaryFolder folder;
};

TEST_F(SurfaceFileTest, EmptyNameGivesTheTestPatternWithoutTouchingAFile) {
    // Relative names now resolve inside the watched folder. A lookup for the empty name would
    // happen there and be counted.
    ScopedCurrentDirectory inFolder(folder.path);
    FileAccessWatch watch(folder.path);
    const Surface surface("");
    EXPECT_TRUE(IsTestPattern(surface));
    EXPECT_EQ(watch.CountEvents(), 0);

    // The watch sees a name that is looked for.
    const Surface missing("Missing.raw");
    EXPECT_TRUE(IsTestPattern(missing));
    EXPECT_GT(watch.CountEvents(), 0);
}

// The file name serves twice: its suffix is what the loader sees, and it becomes part of the
// test's name. The kind picks the encoder.
struct DecodedCase {
    const char* name;
    PictureKind kind;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the struct's raw bytes.
void PrintTo(const DecodedCase& decoded, std::ostream* out) { *out << decoded.name; }

class PictureDecodingTest : public SurfaceFileTest, public testing::WithParamInterface<DecodedCase> {};

TEST_P(PictureDecodingTest, PictureNamesAreDecodedWhateverTheirCase) {
    // Quadrants of 8 × 8, which JPEG keeps apart: red top left, green bottom
    // right, blue elsewhere.
    PictureData data(16, 16);
    data.Fill(0, 0, 255, 255);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            data.Set(x, y, 255, 0, 0, 255);
            data.Set(x + 8, y + 8, 0, 255, 0, 255);
        }
    }
    const std::string path = folder.File(GetParam().name);
    ASSERT_TRUE(WritePicture(path, data, GetParam().kind));
    Surface surface(1, 1, 0);
    ASSERT_TRUE(surface.LoadImage(path.c_str()));
    ASSERT_EQ(surface.GetWidth(), 16);
    ASSERT_EQ(surface.GetHeight(), 16);
    // The picture's top rows are the surface's last ones.
    const Rgba topLeft = SurfacePixel(surface, 3, 12);
    // Surface row 3 is picture row 15 - 3 = 12, so this point lies in the green quadrant. Row 12
    // in the line before is picture row 3, in the red one. Both points sit well inside their 8 x 8
    // block.
    const Rgba bottomRight = SurfacePixel(surface, 12, 3);
    // JPEG is lossy, so its colours may be off by up to 8. PNG and BMP have to come back exactly.
    const int tolerance = GetParam().kind == PictureKind::kJpeg ? 8 : 0;
    EXPECT_NEAR(topLeft[0], 255, tolerance);
    EXPECT_NEAR(topLeft[1], 0, tolerance);
    EXPECT_NEAR(topLeft[2], 0, tolerance);
    EXPECT_NEAR(bottomRight[0], 0, tolerance);
    EXPECT_NEAR(bottomRight[1], 255, tolerance);
    EXPECT_EQ(topLeft[3], 255);
}

INSTANTIATE_TEST_SUITE_P(Suffixes, PictureDecodingTest,
                         testing::Values(DecodedCase{"lower.png", PictureKind::kPng},
                                         DecodedCase{"UPPER.PNG", PictureKind::kPng},
                                         DecodedCase{"Mixed.Png", PictureKind::kPng},
                                         DecodedCase{"picture.bmp", PictureKind::kBmp},
                                         DecodedCase{"photo.jpg", PictureKind::kJpeg}),
                         [](const testing::TestParamInfo<DecodedCase>& info) {
                             // Test names may not contain dots, so "lower.png" becomes
                             // "lower_png".
                             std::string name = info.param.name;
                             for (char& character : name)
                                 if (character == '.')
                                     character = '_';
                             return name;
                         });

TEST_F(SurfaceFileTest, DecodedPictureColoursItsTransparentPixels) {
    PictureData data(2, 1);
    data.Set(0, 0, 200, 100, 50, 255);
    // The pixel is stored as transparent black. Its colour after loading can therefore come just
    // from the visible neighbour, which shows that decoding runs through the same filling as
    // FromPicture.
    data.Set(1, 0, 0, 0, 0, 0);
    const std::string path = folder.File("sprite.png");
    ASSERT_TRUE(WritePicture(path, data, PictureKind::kPng));
    const Surface surface(path.c_str());
    EXPECT_EQ(SurfacePixel(surface, 1, 0), (Rgba{200, 100, 50, 0}));
}

TEST_F(SurfaceFileTest, JpegSuffixGoesToTheRawReader) {
    PictureData data(4, 4);
    data.Fill(255, 0, 0, 255);
    // The content is a valid JPEG, but .jpeg is not among the picture suffixes, so it does not
    // reach the decoder.
    const std::string path = folder.File("photo.jpeg");
    ASSERT_TRUE(WritePicture(path, data, PictureKind::kJpeg));
    Surface surface(1, 1, 0);
    EXPECT_FALSE(surface.LoadImage(path.c_str()));
    // Read as a raw surface, the picture's header is damage: the test pattern.
    EXPECT_TRUE(IsTestPattern(Surface(path.c_str())));
}

TEST_F(SurfaceFileTest, RawSurfaceFileIsReadAsItStands) {
    // Bytes count up from 0 to 23, so a value tells its own offset. Pixel (1, 2) starts at (2 x 2
    // + 1) x 4 = 20. Rows are taken in stored order, without the flip that pictures go through.
    std::vector<uint8_t> pixels(2 * 3 * 4);
    for (size_t index = 0; index < pixels.size(); ++index)
        pixels[index] = uint8_t(index);
    const std::string path = folder.File("level.surface");
    WriteBytes(path, RawSurfaceBytes(2, 3, pixels));
    const Surface surface(path.c_str());
    EXPECT_EQ(surface.GetWidth(), 2);
    EXPECT_EQ(surface.GetHeight(), 3);
    EXPECT_EQ(surface.GetPitch(), 8);
    EXPECT_EQ(SurfacePixel(surface, 1, 2), (Rgba{20, 21, 22, 23}));
}

// The bytes are the complete file, including whatever header they have.
struct DamagedCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

class DamagedRawSurfaceTest : public SurfaceFileTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedRawSurfaceTest, GivesTheTestPattern) {
    // The .raw suffix is no picture suffix, so the bytes go to the raw reader even where they
    // start like a PNG.
    const std::string path = folder.File(std::string(GetParam().name) + ".raw");
    WriteBytes(path, GetParam().bytes);
    EXPECT_TRUE(IsTestPattern(Surface(path.c_str())));
}

// The pixel byte count is given apart from the sides, so a case can make the two disagree. The
// filler value 7 has no meaning of its own.
std::vector<uint8_t> Header(int32_t width, int32_t height, size_t pixelBytes) {
    return RawSurfaceBytes(width, height, std::vector<uint8_t>(pixelBytes, 7));
}

// A 4 x 4 surface needs 64 bytes, so 63 and 65 miss on either side. Zero width and the side of
// 16385 come with a matching length, which leaves the side check alone to refuse them. 65536 x
// 16384 x 4 is 2 to the power of 32, which wraps to 0 in 32 bits and would then agree with the
// empty pixel block.
INSTANTIATE_TEST_SUITE_P(
    Headers, DamagedRawSurfaceTest,
    testing::Values(DamagedCase{"Empty", {}}, DamagedCase{"ShortHeader", {1, 0, 0, 0, 2, 0}},
                    DamagedCase{"TooFewPixels", Header(4, 4, 63)}, DamagedCase{"TooManyPixels", Header(4, 4, 65)},
                    DamagedCase{"ZeroWidth", Header(0, 4, 0)}, DamagedCase{"NegativeHeight", Header(4, -4, 64)},
                    DamagedCase{"HugeSides", Header(100000, 100000, 16)},
                    DamagedCase{"SideAboveTheLimit", Header(16385, 1, 16385 * 4)},
                    DamagedCase{"ProductOverflowsThirtyTwoBits", Header(65536, 16384, 0)},
                    DamagedCase{"PictureBytes", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13,
                                                 'I',  'H', 'D', 'R', 0,  0,  0,  1,  0, 0, 0, 1}}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(SurfaceFileTest, DamagedPictureFallsBackToTheRawReaderAndThePattern) {
    const std::string path = folder.File("broken.png");
    // The file begins like a PNG and then breaks off. The name leads to the decoder, which fails,
    // and the raw reader cannot use the bytes either.
    WriteBytes(path, {0x89, 'P', 'N', 'G', 1, 2, 3});
    Surface surface(1, 1, 0);
    EXPECT_FALSE(surface.LoadImage(path.c_str()));
    EXPECT_TRUE(IsTestPattern(Surface(path.c_str())));
}

// The header reader agrees with the encoders on format and size.
TEST_F(SurfaceFileTest, PictureHeadersDeclareTheirFormatAndSize) {
    for (const auto& [kind, format] : {std::pair{PictureKind::kPng, PAL::PictureFormat::kPNG},
                                       std::pair{PictureKind::kBmp, PAL::PictureFormat::kBMP},
                                       std::pair{PictureKind::kJpeg, PAL::PictureFormat::kJPEG}}) {
        // The sides differ, so swapped width and height would show.
        PictureData data(5, 3);
        data.Fill(10, 20, 30, 255);
        // The suffix says nothing about the format, so the reader has to tell it from the bytes.
        // The file is overwritten in each round.
        const std::string path = folder.File("header.picture");
        ASSERT_TRUE(WritePicture(path, data, kind));
        std::ifstream file(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        PAL::PictureHeader header;
        ASSERT_TRUE(PAL::ReadPictureHeader(bytes.data(), bytes.size(), header)) << int(format);
        EXPECT_EQ(header.format, format);
        EXPECT_EQ(header.width, 5);
        EXPECT_EQ(header.height, 3);
    }
}

// Only PNG, BMP and JPEG contents are decoded, whatever the name says, and
// only up to 16,384 pixels a side, checked before decoding. A refused picture
// is a missing one: the test pattern.
TEST_F(SurfaceFileTest, RefusedPicturesGiveTheTestPattern) {
    // PNG stores its sizes with the high byte first: 16385 becomes 0, 0, 64, 1.
    const auto bigEndian = [](uint32_t value) {
        return std::vector<uint8_t>{uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    };
    // Builds just the start of a PNG with the given sides and no image data. That is enough here,
    // since the sides are to be refused before any decoding.
    const auto png = [&](uint32_t width, uint32_t height) {
        std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (uint32_t value : {width, height}) {
            const std::vector<uint8_t> field = bigEndian(value);
            bytes.insert(bytes.end(), field.begin(), field.end());
        }
        bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
        return bytes;
    };
    // A 32-byte BMP header of 100,000 × 100,000 pixels and no pixels.
    std::vector<uint8_t> bmp = {'B', 'M', 32, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 40, 0, 0, 0};
    RenderingTest::AppendInt32(bmp, 100000);
    RenderingTest::AppendInt32(bmp, 100000);
    bmp.insert(bmp.end(), {1, 0, 32, 0, 0, 0});
    // A JPEG frame header of 20,000 × 1.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0x4E, 0x20, 1, 1, 0x11, 0, 0xFF, 0xD9};
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
    const std::string gif = "GIF89a\x04\x00\x04\x00\x00\x00\x00;";
    // 16385 is one pixel above the limit. 0x80000000 turns negative if it is read as a signed
    // 32-bit number, so a check for too large a side alone would let it through. A side of 0 is
    // refused as well.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"svg", std::vector<uint8_t>(svg.begin(), svg.end())},
        {"gif", std::vector<uint8_t>(gif.begin(), gif.end())},
        {"wide png", png(16385, 1)},
        {"tall png", png(1, 0x80000000u)},
        {"empty png", png(0, 4)},
        {"huge bmp", bmp},
        {"wide jpeg", jpeg},
    };
    for (const auto& [name, bytes] : cases) {
        // The cases share a .png name, so the suffix check passes and the refusal has to come from
        // the content.
        const std::string path = folder.File("refused.png");
        WriteBytes(path, bytes);
        Surface surface(1, 1, 0);
        EXPECT_FALSE(surface.LoadImage(path.c_str())) << name;
        EXPECT_TRUE(IsTestPattern(Surface(path.c_str()))) << name;
    }

    // A BMP's own bytes under a PNG name are decoded as the BMP they are.
    PictureData data(2, 2);
    data.Fill(0, 0, 255, 255);
    const std::string path = folder.File("really-a-bitmap.png");
    ASSERT_TRUE(WritePicture(path, data, PictureKind::kBmp));
    Surface surface(1, 1, 0);
    ASSERT_TRUE(surface.LoadImage(path.c_str()));
    EXPECT_EQ(SurfacePixel(surface, 1, 1), (Rgba{0, 0, 255, 255}));
}

TEST_F(SurfaceFileTest, BackslashPathsReachTheFile) {
    PictureData data(2, 2);
    data.Fill(1, 2, 3, 255);
    // The file is written through forward slashes and opened through backslashes below. Where the
    // backslash is no path separator, the name reaches the file just because it is converted on
    // the way.
    std::filesystem::create_directory(folder.File("Animations"));
    ASSERT_TRUE(WritePicture(folder.File("Animations/ship.png"), data, PictureKind::kPng));
    const Surface surface((folder.path + "\\Animations\\ship.png").c_str());
    EXPECT_EQ(surface.GetWidth(), 2);
    EXPECT_EQ(SurfacePixel(surface, 0, 0), (Rgba{1, 2, 3, 255}));
}

// ---- Picture names and scaling ---------------------------------------------------------

TEST(PictureTest, PictureNamesByTheirUpperCasedSuffix) {
    EXPECT_TRUE(IsPictureFileName("a.png"));
    EXPECT_TRUE(IsPictureFileName("a.PNG"));
    EXPECT_TRUE(IsPictureFileName("dir\\a.Bmp"));
    EXPECT_TRUE(IsPictureFileName("a.jpg"));
    // The suffix is what follows the last dot and must match as a whole, so neither "jpeg" nor the
    // "raw" after ".png" counts. A name without a dot has no suffix, even if it reads "png".
    EXPECT_FALSE(IsPictureFileName("a.jpeg"));
    EXPECT_FALSE(IsPictureFileName("a.png.raw"));
    EXPECT_FALSE(IsPictureFileName("png"));
    EXPECT_FALSE(IsPictureFileName(""));
}

TEST(PictureTest, ScalingToTheSameSizeKeepsEveryPixel) {
    PictureData data(3, 2);
    // The 24 bytes are all different, since 11 is odd and the values wrap at 256. The alphas run
    // from 33 to 253, so no pixel is invisible and loses its colour.
    for (size_t index = 0; index < data.pixels.size(); ++index)
        data.pixels[index] = uint8_t(index * 11);
    const Picture picture = ToPicture(data);
    const Picture same = picture.Scaled(3, 2);
    // 3 x 2 pixels of 4 bytes make the 24 bytes compared.
    EXPECT_EQ(std::vector<uint8_t>(same.GetPixel(0, 0), same.GetPixel(0, 0) + 24), data.pixels);
}

TEST(PictureTest, ShrinkingAveragesTheCoveredArea) {
    PictureData data(4, 2);
    data.Fill(0, 0, 0, 255);
    data.Set(0, 0, 200, 0, 0, 255);
    data.Set(1, 0, 100, 0, 0, 255);
    data.Set(0, 1, 100, 0, 0, 255);
    data.Set(1, 1, 0, 40, 0, 255);
    // Each target pixel covers a 2 x 2 block. On the left, red is (200 + 100 + 100 + 0) / 4 = 100
    // and green is 40 / 4 = 10. The right block is black and opaque, so it must take nothing from
    // the left one.
    const Picture half = ToPicture(data).Scaled(2, 1);
    EXPECT_EQ(half.GetPixel(0, 0)[0], 100);
    EXPECT_EQ(half.GetPixel(0, 0)[1], 10);
    EXPECT_EQ(half.GetPixel(1, 0)[0], 0);
    EXPECT_EQ(half.GetPixel(1, 0)[3], 255);
}

TEST(PictureTest, GrowingInterpolatesBetweenPixelCentres) {
    PictureData data(2, 1);
    data.Set(0, 0, 0, 0, 0, 255);
    data.Set(1, 0, 200, 0, 0, 255);
    // Target centres fall at (i + 0.5) / 2 - 0.5 in the source: -0.25, 0.25, 0.75 and 1.25. The
    // outer two lie beyond the last centres and take the edge pixel, and the inner two mix to 200
    // x 0.25 = 50 and 200 x 0.75 = 150.
    const Picture grown = ToPicture(data).Scaled(4, 1);
    EXPECT_EQ(grown.GetPixel(0, 0)[0], 0);
    EXPECT_EQ(grown.GetPixel(1, 0)[0], 50);
    EXPECT_EQ(grown.GetPixel(2, 0)[0], 150);
    EXPECT_EQ(grown.GetPixel(3, 0)[0], 200);
}

TEST(PictureTest, InvisiblePixelsLendNoColour) {
    PictureData data(2, 1);
    data.Set(0, 0, 240, 120, 60, 255);
    data.Set(1, 0, 0, 0, 0, 0);
    // Colour is weighted by alpha, so the transparent black does not darken the result to 120.
    // Alpha itself is a plain average, 255 / 2 = 127.5, rounded up to 128, unlike the cut-off
    // average of FillTransparentPixel.
    const Picture shrunk = ToPicture(data).Scaled(1, 1);
    EXPECT_EQ(shrunk.GetPixel(0, 0)[0], 240);
    EXPECT_EQ(shrunk.GetPixel(0, 0)[1], 120);
    EXPECT_EQ(shrunk.GetPixel(0, 0)[3], 128);
}

// One source size and the target sizes taken from it.
struct ScalerCase {
    int32_t width;
    int32_t height;
    // Asked of one scaler in this order: shrinking and growing mixed, so
    // that a larger size follows a smaller one on reused buffers.
    std::vector<std::pair<int32_t, int32_t>> sizes;
};

class PictureScalerTest : public testing::TestWithParam<ScalerCase> {};

TEST_P(PictureScalerTest, EverySizeMatchesTheReferenceByteForByte) {
    const ScalerCase& scalerCase = GetParam();
    Picture picture(scalerCase.width, scalerCase.height);
    // The seed comes from the size, 37 x 7919 + 23 = 293026 for the first case, and the C++
    // standard fixes the generator's sequence. A failure therefore comes back with the same
    // picture in the next run.
    std::mt19937 random(uint32_t(scalerCase.width * 7919 + scalerCase.height));
    // Fills colour and alpha alike. After that every fifth pixel gets alpha 0 or 255 by turns:
    // pixel 0 becomes 0, pixel 5 becomes 255, pixel 10 becomes 0.
    for (uint8_t& byte : picture.GetPixels())
        byte = uint8_t(random());
    // Whole transparent and opaque stretches besides the random alphas.
    for (size_t pixel = 0; pixel < picture.GetPixels().size() / 4; pixel += 5)
        picture.GetPixels()[pixel * 4 + 3] = (pixel / 5) % 2 ? 255 : 0;

    // One scaler serves all the sizes, so anything it keeps from one size must not leak into the
    // next.
    PictureScaler scaler(picture);
    for (const auto& [width, height] : scalerCase.sizes) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const std::vector<uint8_t> expected = ReferenceScaled(picture, width, height);
        Picture scaled = scaler.Scaled(width, height);
        ASSERT_EQ(scaled.GetWidth(), width);
        ASSERT_EQ(scaled.GetHeight(), height);
        EXPECT_TRUE(scaled.GetPixels() == expected);
        // The one-off call has to agree with the reused scaler, so callers may pick either.
        EXPECT_TRUE(picture.Scaled(width, height).GetPixels() == expected);
    }
}

// The sizes include steps of one pixel, such as 36 x 23 and 37 x 22, the unchanged 37 x 23, and 5
// x 40, which shrinks one side while growing the other. The single-row and single-column pictures
// leave one direction without neighbours.
INSTANTIATE_TEST_SUITE_P(OddSizes, PictureScalerTest,
                         testing::Values(ScalerCase{37, 23, {{18, 11}, {9, 5}, {4, 2}, {2, 1}, {1, 1}, {36, 23},
                                                             {37, 22}, {80, 50}, {5, 40}, {37, 23}, {3, 17}}},
                                         ScalerCase{1800, 1, {{900, 1}, {1, 1}, {1799, 1}, {2400, 3}, {7, 1}}},
                                         ScalerCase{1, 5, {{1, 2}, {1, 1}, {3, 9}, {1, 5}, {2, 4}}}));

// ---- Mip chains ---------------------------------------------------------------------

// Every pixel of the conversion as first written: the picture's rows bottom
// up, each transparent pixel coloured on its own.
std::vector<uint8_t> ReferenceSurfacePixels(const Picture& picture) {
    std::vector<uint8_t> pixels;
    // Starts at the picture's last row, since that one comes first in a surface.
    for (int32_t y = picture.GetHeight() - 1; y >= 0; --y) {
        for (int32_t x = 0; x < picture.GetWidth(); ++x) {
            const uint8_t* own = picture.GetPixel(x, y);
            // The fill reads the untouched picture and not the pixels gathered so far, so the
            // order of the loop does not affect the colours.
            const Rgba pixel = own[3] == 0 ? FillTransparentPixel(picture, x, y) : Rgba{own[0], own[1], own[2], own[3]};
            pixels.insert(pixels.end(), pixel.begin(), pixel.end());
        }
    }
    return pixels;
}

// Names the alpha patterns that ShapedPicture draws; the colours are random in each of them.
enum class Shape { kOpaque, kTransparent, kRandom, kSprite };

struct MipChainCase {
    int32_t width;
    int32_t height;
    Shape shape;
};

// Random colours under the shape's alphas; a sprite is a disc whose rim fades
// out, with a line of single transparent pixels through it.
Picture ShapedPicture(const MipChainCase& chainCase) {
    Picture picture(chainCase.width, chainCase.height);
    // Size and shape both enter the seed, so a case gets the same picture in every run, and cases
    // of equal size but different shape get different seeds.
    std::mt19937 random(uint32_t(chainCase.width * 131 + chainCase.height * 7 + int(chainCase.shape)));
    const float radius = 0.45f * float(std::min(chainCase.width, chainCase.height));
    for (int32_t y = 0; y < chainCase.height; ++y) {
        for (int32_t x = 0; x < chainCase.width; ++x) {
            uint8_t* pixel = picture.GetPixel(x, y);
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = uint8_t(random());
            // Measures from the middle of the pixel grid. For a width of 37 that is column 18, as
            // columns run from 0 to 36.
            const float distance = std::hypot(float(x) - 0.5f * float(chainCase.width - 1),
                                              float(y) - 0.5f * float(chainCase.height - 1));
            switch (chainCase.shape) {
                case Shape::kOpaque: pixel[3] = 255; break;
                case Shape::kTransparent: pixel[3] = 0; break;
                // One pixel in three along a row is transparent for certain. The others have a
                // random alpha, which may be 0 too.
                case Shape::kRandom: pixel[3] = (x + y) % 3 == 0 ? 0 : uint8_t(random()); break;
                case Shape::kSprite:
                    // Alpha rises by 64 for each pixel inward from the radius: 0 at the rim, 128
                    // two pixels inside, and full from about four pixels on. The clamp is needed
                    // before the cast, since values outside 0 to 255 do not fit a byte. The
                    // diagonal stays transparent, which puts single holes between visible
                    // neighbours.
                    pixel[3] = x == y ? 0 : uint8_t(std::clamp((radius - distance) * 64.0f, 0.0f, 255.0f));
                    break;
            }
        }
    }
    return picture;
}

class MipChainTest : public testing::TestWithParam<MipChainCase> {};

// With and without power-of-two sides, so that levels also grow.
TEST_P(MipChainTest, EveryLevelMatchesTheFirstResamplerAndConversion) {
    const Picture picture = ShapedPicture(GetParam());
    for (const bool nonPowerOfTwo : {true, false}) {
        // The flag decides whether the sides may stay as they are or have to be powers of two,
        // with 16384 as the largest side allowed.
        const TextureSize target = ComputeTextureSize(picture.GetWidth(), picture.GetHeight(), nonPowerOfTwo, 16384);
        std::vector<PictureSize> sizes;
        for (const TextureSize& size : ComputeMipLevelSizes(target, true))
            sizes.push_back({size.width, size.height});
        // The sizes go in together and the pictures come back in the same order. The count is
        // checked before the loop, which indexes both lists with one number.
        const std::vector<Picture> levels = PictureScaler(picture).ScaledAll(sizes);
        ASSERT_EQ(levels.size(), sizes.size());
        for (size_t level = 0; level < sizes.size(); ++level) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", " << sizes[level].width << " x "
                                            << sizes[level].height);
            const std::vector<uint8_t> expected = ReferenceScaled(picture, sizes[level].width, sizes[level].height);
            // Stops at a wrong level, because the conversion check below starts from this same
            // picture. A failure there thus points to the conversion and not to the scaler.
            ASSERT_TRUE(levels[level].GetPixels() == expected);
            const Core::SmartPointer<Surface> surface = Surface::FromPicture(levels[level]);
            // Pitch x height is the full size in bytes, widened before multiplying so that a large
            // level cannot overflow.
            const std::vector<uint8_t> converted(surface->GetPixels(),
                                                 surface->GetPixels() + size_t(surface->GetPitch()) * surface->GetHeight());
            EXPECT_TRUE(converted == ReferenceSurfacePixels(levels[level]));
        }
    }
}

// A single pixel has no neighbours at all, and the wholly transparent pictures have no visible
// ones, so both have to keep their own colours. The narrow pictures reach one pixel on the short
// side while the long one is still shrinking.
INSTANTIATE_TEST_SUITE_P(Shapes, MipChainTest,
                         testing::Values(MipChainCase{1, 1, Shape::kOpaque}, MipChainCase{1, 1, Shape::kTransparent},
                                         MipChainCase{1, 9, Shape::kRandom}, MipChainCase{13, 1, Shape::kRandom},
                                         MipChainCase{2, 2, Shape::kRandom}, MipChainCase{7, 5, Shape::kOpaque},
                                         MipChainCase{13, 11, Shape::kTransparent}, MipChainCase{37, 23, Shape::kSprite},
                                         MipChainCase{64, 32, Shape::kRandom}, MipChainCase{90, 45, Shape::kSprite},
                                         MipChainCase{3, 70, Shape::kSprite}));

TEST(PictureTest, UnreadableFileLeavesThePictureEmpty) {
    Picture picture;
    // A failed load reports false and must leave the sides at 0, so callers do not mistake the
    // picture for a loaded one.
    EXPECT_FALSE(picture.Load("/nonexistent/folder/picture.png"));
    EXPECT_EQ(picture.GetWidth(), 0);
}

}  // namespace
