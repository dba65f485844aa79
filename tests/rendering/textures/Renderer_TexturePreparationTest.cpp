/*
 * Compares mip chains decoded ahead by worker threads with those DecodeMipChain gives on the
 * calling thread, for good, damaged and missing pictures. PreparationFiles writes the pictures and
 * lists their names; the first tests hand those names to a TexturePreparation and take the chains
 * back. The last test goes through the TextureCache instead and reads each uploaded level back
 * from OpenGL, so it needs the renderer that the fixture sets up. A picture that cannot be decoded
 * is a valid outcome throughout and has its own expected result.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <memory>

#include "Internal_TextureOGL.h"
#include "PictureFiles.h"
#include "RendererFixture.h"
#include "Renderer_TextureCache.h"
#include "Renderer_TexturePreparation.h"

namespace {

using namespace Renderer;
using RenderingTest::PictureData;
using RenderingTest::PictureKind;
using RenderingTest::RendererFixture;
using RenderingTest::TemporaryFolder;
using RenderingTest::WriteBytes;
using RenderingTest::WritePicture;

// Sheets with transparent borders and soft edges, so that every level's
// scaling and colouring of transparent pixels has work to do.
class PreparationFiles {
public:
    // The names end up in a fixed order, the readable pictures first and the two undecodable ones
    // last; tests rely on it when they use the first few names as good files.
    PreparationFiles() {
        const int32_t sizes[][2] = {{37, 23}, {64, 64}, {130, 7}, {1, 1}, {90, 61}};
        for (size_t file = 0; file < sizeof sizes / sizeof sizes[0]; ++file) {
            PictureData data(sizes[file][0], sizes[file][1]);
            for (int32_t y = 0; y < data.height; ++y) {
                for (int32_t x = 0; x < data.width; ++x) {
                    // The outer two pixels on each side are transparent. In the 1 x 1 picture that
                    // is everything, and in the 130 x 7 one only rows 2 to 4 are left opaque or
                    // soft.
                    const bool border = x < 2 || y < 2 || x + 2 >= data.width || y + 2 >= data.height;
                    // The casts wrap at 256, which gives sharp jumps in colour and alpha: at x 60,
                    // y 0 the alpha sum 300 would become 44. The file index shifts red, so that
                    // sheets differ in more than size.
                    data.Set(x, y, uint8_t(x * 7 + file), uint8_t(y * 11), uint8_t(x * y), border ? 0 : uint8_t(x * 5 + y * 3));
                }
            }
            names.push_back(folder.File("sheet" + std::to_string(file) + ".png"));
            EXPECT_TRUE(WritePicture(names.back(), data, PictureKind::kPng));
        }
        // A damaged picture and a missing one decode to nothing.
        names.push_back(folder.File("broken.png"));
        // The first four bytes are those of a PNG signature and the rest are not, so the file
        // looks like a PNG only at its start.
        WriteBytes(names.back(), {0x89, 'P', 'N', 'G', 0, 1, 2});
        names.push_back(folder.File("missing.png"));
    }

    TemporaryFolder folder;
    std::vector<std::string> names;
};

// The levels are compared inside EXPECT_TRUE, so a failure prints the picture's name and not
// thousands of texel bytes.
void ExpectSameChain(const MipChainPixels& expected, const MipChainPixels& actual, const std::string& name) {
    EXPECT_EQ(actual.width, expected.width) << name;
    EXPECT_EQ(actual.height, expected.height) << name;
    EXPECT_EQ(actual.sizes, expected.sizes) << name;
    EXPECT_TRUE(actual.levels == expected.levels) << name;
}

TEST(TexturePreparationTest, PreparedChainsAreThoseDecodedOnTheTakingThreadInAnyOrderOfTaking) {
    const PreparationFiles files;
    // Each of the settings is run with both taking orders and with one and several workers, since
    // the chains must depend on neither the order nor the thread count.
    for (const MipChainSettings& settings :
         {MipChainSettings{true, true, 16384}, MipChainSettings{true, false, 32}, MipChainSettings{false, true, 48}}) {
        for (const bool reversed : {false, true}) {
            for (const size_t workers : {size_t(1), size_t(3)}) {
                // A name given twice is prepared once.
                std::vector<std::string> named = files.names;
                // The taking order below comes from the list without the repeat, because a second
                // take of one name is refused.
                named.push_back(files.names.front());
                TexturePreparation preparation(named, settings, workers);
                std::vector<std::string> order = files.names;
                if (reversed)
                    std::reverse(order.begin(), order.end());
                for (const std::string& name : order) {
                    MipChainPixels expected;
                    const bool expectedDecoded = DecodeMipChain(name.c_str(), settings, expected);
                    // Starts as the opposite of the expected answer, so a Take that leaves it
                    // unwritten fails the comparison.
                    bool decoded = !expectedDecoded;
                    MipChainPixels chain;
                    // Take returns whether the file was prepared, and decoded tells whether it
                    // held a picture. Broken and missing files are therefore taken successfully
                    // with decoded false. Without a taken chain the checks below mean nothing,
                    // hence the ASSERT.
                    ASSERT_TRUE(preparation.Take(name, settings, decoded, chain)) << name;
                    EXPECT_EQ(decoded, expectedDecoded) << name;
                    ExpectSameChain(expected, chain, name);
                }
            }
        }
    }
}

TEST(TexturePreparationTest, TakesOnlyNamedUntakenFilesWithTheSettingsPrepared) {
    const PreparationFiles files;
    const MipChainSettings settings{true, true, 16384};
    TexturePreparation preparation({files.names[0], files.names[1]}, settings, 2);
    bool decoded = false;
    MipChainPixels chain;
    EXPECT_FALSE(preparation.Take(files.names[2], settings, decoded, chain));
    // Each of these calls differs from the prepared settings in one value. A refused take must
    // leave the prepared chain in place, which the successful take after them shows.
    EXPECT_FALSE(preparation.Take(files.names[0], MipChainSettings{false, true, 16384}, decoded, chain));
    EXPECT_FALSE(preparation.Take(files.names[0], MipChainSettings{true, false, 16384}, decoded, chain));
    EXPECT_FALSE(preparation.Take(files.names[0], MipChainSettings{true, true, 64}, decoded, chain));
    EXPECT_TRUE(preparation.Take(files.names[0], settings, decoded, chain));
    EXPECT_TRUE(decoded);
    // A chain is handed out once; the same name and settings find nothing the second time.
    EXPECT_FALSE(preparation.Take(files.names[0], settings, decoded, chain));
    // Untaken work is dropped when the preparation ends.
}

TEST(TexturePreparationTest, EndsWithoutAnyTakingAndWithNothingNamed) {
    const PreparationFiles files;
    std::vector<std::string> many;
    // Appending 0 to 5 slashes makes 42 different strings out of the 7 names, so they are not
    // merged as duplicates and the two workers have a long queue when the object is destroyed at
    // once.
    for (int round = 0; round < 6; ++round)
        for (const std::string& name : files.names)
            many.push_back(name + std::string(size_t(round), '/'));
    { TexturePreparation untaken(many, MipChainSettings{true, true, 16384}, 2); }
    // With no names the workers have nothing to do, and both Take and the destructor must still
    // return.
    TexturePreparation empty({}, MipChainSettings{true, true, 16384}, 4);
    bool decoded = false;
    MipChainPixels chain;
    EXPECT_FALSE(empty.Take(files.names[0], MipChainSettings{true, true, 16384}, decoded, chain));
    EXPECT_GE(TexturePreparation::DefaultWorkerCount(), 1u);
}

class TexturePreparationCacheTest : public RendererFixture {};

// Level l's texels as the texture holds them.
std::vector<uint8_t> UploadedLevel(const ITexture& texture, GLint level) {
    glBindTexture(GL_TEXTURE_2D, texture.GetHandle());
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    // Four bytes per texel, matching the GL_RGBA and GL_UNSIGNED_BYTE read below.
    std::vector<uint8_t> texels(size_t(width) * size_t(height) * 4);
    // Rows are written without padding, as the buffer's size assumes. This is global OpenGL state,
    // which the test using this helper sets back at its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

TEST_F(TexturePreparationCacheTest, TexturesOfPreparedFilesHoldTheirChainsAndUnreadableOnesTheTestPattern) {
    const PreparationFiles files;
    TextureCache& cache = *TextureCache::GetInstance();
    // The same flag goes to the query, the preparation and GetTexture, so that the expected chain
    // is decoded with the settings the cache is meant to use.
    const MipChainSettings settings = QueryMipChainSettings(true);
    cache.PrepareTextures(files.names, true);
    // Holding every texture keeps them alive for the second preparation below.
    std::vector<Core::SmartPointer<ITexture>> held;
    for (const std::string& name : files.names) {
        held.push_back(cache.GetTexture(name.c_str(), true));
        const ITexture& texture = *held.back();
        MipChainPixels expected;
        if (!DecodeMipChain(name.c_str(), settings, expected)) {
            // The width of 256 marks the test pattern, as no picture written here is that wide.
            EXPECT_EQ(texture.GetWidth(), 256) << name;
            continue;
        }
        EXPECT_EQ(texture.GetWidth(), expected.width) << name;
        EXPECT_EQ(texture.GetHeight(), expected.height) << name;
        for (size_t level = 0; level < expected.levels.size(); ++level)
            EXPECT_TRUE(UploadedLevel(texture, GLint(level)) == expected.levels[level]) << name << " level " << level;
    }
    cache.FinishPreparation();
    // Live textures are not prepared again; a texture made later decodes
    // for itself.
    cache.PrepareTextures(files.names, true);
    held.push_back(cache.GetTexture(files.names[0].c_str(), true));
    // The same object must come back, not an equal copy.
    EXPECT_EQ(held.back().Get(), held.front().Get());
    cache.FinishPreparation();
    held.clear();
    // 4 is OpenGL's default pack alignment.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

}  // namespace
