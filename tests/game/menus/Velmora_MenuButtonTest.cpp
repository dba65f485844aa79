// Menu buttons: their clickable areas, hover frames, presses and the
// actions their names select, on the main menu.

#include <gtest/gtest.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/MainMenuTestSupport.h"

namespace {

using VelmoraTest::MainMenuSuite;

// Checks how a menu button turns its frame and place into a clickable area, and how it answers the
// mouse there. The area cases build loose buttons from blank sheets that TwoCellSheet writes to
// disk, and call OnStart by hand; the other checks work on the live main menu, which the base
// suite rebuilds before each test. There a test sets the mouse first and then steps a frame,
// because the button's reaction can be read only after the game has run. Frame 1 is the
// highlighted look, frame 0 the normal one.
class MenuButtons : public MainMenuSuite {};

// A transparent two-cell sheet of the given cell size, written for the test.
class TwoCellSheet {
public:
    TwoCellSheet(const std::string& folder, int32_t cellWidth, int32_t cellHeight)
        : path(folder + "/cells_" + std::to_string(cellWidth) + "x" + std::to_string(cellHeight) + ".png") {
        std::vector<uint32_t> pixels(size_t(cellWidth) * 2 * cellHeight, 0u);
        // The surface uses the vector's memory without copying it, so the vector must outlive it.
        // A row holds two cells of four-byte pixels, hence cellWidth * 8 bytes.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), cellWidth * 2, cellHeight, 32,
                                                                  cellWidth * 8, SDL_PIXELFORMAT_RGBA32);
        // Stays false when either the surface or the file could not be made; the test asserts it
        // before it loads the sheet.
        written = surface && IMG_SavePNG(surface, path.c_str()) == 0;
        SDL_FreeSurface(surface);
    }
    std::string path;
    bool written = false;
};

TEST_F(MenuButtons, AreasSpanTheScaledFrameTenPixelsShortAtBottomAndTop) {
    char pattern[] = "/tmp/velmora_buttons_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    // Expected areas read left, right, bottom, top. At half scale 200 x 60 reaches 50 and 15
    // pixels from the centre, so the height runs from -174 + 10 = -164 to -144 - 10 = -154. A
    // height of 16 puts bottom 2 over top -2, which no point satisfies. Width 41 counts as 20 to
    // each side: 10.6 - 20 = -9.4 becomes -9, and 10.6 + 20 = 30.6 becomes 30.
    const struct {
        const char* what;
        int32_t cellWidth;
        int32_t cellHeight;
        float x;
        float y;
        float scale;
        ScreenRectangle expected;
    } cases[] = {
        {"half scale", 200, 60, 0.0f, -159.0f, 0.5f, {-50, 50, -164, -154}},
        {"16 high: nothing clickable", 30, 16, 0.0f, 0.0f, 1.0f, {-15, 15, 2, -2}},
        {"20 high: the row y 0", 30, 20, 0.0f, 0.0f, 1.0f, {-15, 15, 0, 0}},
        {"odd width, truncated toward zero", 41, 30, 10.6f, 0.0f, 1.0f, {-9, 30, -5, 5}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        TwoCellSheet sheet(folder, row.cellWidth, row.cellHeight);
        ASSERT_TRUE(sheet.written);
        Core::SmartPointer<Quarrow::SpriteAnimation> animation = new ("Velmora_MenuButtonTest", __LINE__)
            Quarrow::SpriteAnimation(sheet.path, 2, 1, {1.0f, 1.0f});
        Core::SmartPointer<MenuButton> button =
            new ("Velmora_MenuButtonTest", __LINE__) MenuButton({animation.Get()});
        ASSERT_EQ(button->GetFrameWidth(0), row.cellWidth);
        button->SetPositionXY(row.x, row.y);
        button->SetScale(row.scale, row.scale);
        // Raised beforehand so that the round's last check can tell that OnStart clears it.
        button->HoldHighlight = 1;
        button->OnStart();
        EXPECT_EQ(button->HitArea.left, row.expected.left);
        EXPECT_EQ(button->HitArea.right, row.expected.right);
        EXPECT_EQ(button->HitArea.bottom, row.expected.bottom);
        EXPECT_EQ(button->HitArea.top, row.expected.top);
        EXPECT_EQ(button->HoldHighlight, 0);
    }
    std::filesystem::remove_all(folder);

    // The generated start button: 96 x 58 cells drawn at 0.9.
    const MenuButton* start = driver.Find<MenuButton>("BtnStart");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->HitArea.left, -43);
    EXPECT_EQ(start->HitArea.right, 43);
    // Half of 58 is 29, at 0.9 that is 26.1: the bottom is -159 - 26.1 + 10 = -175.1 and the top
    // -159 + 26.1 - 10 = -142.9, both cut toward zero.
    EXPECT_EQ(start->HitArea.bottom, -175);
    EXPECT_EQ(start->HitArea.top, -142);
}

