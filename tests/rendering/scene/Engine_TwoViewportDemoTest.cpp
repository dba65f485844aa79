// The scene demo on the real OpenGL renderer: one scene seen through two
// side-by-side viewports, each with its own camera and background picture,
// with a sprite, a line and a circle outline in the world, a half-transparent
// overlay sprite at the origin and a screen-space quad. The read-back frame
// is checked at sampled pixels away from edges (lines are smoothed).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Engine_Camera.h"
#include "Engine_Circle.h"
#include "Engine_Lines.h"
#include "Engine_SceneGraph.h"
#include "Engine_TextRenderContext.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "GLSceneWindow.h"
#include "Renderer_TextureCache.h"
#include "SceneTestSupport.h"

namespace {

using Core::SmartPointer;

constexpr int32_t kWindowWidth = 800;
constexpr int32_t kWindowHeight = 600;
// Where the right camera looks: far enough that neither camera sees the
// other's part of the world.
constexpr float kRightWorldX = 2000.0f;

struct PixelRgb {
    int r;
    int g;
    int b;
};

// A raw surface file of one colour: format, width, height, pitch, then the
// RGBA pixels. Returns its path.
std::string WritePicture(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
    const std::string path = ::testing::TempDir() + "scene_demo_" + name + ".raw";
    constexpr int32_t kSide = 16;
    Core::DiskFile file(path.c_str(), Core::DiskFile::kWrite);
    file << int32_t(0) << kSide << kSide << int32_t(kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i)
        file << r << g << b << uint8_t(255);
    file.Close();
    return path;
}

class TwoViewportDemo : public ::testing::Test {
protected:
    void SetUp() override {
        gl.Open();
        BuildScene();
    }

    void TearDown() override {
        overlayQuad = nullptr;
        cameras.clear();
        viewports.clear();
        gl.Close();
        for (const std::string& path : pictures)
            std::remove(path.c_str());
    }

    std::string Written(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        pictures.push_back(WritePicture(name, r, g, b));
        return pictures.back();
    }

    SmartPointer<Renderer::ITexture> Picture(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        return Renderer::TextureCache::GetInstance()->GetTexture(Written(name, r, g, b).c_str(), false);
    }

    void AddCamera(float x) {
        SmartPointer<Engine::Camera> camera = new Engine::Camera(45.0f, 1.0f, 10000.0f);
        gl.Mount(x, 0.0f, gl.OnePixelPerUnitDistance())->AddChild(camera);
        cameras.push_back(camera);
    }

