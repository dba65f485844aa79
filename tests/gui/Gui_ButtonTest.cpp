#include <gtest/gtest.h>

#include "Engine_SceneGraph.h"
#include "GuiTestSupport.h"
#include "Gui_Button.h"
#include "RendererFixture.h"
#include "WidgetTestSupport.h"

namespace {

using GUI::Button;

class GuiButton : public GuiTest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultButtonSkin", 5));
        ASSERT_TRUE(GuiTest::WriteTestSkin("TwoFrameSkin", 2));
        // Line height 16; every glyph 10 wide.
        ASSERT_TRUE(GuiTest::WriteTestFont("DefaultFont", 16, 10));
    }

    // A top-level button at (100, 100), 100 x 30, already drawn once.
    Button* AddButton() {
        Button* button = new Button();
        button->SetPosition(Math::Point2D(100, 100));
        button->SetControlSize(100, 30);
        hud->AddForm(button);
        Settle(0);
        return button;
    }

    // The HUD finds the hovered control at the end of a frame: controls see
    // it from the next one.
    void Settle(uint32_t buttons) {
        Frame(buttons);
        Frame(buttons);
    }

    uint32_t FrameShown(Button* button) { return button->GetSkin()->GetSelectedFrame(); }
};

TEST_F(GuiButton, ADisabledButtonIgnoresThePointerAndShowsFrameFourWithGreyText) {
    Button* button = AddButton();
    button->SetText("Go");
    GuiTest::EventLog log;
    log.Watch(*button);
    button->SetEnabled(false);

    MoveTo(150, 115);
    Settle(0);
    Settle(kLeft);
    Settle(0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(log.moveButtons.empty());
    EXPECT_EQ(button->GetState(), Button::kDisabled);
    EXPECT_EQ(FrameShown(button), 4u);
    const Math::Color& grey = button->GetTextItem().color;
    EXPECT_EQ(grey.r, 0.67451f);
    EXPECT_EQ(grey.g, 0.658824f);
    EXPECT_EQ(grey.b, 0.6f);

    // Enabled under the mouse, it is normal until the next enter.
    button->SetEnabled(true);
    EXPECT_EQ(button->GetState(), Button::kNormal);
    Settle(0);
    EXPECT_EQ(button->GetState(), Button::kHover);
}

TEST_F(GuiButton, StatesFollowThePointerAndTheFocus) {
    Button* button = AddButton();
    button->LoseFocus();
    MoveTo(150, 115);
    Settle(0);
    EXPECT_EQ(button->GetState(), Button::kHover);
    Frame(kLeft);
    // Focus taken during the press keeps the pressed look.
    button->GainFocus();
    EXPECT_TRUE(button->IsFocused());
    EXPECT_EQ(button->GetState(), Button::kPressed);
    Frame(kLeft);
    EXPECT_EQ(FrameShown(button), 1u);
    Frame(0);
    EXPECT_EQ(button->GetState(), Button::kHover);

    MoveTo(500, 500);
    Settle(0);
    EXPECT_EQ(button->GetState(), Button::kFocused);
    button->LoseFocus();
    EXPECT_EQ(button->GetState(), Button::kNormal);
    // Focus by the keyboard shows the focused frame.
    button->GainFocus();
    Frame(0);
    EXPECT_EQ(FrameShown(button), 3u);
}

TEST_F(GuiButton, TheTextIsCentredOnTheCentrePieceByTheLineHeight) {
    struct Case {
        const char* text;
        float x;
        float y;
    } cases[] = {
        {"ABCD", 100 + 32, 100 + 7},           // 40 wide: (92 - 40) / 2 + 4 + 2
        {"ABCDEFGHIJKLMN", 100 + 6, 100 + 7},  // wider than the piece: its left edge + 2
    };
    Button* button = AddButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        button->SetText(c.text);
        Frame(0);
        const GUI::TRectangle& centre = button->GetSkin()->GetPiece(4);
        EXPECT_EQ(centre, GUI::NRectangle(104, 104, 92, 22));
        const auto& vertices = button->GetTextItem().vertices;
        ASSERT_FALSE(vertices.empty());
        EXPECT_EQ(vertices[0].x, c.x);
        EXPECT_EQ(vertices[0].y, c.y);
        for (const auto& vertex : vertices)
            EXPECT_LE(vertex.x, 196.0f);
    }
}

