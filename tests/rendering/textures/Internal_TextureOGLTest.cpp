/*
 * Loads small generated pictures as textures and checks both what the texture object reports and
 * what OpenGL actually holds. The fixture writes files to a temporary folder, loads them through
 * the shared TextureCache and keeps the results until teardown. The tests cover rounding to powers
 * of two, mipmap chains, sharing by file name, the fallback pattern for unreadable files,
 * unloading and reloading, and a final drawing whose pixels are read back. Some results depend on
 * driver features, and those tests skip themselves when the driver does not fit.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "Internal_TextureOGL.h"
#include "PictureFiles.h"
#include "RendererFixture.h"
#include "Renderer_TextureCache.h"
#include "Renderer_TexturingState.h"

namespace {

using namespace Renderer;
using RenderingTest::FileAccessWatch;
using RenderingTest::PictureData;
using RenderingTest::PictureKind;
using RenderingTest::RendererFixture;
using RenderingTest::Rgb;
using RenderingTest::ScopedCurrentDirectory;
using RenderingTest::TemporaryFolder;
using RenderingTest::WriteBytes;
using RenderingTest::WritePicture;

// The comparison operator lets EXPECT_EQ check width and height together.
struct LevelSize {
    GLint width;
    GLint height;
    bool operator==(const LevelSize& other) const { return width == other.width && height == other.height; }
};

// Asks OpenGL for the stored size of one level, which may differ from the picture size that the
// texture reports. It binds the texture directly on the active unit, replacing whatever was bound
// there.
LevelSize UploadedSize(const ITexture& texture, GLint level) {
    glBindTexture(GL_TEXTURE_2D, texture.GetHandle());
    LevelSize size{0, 0};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &size.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &size.height);
    return size;
}

class TextureTest : public RendererFixture {
protected:
    // The textures are released before the base class tears down, while the renderer is still
    // there.
    void TearDown() override {
        held.clear();
        RendererFixture::TearDown();
    }

    // Writes an opaque picture of one colour, so scaling and mipmapping leave that colour as it is
    // and tests can check it at any level.
    std::string WritePng(const std::string& name, int32_t width, int32_t height) {
        PictureData data(width, height);
        data.Fill(10, 20, 30, 255);
        const std::string path = folder.File(name);
        EXPECT_TRUE(WritePicture(path, data, PictureKind::kPng));
        return path;
    }

    // Keeps an extra reference until teardown. Tests that count references or expect a texture to
    // disappear must therefore call the cache themselves.
    Core::SmartPointer<ITexture> Load(const std::string& path, bool mipmaps) {
        Core::SmartPointer<ITexture> texture = TextureCache::GetInstance()->GetTexture(path.c_str(), mipmaps);
        held.push_back(texture);
        return texture;
    }

    TemporaryFolder folder;
    std::vector<Core::SmartPointer<ITexture>> held;
};

TEST_F(TextureTest, PictureWithoutPowerOfTwoSupportUploadsPowersOfTwoAndReportsItsOwnSize) {
    const std::string path = WritePng("wide.png", 300, 200);
    // The object is built directly and not through the cache, so that the test can pass the
    // driver's limits to CreateMipChain itself. The result then does not depend on the machine.
    // Unload clears what the constructor left before the picture is loaded.
    Core::SmartPointer<TextureOGL> texture = new ("Internal_TextureOGLTest", __LINE__) TextureOGL("", false);
    texture->Unload();
    ASSERT_TRUE(texture->CreateMipChain(path.c_str(), false, false, 16384));
    EXPECT_EQ(texture->GetWidth(), 300);
    EXPECT_EQ(texture->GetHeight(), 200);
    // Each side goes to a power of two on its own: 300 is nearer to 256 than to 512, and 200 is
    // nearer to 256 than to 128. The reported size stays 300 by 200.
    EXPECT_EQ(UploadedSize(*texture, 0), (LevelSize{256, 256}));
}

TEST_F(TextureTest, SidesAreClampedToTheLargestTheDriverAllows) {
    const std::string path = WritePng("strip.png", 3000, 100);
    Core::SmartPointer<TextureOGL> texture = new ("Internal_TextureOGLTest", __LINE__) TextureOGL("", false);
    texture->Unload();
    ASSERT_TRUE(texture->CreateMipChain(path.c_str(), false, false, 1024));
    EXPECT_EQ(texture->GetWidth(), 3000);
    // With a limit of 1024, the long side of 3000 is cut to 1024. The short side is under the
    // limit and only goes to its nearest power of two, from 100 to 128.
    EXPECT_EQ(UploadedSize(*texture, 0), (LevelSize{1024, 128}));
}

TEST_F(TextureTest, MipChainEndsAtOnePixel) {
    const std::string path = WritePng("band.png", 256, 64);
    const Core::SmartPointer<ITexture> texture = Load(path, true);
    EXPECT_TRUE(texture->HasMipmaps());
    EXPECT_EQ(UploadedSize(*texture, 0), (LevelSize{256, 64}));
    EXPECT_EQ(UploadedSize(*texture, 1), (LevelSize{128, 32}));
    // Each level halves both sides, but never below 1. At level 6 the width is 256 / 64 = 4 and
    // the height 64 / 64 = 1; the height then stays at 1 until the width gets there at level 8.
    EXPECT_EQ(UploadedSize(*texture, 6), (LevelSize{4, 1}));
    EXPECT_EQ(UploadedSize(*texture, 8), (LevelSize{1, 1}));
    // Every level holds the picture's colour.
    GLubyte texel[4] = {0, 0, 0, 0};
    // Level 8 is a single texel, so four bytes are enough for the RGBA read.
    glGetTexImage(GL_TEXTURE_2D, 8, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    EXPECT_EQ(texel[0], 10);
    EXPECT_EQ(texel[2], 30);
}

TEST_F(TextureTest, WithPowerOfTwoSupportThePictureKeepsItsSize) {
    // Neither 48 nor 40 is a power of two, so the exact upload size below needs this extension.
    if (!IsExtensionSupported("GL_ARB_texture_non_power_of_two"))
        GTEST_SKIP() << "needs non-power-of-two textures";
    const std::string path = WritePng("odd.png", 48, 40);
    const Core::SmartPointer<ITexture> texture = Load(path, false);
    EXPECT_EQ(texture->GetWidth(), 48);
    EXPECT_EQ(texture->GetHeight(), 40);
    EXPECT_FALSE(texture->HasMipmaps());
    EXPECT_EQ(texture->GetType(), kTextureType2D);
    EXPECT_EQ(texture->GetFormat(), 0);
    EXPECT_STREQ(texture->GetFileName(), path.c_str());
    EXPECT_EQ(UploadedSize(*texture, 0), (LevelSize{48, 40}));
}

TEST_F(TextureTest, TransparentTexelsTakeTheirNeighboursColour) {
    PictureData data(2, 1);
    data.Set(0, 0, 200, 100, 50, 255);
    // The second texel is fully transparent black. Its colour must be replaced by the neighbour's
    // while its alpha stays 0, since linear filtering would otherwise blend black into the visible
    // edge.
    data.Set(1, 0, 0, 0, 0, 0);
    const std::string path = folder.File("edge.png");
    ASSERT_TRUE(WritePicture(path, data, PictureKind::kPng));
    const Core::SmartPointer<ITexture> texture = Load(path, false);
    glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
    GLubyte texels[8] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Bytes 4 to 7 are the second texel: the neighbour's red, green and blue, then its own alpha.
    EXPECT_EQ(texels[4], 200);
    EXPECT_EQ(texels[5], 100);
    EXPECT_EQ(texels[6], 50);
    EXPECT_EQ(texels[7], 0);
}

TEST_F(TextureTest, SameNameGivesTheSameTextureUntilReleased) {
    const std::string path = WritePng("shared.png", 8, 8);
    TextureCache& cache = *TextureCache::GetInstance();
    // Counts are compared with this starting value, because the cache is shared and may already
    // hold other textures.
    const size_t before = cache.GetTextureCount();
    Core::SmartPointer<ITexture> first = cache.GetTexture(path.c_str(), false);
    Core::SmartPointer<ITexture> second = cache.GetTexture(path.c_str(), true);
    // The file name alone identifies a texture. The second request asks for mipmaps but gets the
    // existing object, which now has two holders.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first->GetReferenceCount(), 2);
    // Made without mipmaps, it stays so.
    EXPECT_FALSE(second->HasMipmaps());
    EXPECT_EQ(cache.GetTextureCount(), before + 1);

    // Once both holders let go, the cache no longer counts the texture, so the cache itself does
    // not keep it alive. The next request builds a new one and its mipmap setting takes effect.
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(cache.GetTextureCount(), before);
    Core::SmartPointer<ITexture> third = cache.GetTexture(path.c_str(), true);
    EXPECT_TRUE(third->HasMipmaps());
    EXPECT_EQ(cache.GetTextureCount(), before + 1);
}

TEST_F(TextureTest, EmptyNameGivesTheTestPatternWithoutTouchingAFile) {
    // The watched folder is made the current directory, so that opening a relative path would also
    // be noticed.
    ScopedCurrentDirectory inFolder(folder.path);
    FileAccessWatch watch(folder.path);
    const Core::SmartPointer<ITexture> texture = Load("", false);
    EXPECT_EQ(watch.CountEvents(), 0);
    EXPECT_EQ(texture->GetWidth(), 256);
    EXPECT_EQ(texture->GetHeight(), 256);
    EXPECT_EQ(UploadedSize(*texture, 0), (LevelSize{256, 256}));
}

TEST_F(TextureTest, UnreadableFilesGiveTheTestPattern) {
    const std::string damaged = folder.File("photo.jpeg");
    WriteBytes(damaged, {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
    // Three ways to fail: a JPEG that stops after its first bytes, a file that does not exist, and
    // a PNG cut off within its signature. Each must give the 256 by 256 pattern and a usable
    // handle, not an error.
    for (const std::string& path : {damaged, folder.File("missing.png"), folder.File("broken.png")}) {
        if (path == folder.File("broken.png"))
            WriteBytes(path, {0x89, 'P', 'N', 'G'});
        const Core::SmartPointer<ITexture> texture = Load(path, false);
        EXPECT_EQ(texture->GetWidth(), 256) << path;
        EXPECT_EQ(texture->GetHeight(), 256) << path;
        EXPECT_NE(texture->GetHandle(), 0u) << path;
    }
    // With mipmaps GLU builds the chain from the pattern.
    const Core::SmartPointer<ITexture> mipmapped = Load(folder.File("also-missing.raw"), true);
    EXPECT_TRUE(mipmapped->HasMipmaps());
    // The pattern is 256 on each side, and 256 halved eight times is 1, so level 8 must be the
    // last.
    EXPECT_EQ(UploadedSize(*mipmapped, 8), (LevelSize{1, 1}));
}

TEST_F(TextureTest, UnloadAndReload) {
    const std::string path = WritePng("again.png", 16, 16);
    const Core::SmartPointer<ITexture> texture = Load(path, false);
    texture->Unload();
    // Unloading releases the OpenGL texture but leaves the object usable. Reload then needs no
    // path, because the object still knows its file name.
    EXPECT_EQ(texture->GetHandle(), 0u);
    texture->Reload();
    EXPECT_NE(texture->GetHandle(), 0u);
    EXPECT_EQ(texture->GetWidth(), 16);
    EXPECT_EQ(UploadedSize(*texture, 0), (LevelSize{16, 16}));
}

TEST_F(TextureTest, LoadedPictureDrawsWithItsColours) {
    // Quadrants of 24 × 20: red bottom left, green bottom right, blue top
    // left, white top right (the picture's top rows are its first).
    PictureData data(48, 40);
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 48; ++x) {
            // Row 0 is the top of the picture, so rows 0 to 19 form the upper half.
            const bool top = y < 20;
            const bool right = x >= 24;
            if (top)
                right ? data.Set(x, y, 255, 255, 255, 255) : data.Set(x, y, 0, 0, 255, 255);
            else
                right ? data.Set(x, y, 0, 255, 0, 255) : data.Set(x, y, 255, 0, 0, 255);
        }
    }
    const std::string path = folder.File("quadrants.png");
    ASSERT_TRUE(WritePicture(path, data, PictureKind::kPng));
    const Core::SmartPointer<ITexture> texture = Load(path, false);
    ASSERT_EQ(texture->GetWidth(), 48);
    ASSERT_EQ(texture->GetHeight(), 40);

    // One unit equals one pixel and y grows upwards, so the positions below can be compared
    // directly with the pixel coordinates read back.
    renderer->SetProjectionMatrix(Math::Matrix4x4::Orthographic(0.0f, float(kWidth), 0.0f, float(kHeight)));
    renderer->ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    renderer->SetTexture(0, texture);
    TextureUnit0State unit;
    unit.enabled = true;
    // Replace mode shows the texel colours as they are, unaffected by the current colour.
    unit.environmentMode = kEnvironmentReplace;
    unit.filter = kFilterLinear;
    unit.wrapS = kWrapClampToEdge;
    unit.wrapT = kWrapClampToEdge;
    renderer->SetTextureUnit0State(unit);
    // A quad from (10, 10) to (106, 90), twice the picture's size.
    const float positions[] = {10, 10, 0, 106, 10, 0, 106, 90, 0, 10, 10, 0, 106, 90, 0, 10, 90, 0};
    // Texture coordinate (0, 0) sits at the lower left of the quad. For red to appear there, the
    // picture's last row must end up at t = 0.
    const float coordinates[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    renderer->SetVertexArray(positions);
    renderer->SetTexCoordArray(0, coordinates);
    renderer->Draw(6);
    // Both arrays are local variables, so the renderer is told to let go of them before they go
    // out of scope.
    renderer->SetTexCoordArray(0, nullptr);
    renderer->SetVertexArray(nullptr);

    const std::vector<uint8_t> pixels = ReadBack();
    // The quad is 96 by 80 pixels, so its quadrants meet at x = 58 and y = 50. The first four
    // points lie well inside one quadrant each, away from the filtered seams; x = 120 is beyond
    // the right edge at 106 and shows the clear colour.
    EXPECT_EQ(PixelAt(pixels, 30, 30), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(pixels, 85, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(PixelAt(pixels, 30, 70), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 85, 70), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelAt(pixels, 120, 50), (Rgb{0, 0, 0}));
    renderer->SetTexture(0, nullptr);
}

// Runs on a driver without non-power-of-two textures in its own test entry.
class ReducedDriverTextureTest : public TextureTest {};

// Repeats the 300 by 200 case through the cache, with the limits coming from the driver itself
// instead of from arguments.
TEST_F(ReducedDriverTextureTest, WithoutNonPowerOfTwoTexturesThePictureUploadsPowersOfTwo) {
    if (IsExtensionSupported("GL_ARB_texture_non_power_of_two"))
        GTEST_SKIP() << "needs a driver without non-power-of-two textures";
    const std::string path = WritePng("wide.png", 300, 200);
    const Core::SmartPointer<ITexture> texture = Load(path, false);
    EXPECT_EQ(texture->GetWidth(), 300);
    EXPECT_EQ(texture->GetHeight(), 200);
    EXPECT_EQ(UploadedSize(*texture, 0), (LevelSize{256, 256}));

    // A surface that is no picture goes through GLU's scaling.
    std::vector<uint8_t> raw = RenderingTest::RawSurfaceBytes(3, 5, std::vector<uint8_t>(3 * 5 * 4, 9));
    const std::string rawPath = folder.File("small.raw");
    WriteBytes(rawPath, raw);
    const Core::SmartPointer<ITexture> scaled = Load(rawPath, false);
    EXPECT_EQ(scaled->GetWidth(), 3);
    EXPECT_EQ(UploadedSize(*scaled, 0), (LevelSize{4, 4}));
}

}  // namespace