    void BuildScene() {
        // Left half: a dark blue picture; right half: a dark green one.
        viewports.emplace_back(new Engine::Viewport(0, 0, kWindowWidth / 2, kWindowHeight, 0));
        viewports.back()->SetBackgroundTexture(Written("left", 0, 0, 128).c_str());
        viewports.emplace_back(new Engine::Viewport(kWindowWidth / 2, 0, kWindowWidth / 2, kWindowHeight, 0));
        viewports.back()->SetBackgroundTexture(Written("right", 0, 100, 0).c_str());
        AddCamera(0.0f);
        AddCamera(kRightWorldX);

        // A red 30 x 30 sprite in the left camera's world.
        Engine::RenderItem sprite = SceneTest::SpriteItem(Picture("red", 255, 0, 0), -120.0f, 150.0f, 0.0f);
        sprite.worldMatrix.m[0] = 30.0f;
        sprite.worldMatrix.m[5] = 30.0f;
        gl.scene->AddChild(new SceneTest::ItemNode(sprite));

        // A yellow, half-transparent 40 x 40 overlay sprite at the origin.
        Engine::RenderItem overlay = SceneTest::SpriteItem(Picture("yellow", 255, 255, 0), 0.0f, 0.0f, 0.0f);
        overlay.worldMatrix.m[0] = 40.0f;
        overlay.worldMatrix.m[5] = 40.0f;
        overlay.color.a = 0.5f;
        overlay.overlay = true;
        gl.scene->AddChild(new SceneTest::ItemNode(overlay));

        // A red horizontal line through the middle of pixel row 200 of the
        // left viewport.
        SmartPointer<Engine::Lines> lines = new Engine::Lines();
        lines->AddLine(Math::Vector3D(-120.0f, -99.5f, 0.0f), Math::Vector3D(120.0f, -99.5f, 0.0f));
        lines->SetColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        gl.scene->AddChild(lines);

        // A white circle of radius 100 in the right camera's world, centred
        // on pixel (600, 300) so that its extreme points lie mid-pixel.
        SmartPointer<Engine::TransformationGroup> circleMount = new Engine::TransformationGroup();
        circleMount->SetTransformation(Math::Matrix4x4::Translation(kRightWorldX + 0.5f, 0.5f, 0.0f));
        circleMount->AddChild(new Engine::Circle(100.0f, 10));
        gl.scene->AddChild(circleMount);

        // A magenta screen quad over pixels 10 to 50 at the lower left.
        overlayQuad = new Engine::TextRenderContext();
        overlayQuad->effect = Renderer::Effect::CreateTexturedEffect();
        overlayQuad->texture = Picture("magenta", 255, 0, 255);
        const float corners[4][2] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
        for (int i = 0; i < 4; ++i) {
            overlayQuad->corners[i].Set(corners[i][0], corners[i][1], 0.0f);
            overlayQuad->texCoords[2 * i] = i == 1 || i == 2 ? 1.0f : 0.0f;
            overlayQuad->texCoords[2 * i + 1] = i >= 2 ? 1.0f : 0.0f;
        }
        overlayQuad->color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    }

    // One frame as the framework runs it.
    void RenderFrame() {
        gl.scene->UpdateAsCurrent(0.016f);
        gl.scene->ClearScreen(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
        const int32_t count = static_cast<int32_t>(viewports.size());
        for (int32_t i = 0; i < count; ++i) {
            gl.scene->SetViewportCount(count);
            gl.scene->SetCurrentViewportIndex(i);
            gl.scene->RenderFromCamera(cameras[i], viewports[i]);
        }
        gl.scene->GetRenderQueue().SubmitScreenObject(overlayQuad);
        gl.scene->GetRenderQueue().RenderScreenObjects();
        gl.ReadPixels();
    }

    PixelRgb PixelAt(int32_t x, int32_t y) const {
        const uint8_t* pixel = gl.Pixel(x, y);
        return {pixel[0], pixel[1], pixel[2]};
    }

    // The pixel of a small square around (x, y) that most resembles the
    // colour, for thin smoothed lines.
    PixelRgb ClosestNear(int32_t x, int32_t y, const PixelRgb& color) const {
        PixelRgb best{-1000, -1000, -1000};
        int bestDistance = 1 << 30;
        for (int32_t dy = -2; dy <= 2; ++dy) {
            for (int32_t dx = -2; dx <= 2; ++dx) {
                const PixelRgb pixel = PixelAt(x + dx, y + dy);
                const int distance = std::abs(pixel.r - color.r) + std::abs(pixel.g - color.g) +
                                     std::abs(pixel.b - color.b);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = pixel;
                }
            }
        }
        return best;
    }