TEST_F(MenuButtons, HighlightWhileTheMouseIsInsideEveryEdge) {
    // Just inside and just outside each edge of "BtnStart"'s area.
    const struct {
        int32_t x;
        int32_t y;
        uint32_t frame;
    } probes[] = {
        {-43, -159, 1}, {-44, -159, 0}, {43, -159, 1}, {44, -159, 0},
        {0, -175, 1},   {0, -176, 0},   {0, -142, 1},  {0, -141, 0},
    };
    // Inside and outside points alternate, so each probe must change the frame the one before it
    // left behind.
    for (const auto& probe : probes) {
        driver.MoveTo(probe.x, probe.y);
        harness->Step();
        EXPECT_EQ(driver.Frame("BtnStart"), probe.frame) << probe.x << ", " << probe.y;
    }
}

TEST_F(MenuButtons, ActOnThePressOnly) {
    const Quarrow::GameObject* credits = driver.Find<Quarrow::GameObject>("BtnCredits");
    const int32_t x = static_cast<int32_t>(credits->GetPositionX());
    const int32_t y = static_cast<int32_t>(credits->GetPositionY());
    // Held down outside, then moved onto the button: no press edge there.
    driver.MoveTo(x, y + 200);
    input->SetButtons(PAL::kMouseLeft);
    harness->Step();
    driver.MoveTo(x, y);
    harness->Step(2);
    EXPECT_FALSE(driver.Visible("CreditsPage"));
    EXPECT_EQ(driver.Frame("BtnCredits"), 1u);
    // Letting go over the button is no press either, so the page stays closed.
    input->SetButtons(0);
    harness->Step();
    EXPECT_FALSE(driver.Visible("CreditsPage"));
    // The press acts in its own frame.
    input->SetButtons(PAL::kMouseLeft);
    harness->Step();
    EXPECT_TRUE(driver.Visible("CreditsPage"));
    input->SetButtons(0);
    harness->Step();
}

TEST_F(MenuButtons, HiddenOrDeafButtonsKeepTheirFrameAndDoNothing) {
    MenuButton* start = driver.Find<MenuButton>("BtnStart");
    const struct {
        const char* what;
        bool visible;
        uint8_t ignoreClicks;
    } cases[] = {{"hidden", false, 0}, {"ignoring clicks", true, 1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // The click leaves the mouse on the button. From frame 0 a working button would light up;
        // starting from 1 shows that a switched-off one is not put back to its normal look either.
        for (const uint32_t frame : {0u, 1u}) {
            start->SetCurrentFrameIndex(frame, false);
            start->SetVisible(row.visible);
            start->IgnoreClicks = row.ignoreClicks;
            driver.Click(0, -159);
            EXPECT_EQ(start->GetCurrentFrameIndex(), frame);
            EXPECT_FALSE(driver.FadingTo("Level1"));
        }
    }
    start->SetVisible(true);
    start->IgnoreClicks = 0;
}

TEST_F(MenuButtons, StartFadesToTheFirstStage) {
    ASSERT_TRUE(GUI::HUD::GetInstance()->IsCursorVisible());
    // Client (512, 225) is (0, -159) from the centre.
    input->SetCursor(512, 225);
    input->SetButtons(PAL::kMouseLeft);
    // A single step instead of driver.Click, which would run a second frame: the fade and the
    // hidden cursor must come in the frame of the press itself.
    harness->Step();
    input->SetButtons(0);
    EXPECT_TRUE(driver.FadingTo("Level1"));
    EXPECT_FALSE(GUI::HUD::GetInstance()->IsCursorVisible());
    // The menu stays until the fade has run its course.
    harness->Step();
    EXPECT_EQ(Game().GetCurrentLevel()->GetName(), "LevelMainMenu");
}

TEST_F(MenuButtons, AnUnlistedNameOnlyHighlights) {
    Core::SmartPointer<MenuButton> stray = driver.Find<MenuButton>("BtnStart")->Clone();
    // Only the name and the place differ from the start button, so a fade here would mean that the
    // action does not hang on the name.
    stray->SetName("BtnNowhere");
    stray->SetPositionXY(300.0f, 200.0f);
    driver.Layer1()->AddGameObject(stray.Get(), false);
    harness->Step();
    driver.Click(300, 200);
    EXPECT_EQ(stray->GetCurrentFrameIndex(), 1u);
    EXPECT_FALSE(driver.FadingTo("Level1"));
    EXPECT_FALSE(FrameworkTest::TakeQuitRequest());
    for (const std::string& name : VelmoraTest::MainPageNames())
        EXPECT_TRUE(driver.Visible(name)) << name;
    EXPECT_FALSE(driver.Visible("OptionScreen"));
    EXPECT_FALSE(driver.Visible("HelpPage"));
    EXPECT_FALSE(driver.Visible("CreditsPage"));
}

}  // namespace
