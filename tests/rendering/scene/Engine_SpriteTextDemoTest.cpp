// The sprite and text demo on the real OpenGL renderer: an animated sprite
// whose frames are four colours of one sheet, and a line of text in a bitmap
// font whose glyphs are solid blocks, seen by a camera showing one world
// unit per pixel. The read-back frame is checked inside the sprite, inside
// and between the glyphs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core_File.h"
#include "Engine_Camera.h"
#include "Engine_Sprite.h"
#include "Engine_Text.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "FontFiles.h"
#include "GLSceneWindow.h"
#include "PictureFiles.h"
#include "RendererFixture.h"
#include "Renderer_TextureCache.h"

namespace {

using Core::SmartPointer;
using RenderingTest::Rgb;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr int32_t kFrameSide = 32;
// Red, green, blue and yellow frames, left to right in the sheet.
constexpr uint8_t kFrameColors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
// The text's glyph cells and where their white block lies, counted from
// each cell's top-left corner.
constexpr int32_t kCellSize = 16;
constexpr RenderingTest::GlyphBlock kGlyphBlock{2, 2, 8, 12};
constexpr int32_t kAdvance = 12;
// Where the sprite's centre and the text's origin stand, in pixels from the
// screen centre.
constexpr int32_t kSpriteX = -80;
constexpr int32_t kSpriteY = 40;
constexpr int32_t kTextX = 0;
constexpr int32_t kTextY = -40;

class SpriteTextDemo : public ::testing::Test {
protected:
    void SetUp() override {
        gl.Open();
        viewport = new Engine::Viewport(0, 0, kWidth, kHeight, 0);

        SmartPointer<Engine::TransformationGroup> cameraMount = gl.Mount(0.0f, 0.0f, gl.OnePixelPerUnitDistance());
        camera = new Engine::Camera(45.0f, 1.0f, 10000.0f);
        cameraMount->AddChild(camera);

        sprite = new Engine::Sprite({SheetAnimation()});
        gl.Mount(float(kSpriteX), float(kSpriteY), 0.0f)->AddChild(sprite);
        sprite->SetPlaying(true);

        text = new Engine::Text("HI", false);
        text->SetFont(GlyphFont());
        text->SetColor(Math::Color(1.0f, 1.0f, 0.0f, 1.0f));
        gl.Mount(float(kTextX), float(kTextY), 0.0f)->AddChild(text);
    }

    void TearDown() override {
        text = nullptr;
        sprite = nullptr;
        camera = nullptr;
        viewport = nullptr;
        gl.Close();
    }

    // A raw surface file of the four frames side by side, each lasting 0.1 s.
    SmartPointer<Engine::SpriteAnimation> SheetAnimation() {
        const std::string path = folder.File("sheet.raw");
        Core::DiskFile file(path.c_str(), Core::DiskFile::kWrite);
        const int32_t sheetWidth = 4 * kFrameSide;
        file << int32_t(0) << sheetWidth << kFrameSide << int32_t(sheetWidth * 4);
        for (int32_t y = 0; y < kFrameSide; ++y)
            for (int32_t x = 0; x < sheetWidth; ++x)
                file << kFrameColors[x / kFrameSide][0] << kFrameColors[x / kFrameSide][1]
                     << kFrameColors[x / kFrameSide][2] << uint8_t(255);
        file.Close();
        Engine::SpriteAnimation::FrameList frames;
        for (uint32_t column = 0; column < 4; ++column)
            frames.push_back(Engine::SpriteFrame{column, 0, 0.1f});
        SmartPointer<Renderer::ITexture> sheet = Renderer::TextureCache::GetInstance()->GetTexture(path.c_str(), true);
        return new Engine::SpriteAnimation(sheet, kFrameSide, kFrameSide, frames);
    }

    // Uniform glyphs with a white block in the cells of H and I.
    SmartPointer<Engine::BitmapFont> GlyphFont() {
        Engine::FontMetrics metrics = RenderingTest::UniformMetrics();
        metrics.cellSize = kCellSize;
        for (Engine::Glyph& glyph : metrics.glyphs) {
            glyph.advance = kAdvance;
            glyph.spacing = 0;
            glyph.xOffset = 0.0f;
        }
        const std::string base = folder.File("Blocks");
        RenderingTest::WriteFontMetrics(base, metrics);
        EXPECT_TRUE(RenderingTest::WriteFontPage(base, 256, kCellSize, "HI", kGlyphBlock, 255, 255, 255));
        return new Engine::BitmapFont(base.c_str());
    }

    // One frame as the framework runs it, then the pixels.
    void RenderFrame(float dt) { gl.RenderFrame(camera, viewport, dt); }

    // The pixel whose lower-left corner lies at (x, y) from the screen
    // centre; rows are read bottom-up.
    Rgb PixelAt(int32_t x, int32_t y) const {
        const uint8_t* pixel = gl.PixelFromCentre(x, y);
        return {pixel[0], pixel[1], pixel[2]};
    }

    Rgb FrameColor(int frame) const {
        return {kFrameColors[frame][0], kFrameColors[frame][1], kFrameColors[frame][2]};
    }

    RenderingTest::TemporaryFolder folder;
    TestSupport::GLSceneWindow gl{kWidth, kHeight};
    SmartPointer<Engine::Viewport> viewport;
    SmartPointer<Engine::Camera> camera;
    SmartPointer<Engine::Sprite> sprite;
    SmartPointer<Engine::Text> text;
};

TEST_F(SpriteTextDemo, TheSpriteShowsItsCurrentFrameAndTheTextItsGlyphs) {
    const Rgb black{0, 0, 0};
    const Rgb yellow{255, 255, 0};
    // Each frame lasts 0.1 s: steps of 0.15 s advance one frame each.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        RenderFrame(frame == 0 ? 0.0f : 0.15f);
        ASSERT_EQ(sprite->GetCurrentFrameIndex(), uint32_t(frame));
        // Inside the 32 x 32 sprite, centred on its mount, and just outside.
        for (const int32_t dx : {-12, 0, 11})
            EXPECT_EQ(PixelAt(kSpriteX + dx, kSpriteY + dx), FrameColor(frame)) << dx;
        EXPECT_EQ(PixelAt(kSpriteX - 18, kSpriteY), black);
        EXPECT_EQ(PixelAt(kSpriteX + 17, kSpriteY), black);
    }

    // H's quad covers x 0 to 16, I's 12 to 28, both y 0 to 16 from the
    // text's origin; their blocks lie 2 to 10 across and 2 to 14 up.
    const struct {
        int32_t x;
        int32_t y;
        Rgb color;
    } expected[] = {
        {2, 2, yellow},  {9, 13, yellow},  {6, 8, yellow},    {14, 2, yellow}, {21, 13, yellow},
        {11, 8, black},  {12, 8, black},   {1, 8, black},     {6, 1, black},   {6, 14, black},
        {22, 8, black},  {18, 15, black},  {-2, 8, black},
    };
    for (const auto& point : expected)
        EXPECT_EQ(PixelAt(kTextX + point.x, kTextY + point.y), point.color) << point.x << ", " << point.y;
}

}  // namespace
