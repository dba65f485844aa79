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
#include "WidgetTestSupport.h"

namespace {

using RenderingTest::Rgb;
using VelmoraDemo::GuiDemoColors;

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 320;
constexpr uint32_t kLeftButton = 1;
const Rgb kBlack{0, 0, 0};

Rgb ColorOf(const uint8_t rgb[3]) { return {rgb[0], rgb[1], rgb[2]}; }

// The demo's panel and form on a real OpenGL renderer, driven by a scripted
// mouse.
class GuiDemoScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(VelmoraDemo::WriteGuiDemoResources());
        // A new radio button starts on the default skin and keeps its frame
        // when the demo gives it its own: the default skin must be there, as
        // it is in a game, whichever test ran before.
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultRadioButtonSkin", 10));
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
        demo = VelmoraDemo::BuildGuiDemo(*hud, 40, 40);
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

    // Points at the middle of the control, presses and releases the left
    // button, and leaves the mouse at (restX, restY), where the cursor
    // covers nothing sampled.
    void ClickOn(const GUI::Control& control, int32_t restX, int32_t restY) {
        const GUI::NRectangle& r = control.GetRectangle();
        MoveTo(int32_t(r.x + r.width / 2), int32_t(r.y + r.height / 2));
        RenderFrame();
        RenderFrame();
        input.SetButtons(kLeftButton);
        RenderFrame();
        input.SetButtons(0);
        RenderFrame();
        MoveTo(restX, restY);
        RenderFrame();
        RenderFrame();
    }

    Rgb MiddleOf(const GUI::Control& control) const {
        const GUI::NRectangle& r = control.GetRectangle();
        return PixelAt(int32_t(r.x + r.width / 2), int32_t(r.y + r.height / 2));
    }

    // Beside the lower left corner, clear of a text.
    Rgb CornerOf(const GUI::Control& control) const {
        const GUI::NRectangle& r = control.GetRectangle();
        return PixelAt(int32_t(r.x + 2), int32_t(r.y + 2));
    }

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
    VelmoraDemo::GuiDemo demo;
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

TEST_F(GuiDemoScreen, ClicksMoveTheCheckedRadioFrameAndCloseTheForm) {
    const auto radioFrame = [](int frame) { return ColorOf(GuiDemoColors::kRadioFrames[frame]); };
    MoveTo(420, 30);
    RenderFrame();
    RenderFrame();
    // The form's first update checked its first radio button.
    EXPECT_EQ(MiddleOf(*demo.radios[0]), radioFrame(6));
    EXPECT_EQ(MiddleOf(*demo.radios[1]), radioFrame(1));
    EXPECT_EQ(MiddleOf(*demo.radios[2]), radioFrame(1));
    EXPECT_EQ(PixelAt(350, 170), ColorOf(GuiDemoColors::kFormPicture));
    // The button took the focus from the form's tab order.
    EXPECT_EQ(CornerOf(*demo.formButton), ColorOf(GuiDemoColors::kButtonFrames[3]));

    // Clicking the third checks it, focused, and unchecks the first.
    ClickOn(*demo.radios[2], 420, 30);
    EXPECT_EQ(MiddleOf(*demo.radios[0]), radioFrame(1));
    EXPECT_EQ(MiddleOf(*demo.radios[1]), radioFrame(1));
    EXPECT_EQ(MiddleOf(*demo.radios[2]), radioFrame(5));
    EXPECT_EQ(CornerOf(*demo.formButton), ColorOf(GuiDemoColors::kButtonFrames[0]));

    // The close button's frame under the mouse, then the form is gone.
    const GUI::Control& close = *demo.form->GetCloseButton();
    const GUI::NRectangle closeRectangle = close.GetRectangle();
    MoveTo(int32_t(closeRectangle.x + 10), int32_t(closeRectangle.y + 10));
    RenderFrame();
    RenderFrame();
    EXPECT_EQ(CornerOf(close), ColorOf(GuiDemoColors::kFormFrames[6]));
    ClickOn(close, 420, 30);
    ASSERT_EQ(hud->GetForms().size(), 1u);
    EXPECT_EQ(hud->GetForms()[0].Get(), demo.panel);
    EXPECT_EQ(PixelAt(350, 170), kBlack);
    EXPECT_EQ(PixelAt(286, 96), kBlack);
    EXPECT_EQ(PixelAt(60, 110), ColorOf(GuiDemoColors::kPanelCentre));
}

}  // namespace