    TestSupport::GLSceneWindow gl{kWindowWidth, kWindowHeight};
    std::vector<SmartPointer<Engine::Camera>> cameras;
    std::vector<SmartPointer<Engine::Viewport>> viewports;
    SmartPointer<Engine::TextRenderContext> overlayQuad;
    std::vector<std::string> pictures;
};

#define EXPECT_RGB_NEAR(actual, expectedR, expectedG, expectedB, tolerance) \
    do {                                                                    \
        const PixelRgb pixel = (actual);                                         \
        EXPECT_NEAR(pixel.r, expectedR, tolerance);                         \
        EXPECT_NEAR(pixel.g, expectedG, tolerance);                         \
        EXPECT_NEAR(pixel.b, expectedB, tolerance);                         \
    } while (false)

TEST_F(TwoViewportDemo, RendersBothViewportsWithTheirOwnCameras) {
    RenderFrame();

    // Each viewport's background picture, where nothing else is drawn.
    EXPECT_RGB_NEAR(PixelAt(100, 100), 0, 0, 128, 2);
    EXPECT_RGB_NEAR(PixelAt(300, 550), 0, 0, 128, 2);
    EXPECT_RGB_NEAR(PixelAt(700, 100), 0, 100, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(500, 550), 0, 100, 0, 2);

    // The world sprite over the left background, and nowhere on the right.
    EXPECT_RGB_NEAR(PixelAt(80, 450), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(480, 450), 0, 100, 0, 2);

    // The line in the left viewport only: world y -99.5 is pixel row 200.
    EXPECT_RGB_NEAR(ClosestNear(200, 200, {255, 0, 0}), 255, 0, 0, 40);
    EXPECT_RGB_NEAR(ClosestNear(150, 200, {255, 0, 0}), 255, 0, 0, 40);
    EXPECT_RGB_NEAR(PixelAt(450, 200), 0, 100, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(200, 150), 0, 0, 128, 2);

    // The circle outline in the right viewport only, centred on (600, 300).
    // Smoothing leaves part coverage next to the chords' corners, so the
    // outline only has to stand out clearly from the dark green.
    const int32_t outline[4][2] = {{700, 300}, {600, 400}, {500, 300}, {600, 200}};
    for (const auto& point : outline) {
        const PixelRgb pixel = ClosestNear(point[0], point[1], {255, 255, 255});
        EXPECT_GT(pixel.r, 150) << point[0] << ", " << point[1];
        EXPECT_GT(pixel.b, 150) << point[0] << ", " << point[1];
    }
    EXPECT_RGB_NEAR(PixelAt(600, 300), 0, 100, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(640, 340), 0, 100, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(100, 300), 0, 0, 128, 2);

    // The overlay sprite at the screen centre, 40 pixels wide at one pixel
    // per unit, blended once over each half: it is drawn only in the last
    // viewport's overlay pass.
    EXPECT_RGB_NEAR(PixelAt(390, 300), 128, 128, 64, 3);
    EXPECT_RGB_NEAR(PixelAt(410, 300), 128, 178, 0, 3);
    EXPECT_RGB_NEAR(PixelAt(417, 317), 128, 178, 0, 3);
    EXPECT_RGB_NEAR(PixelAt(383, 283), 128, 128, 64, 3);
    EXPECT_RGB_NEAR(PixelAt(423, 300), 0, 100, 0, 2);
    EXPECT_RGB_NEAR(PixelAt(377, 300), 0, 0, 128, 2);
    EXPECT_RGB_NEAR(PixelAt(400, 323), 0, 100, 0, 2);

    // The screen quad over everything.
    EXPECT_RGB_NEAR(PixelAt(30, 30), 255, 0, 255, 2);
    EXPECT_RGB_NEAR(PixelAt(60, 30), 0, 0, 128, 2);
}

TEST_F(TwoViewportDemo, FramesRepeatIdenticallyAndLeaveTheRendererAsFound) {
    RenderFrame();
    const std::vector<uint8_t> first = gl.pixels;
    RenderFrame();
    EXPECT_TRUE(first == gl.pixels);
    // Every pass put the viewport and the scissor back.
    const Renderer::ViewportParameters viewport = gl.renderer->GetViewport();
    EXPECT_EQ(viewport.width, kWindowWidth);
    EXPECT_EQ(viewport.height, kWindowHeight);
    Renderer::ScissorState scissor;
    gl.renderer->GetScissorState(scissor);
    EXPECT_FALSE(scissor.enabled);
    EXPECT_FALSE(gl.renderer->GetTexture(0));
}

}  // namespace
