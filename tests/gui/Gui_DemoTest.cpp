#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine_SceneGraph.h"
#include "Gui_HUD.h"
#include "Internal_Mouse.h"
#include "Internal_OGLRenderer.h"
#include "PAL_ScriptedSystemInput.h"
#include "PAL_Window.h"
#include "RendererFixture.h"
#include "Velmora_GuiDemo.h"

namespace {

using RenderingTest::Rgb;
using Velmora::GuiDemoColors;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

Rgb ColorOf(const uint8_t rgb[3]) { return {rgb[0], rgb[1], rgb[2]}; }

// The demo panel on a real OpenGL renderer, driven by a scripted mouse.
class GuiDemoScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Velmora::WriteGuiDemoResources());
        window = std::make_unique<PAL::Window>(kWidth, kHeight);
        Renderer::RendererSettings settings(kWidth, kHeight);
        settings.window = window.get();
        renderer = Renderer::OGLRenderer::Create(settings);
        scene = new Engine::SceneGraph(renderer.Get());

        PAL::SetSystemInput(&input);
        input.SetClientRectangle({0, 0, kWidth, kHeight});
        mouse = Input::MouseImp::Create();
        mouse->SetWindow(reinterpret_cast<PAL::WindowHandle>(&windowObject));
        MoveTo(300, 200);
        mouse->Update();
        mouse->Update();

        hud = std::make_unique<GUI::HUD>();
        demo = Velmora::BuildGuiDemo(*hud, 40, 40);
    }

    void TearDown() override {
        hud.reset();
        mouse = nullptr;
        PAL::SetSystemInput(nullptr);
        scene = nullptr;
        renderer = nullptr;
        window.reset();
    }

    void MoveTo(int32_t x, int32_t y) { input.SetCursorPosition(x, kHeight - 1 - y); }

    void RenderFrame() {
        mouse->Update();
        hud->Update(0.016f);
        renderer->ClearAll(Math::Color(0, 0, 0, 1), 1.0f, 0);
        hud->Render();
        pixels.assign(size_t(kWidth) * kHeight * 3, 0);
        renderer->ReadPixels(pixels.data());
    }

    Rgb PixelAt(int32_t x, int32_t y) const {
        const uint8_t* pixel = &pixels[(size_t(y) * kWidth + x) * 3];
        return {pixel[0], pixel[1], pixel[2]};
    }

    int windowObject = 0;
    std::unique_ptr<PAL::Window> window;
    Core::SmartPointer<Renderer::IRenderer> renderer;
    Core::SmartPointer<Engine::SceneGraph> scene;
    PAL::ScriptedSystemInput input;
    Core::SmartPointer<Input::Mouse> mouse;
    std::unique_ptr<GUI::HUD> hud;
    Velmora::GuiDemo demo;
    std::vector<uint8_t> pixels;
};

TEST_F(GuiDemoScreen, ThePanelItsCaptionTheButtonAndTheCursorAreDrawn) {
    RenderFrame();
    RenderFrame();
    EXPECT_EQ(PixelAt(41, 41), ColorOf(GuiDemoColors::kPanelBorder));
    EXPECT_EQ(PixelAt(60, 110), ColorOf(GuiDemoColors::kPanelCentre));
    EXPECT_EQ(PixelAt(55, 135), ColorOf(GuiDemoColors::kGlyph));
    EXPECT_EQ(PixelAt(140, 75), ColorOf(GuiDemoColors::kButtonNormal));
    EXPECT_EQ(PixelAt(310, 185), ColorOf(GuiDemoColors::kCursor));
    EXPECT_EQ(PixelAt(5, 5), (Rgb{0, 0, 0}));

    // Pointing at the button shows its second frame.
    MoveTo(140, 75);
    RenderFrame();
    RenderFrame();
    EXPECT_EQ(hud->GetHoveredControl(), demo.button);
    EXPECT_EQ(demo.button->GetSkinImage().GetSelectedFrame(), 1u);
    EXPECT_EQ(PixelAt(110, 80), ColorOf(GuiDemoColors::kButtonHovered));
    EXPECT_EQ(PixelAt(150, 60), ColorOf(GuiDemoColors::kCursor));
}

}  // namespace