TEST_F(GuiButton, ANewButtonsSkinKeepsItsOwnSizeUntilTheFirstResize) {
    Core::SmartPointer<Button> button(new Button());
    EXPECT_EQ(button->GetWidth(), 64.0f);
    EXPECT_EQ(button->GetHeight(), 64.0f);
    EXPECT_EQ(button->GetSkin()->GetWidth(), 75.0f);
    EXPECT_EQ(button->GetSkin()->GetHeight(), 25.0f);
    button->SetControlSize(30, 40);
    EXPECT_EQ(button->GetSkin()->GetWidth(), 30.0f);
    EXPECT_EQ(button->GetSkin()->GetHeight(), 40.0f);
}

TEST_F(GuiButton, ASkinWithTooFewFramesKeepsTheFrameShown) {
    Button* button = AddButton();
    button->SetSkinName("TwoFrameSkin");
    MoveTo(150, 115);
    Settle(0);
    EXPECT_EQ(FrameShown(button), 0u);  // hover asks for frame 2
    Frame(kLeft);
    EXPECT_EQ(FrameShown(button), 1u);
    button->SetEnabled(false);
    Frame(0);
    EXPECT_EQ(FrameShown(button), 1u);  // disabled asks for frame 4
}

// The drop-down arrow needs its pictures as textures: a real OpenGL renderer
// brings the texture cache. Only this test writes the arrow pictures, so no
// other test process can read them half written.
class GuiButtonOnScreen : public RenderingTest::RendererFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(GuiTest::WriteTestSkin("DefaultButtonSkin", 5));
        ASSERT_TRUE(GuiTest::WriteTestFont("DefaultFont", 16, 10));
    }

    void TearDown() override { Stop(); }

    // A renderer with its texture cache, a scene and a HUD.
    void Start() {
        CreateRenderer(kWidth, kHeight, false);
        scene = new Engine::SceneGraph(renderer.Get());
        hud = std::make_unique<GUI::HUD>();
    }

    // Everything goes with the renderer, which keeps the last texture it drew.
    void Stop() {
        hud.reset();
        scene = nullptr;
        DestroyRenderer();
    }

    std::vector<uint8_t> RenderFrame() {
        hud->Update(0.016f);
        renderer->ClearAll(Math::Color(0, 0, 0, 1), 1.0f, 0);
        hud->Render();
        return ReadBack();
    }

    Core::SmartPointer<Engine::SceneGraph> scene;
    std::unique_ptr<GUI::HUD> hud;
};

TEST_F(GuiButtonOnScreen, TheDropDownArrowIsAsLargeAsItsPictureUpToTheButtonsShorterSide) {
    constexpr uint32_t kArrowRed = 0xFF0000FFu;  // RGBA bytes: red, opaque
    const RenderingTest::Rgb red{255, 0, 0};
    struct Case {
        int32_t texels;
        float side;
    } cases[] = {{16, 16.0f}, {32, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texels);
        ASSERT_TRUE(GuiTest::WritePicture(GUI::GetOverlayFile("ComboDown.png"), c.texels, c.texels, kArrowRed));
        ASSERT_TRUE(GuiTest::WritePicture(GUI::GetOverlayFile("ComboDownDisabled.png"), 8, 8));
        Start();
        Button* button = new Button();
        button->SetControlSize(40, 20);
        button->SetPosition(Math::Point2D(40, 40));
        button->SetActivateParent(true);
        hud->AddForm(button);
        const std::vector<uint8_t> pixels = RenderFrame();

        // Centred in the button.
        const Math::Vector3D* corners = button->GetArrowItem().corners;
        const float x = 40 + (40 - c.side) / 2;
        const float y = 40 + (20 - c.side) / 2;
        EXPECT_EQ(corners[0].x, x);
        EXPECT_EQ(corners[0].y, y);
        EXPECT_EQ(corners[2].x, x + c.side);
        EXPECT_EQ(corners[2].y, y + c.side);
        EXPECT_EQ(PixelAt(pixels, int32_t(x), int32_t(y)), red);
        EXPECT_EQ(PixelAt(pixels, int32_t(x + c.side) - 1, int32_t(y + c.side) - 1), red);
        EXPECT_FALSE(PixelAt(pixels, int32_t(x) - 1, 50) == red);
        EXPECT_FALSE(PixelAt(pixels, int32_t(x + c.side), 50) == red);
        Stop();
    }
}

}  // namespace
