// The first stage's pause menu: Escape opening and closing it, its three
// buttons and the options page over it, what stands still while the game is
// paused, the way to the main menu and into the next stage, and its look read
// back from the screen. One stage serves the suite; a test that leaves it
// builds the next one itself. A pause menu added to the start-up level shows
// a menu without its buttons and a game without a sound device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ChildTest.h"
#include "Gui_HUD.h"
#include "Sound_Engine.h"
#include "VelmoraLookSupport.h"
#include "Velmora_Bullet.h"
#include "Velmora_TemplateCatalogue.h"
#include "Velmora_TextScore.h"
#include "Velmora_UI_PauseMenu.h"
#include "levels/StageTestSupport.h"
#include "menus/MainMenuTestSupport.h"

namespace {

using VelmoraTest::GameUnderTest;
using VelmoraTest::kHeight;
using VelmoraTest::kWidth;
using VelmoraTest::ExpectColor;
using VelmoraTest::IsNearColor;
using VelmoraTest::Rgb;
using VelmoraTest::SheetColor;

// The panel's pixel (x, y), counted from the picture's top-left as the
// generator paints it, in bottom-up window pixels: the picture fills the
// screen.
struct PanelPixel {
    int32_t x;
    int32_t y;
    int32_t WindowY() const { return kHeight - 1 - y; }
};
// On the panel's opaque top edge (rows 184 to 189 from x 312 to 711).
constexpr PanelPixel kPanelEdge = {400, 186};
// Inside the translucent panel, clear of its label and buttons.
constexpr PanelPixel kPanelInside = {340, 560};

// A button's box near its top-left corner, above its label: cell pixel
// (8, 6), the button drawn at scale 1 around (0, y).
struct ButtonLook {
    const char* name;
    const char* sheet;
    int32_t width;
    int32_t height;
    int32_t y;
};
const ButtonLook kButtonLooks[] = {{"PauseBtnResume", "ResumeBtn.png", 143, 59, -9},
                                   {"PauseBtnOption", "Option.png", 134, 66, -66},
                                   {"PauseBtnMenu", "menuback.png", 220, 64, -121}};

Tools::Rgba PanelColor() { return SheetColor("PauseMenu.png"); }

const std::vector<std::string> kPauseButtons = {"PauseBtnResume", "PauseBtnOption", "PauseBtnMenu"};

class PauseMenu : public VelmoraTest::VelmoraSuite {
protected:
    static void SetUpTestSuite() {
        VelmoraSuite::SetUpTestSuite();
        harness->GoTo(MyLevelFactory::kLevel1);
    }

    // Every test starts on the first stage, played, with the menu and the
    // options page closed and nothing pressed.
    void SetUp() override {
        VelmoraSuite::SetUp();
        menu.ReleaseAll();
        menu.MoveAway();
        if (!Stage() || Stage()->GetName() != "Level1")
            harness->GoTo(MyLevelFactory::kLevel1);
        ASSERT_NE(Stage(), nullptr);
        ASSERT_NE(Pause(), nullptr);
        Pause()->IsOpen = 0;
        Pause()->SetPaused(false);
        GUI::HUD::GetInstance()->SetCursorVisible(false);
        menu.Find<UI_OptionMenu>("OptionScreen")->Hide();
        Stage()->Playing = 1;
        // Waves may have hit the ship while earlier tests ran.
        if (Player* ship = stage.Ship())
            ship->HP = ship->MaxHP;
        harness->Step();
    }
    void TearDown() override {
        menu.ReleaseAll();
        VelmoraSuite::TearDown();
    }

    static LevelBase* Stage() { return LevelBase::GetCurrent(); }
    UI_PauseMenu* Pause() const { return menu.Find<UI_PauseMenu>("UI_PauseMenu"); }
    static float Volume() { return Game().GetMasterVolume(); }
    static bool CursorShown() { return GUI::HUD::GetInstance()->IsCursorVisible(); }
    uint8_t IgnoreClicks(const std::string& button) const { return menu.Find<MenuButton>(button)->IgnoreClicks; }

    // Everything the open or the closed menu decides.
    void ExpectOpen(bool open) const {
        SCOPED_TRACE(open ? "open" : "closed");
        EXPECT_EQ(Pause()->IsOpen, open ? 1 : 0);
        EXPECT_EQ(BSprite::Paused, open ? 1 : 0);
        EXPECT_EQ(LevelBase::Paused, open ? 1 : 0);
        EXPECT_EQ(Volume(), open ? UI_PauseMenu::kPausedVolume : UI_PauseMenu::kPlayingVolume);
        EXPECT_EQ(CursorShown(), open);
        EXPECT_EQ(menu.Visible("UI_PauseMenu"), open);
        for (const std::string& button : kPauseButtons) {
            EXPECT_EQ(menu.Visible(button), open) << button;
            EXPECT_EQ(IgnoreClicks(button), open ? 0 : 1) << button;
        }
    }

    VelmoraTest::MenuDriver menu{*harness, *input};
    VelmoraTest::StageDriver stage{*harness, *input};
};

TEST_F(PauseMenu, EachEscapePressTogglesTheMenuOnce) {
    ExpectOpen(false);
    // Held for three frames: one toggle.
    input->SetKey(Input::kKeyEscape, true);
    harness->Step(3);
    ExpectOpen(true);
    input->SetKey(Input::kKeyEscape, false);
    harness->Step();
    ExpectOpen(true);

    // The open menu's buttons answer the mouse.
    menu.MoveTo(0, -9);
    harness->Step();
    EXPECT_EQ(menu.Frame("PauseBtnResume"), 1u);
    menu.MoveAway();
    harness->Step();
    EXPECT_EQ(menu.Frame("PauseBtnResume"), 0u);

    menu.Press(Input::kKeyEscape);
    ExpectOpen(false);
    menu.Press(Input::kKeyEscape);
    ExpectOpen(true);
}

TEST_F(PauseMenu, ResumeClosesTheMenuAndHidesTheCursor) {
    menu.Press(Input::kKeyEscape);
    ExpectOpen(true);
    menu.ClickOn("PauseBtnResume");
    ExpectOpen(false);
    // Escape opens it again from there.
    menu.Press(Input::kKeyEscape);
    ExpectOpen(true);
}

TEST_F(PauseMenu, TheOptionsPageOverThePauseSilencesItsButtonsUntilOk) {
    menu.Press(Input::kKeyEscape);
    menu.ClickOn("PauseBtnOption");
    EXPECT_TRUE(menu.Visible("OptionScreen"));
    EXPECT_TRUE(menu.Visible("UI_PauseMenu"));
    for (const std::string& button : kPauseButtons)
        EXPECT_EQ(IgnoreClicks(button), 1) << button;
    EXPECT_EQ(BSprite::Paused, 1);
    EXPECT_EQ(Volume(), UI_PauseMenu::kPausedVolume);
    // Resume under the page neither highlights nor acts.
    menu.ClickOn("PauseBtnResume");
    EXPECT_EQ(menu.Frame("PauseBtnResume"), 0u);
    EXPECT_EQ(Pause()->IsOpen, 1);
    EXPECT_EQ(BSprite::Paused, 1);

    menu.ClickOn("BtnOk");
    EXPECT_FALSE(menu.Visible("OptionScreen"));
    ExpectOpen(true);
}

TEST_F(PauseMenu, EscapeWithTheOptionsPageOpenResumesAndLeavesThePageOpen) {
    menu.Press(Input::kKeyEscape);
    menu.ClickOn("PauseBtnOption");
    ASSERT_TRUE(menu.Visible("OptionScreen"));
    menu.Press(Input::kKeyEscape);
    EXPECT_EQ(Pause()->IsOpen, 0);
    EXPECT_EQ(BSprite::Paused, 0);
    EXPECT_EQ(LevelBase::Paused, 0);
    EXPECT_EQ(Volume(), UI_PauseMenu::kPlayingVolume);
    EXPECT_FALSE(CursorShown());
    EXPECT_FALSE(menu.Visible("UI_PauseMenu"));
    EXPECT_TRUE(menu.Visible("OptionScreen"));
    EXPECT_TRUE(menu.Visible("BtnOk"));
}

TEST_F(PauseMenu, EscapeWorksOnTheResultScreensWhoseFadeRunsOnWhilePaused) {
    TextScore* score = menu.Find<TextScore>("TextScore");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->LoseScreen, nullptr);
    Stage()->Playing = 0;
    score->ShowResult(false);
    harness->Step();
    menu.Press(Input::kKeyEscape);
    ExpectOpen(true);
    const float opacity = score->LoseScreen->GetOpacity();
    harness->Step(10);
    EXPECT_GT(score->LoseScreen->GetOpacity(), opacity);
    menu.Press(Input::kKeyEscape);
    EXPECT_EQ(Pause()->IsOpen, 0);
    EXPECT_EQ(BSprite::Paused, 0);
    EXPECT_EQ(Volume(), UI_PauseMenu::kPlayingVolume);
    // The stage is played again for the tests that follow.
    score->OnStart();
}

TEST_F(PauseMenu, WhilePausedTheStageEnemiesAndBulletsStandAndAnimationsRun) {
    // An enemy, an animated enemy and a bullet in flight, clear of the ship.
    struct Placed {
        const char* templateName;
        float x;
        float y;
    };
    const Placed placed[] = {{"Enemy1Instance", -150.0f, 150.0f},
                             {"LeoNormalInstance", 150.0f, 150.0f},
                             {"BulletRedSmallInstance", 0.0f, 100.0f}};
    std::vector<Core::SmartPointer<BSprite>> clones;
    for (const Placed& row : placed) {
        const BSprite* original = menu.Find<BSprite>(row.templateName);
        ASSERT_NE(original, nullptr) << row.templateName;
        Core::SmartPointer<BSprite> clone = static_cast<BSprite*>(original->Clone());
        stage.Layer1()->AddGameObject(clone.Get(), false);
        clone->PlaceAt(row.x, row.y);
        clones.push_back(clone);
    }
    auto* bullet = static_cast<Bullet*>(clones[2].Get());
    bullet->Direction = Math::Vector2D(0.0f, -1.0f);
    bullet->Speed = 4.0f;
    menu.Press(Input::kKeyEscape);
    ASSERT_EQ(BSprite::Paused, 1);

    std::vector<Math::Vector2D> places;
    for (const auto& clone : clones)
        places.emplace_back(clone->GetPositionX(), clone->GetPositionY());
    Player* ship = stage.Ship();
    ASSERT_NE(ship, nullptr);
    const float shipX = ship->GetPositionX();
    const float shipY = ship->GetPositionY();
    const float backgroundY = menu.Find<Quarrow::Sprite>("BackgroundInstance")->GetPositionY();
    // The mouse moves; a running stage would steer the ship after it.
    menu.MoveTo(120, -100);

    const auto* leo = static_cast<const Quarrow::Sprite*>(clones[1].Get());
    uint32_t frame = leo->GetCurrentFrameIndex();
    int frameChanges = 0;
    for (int step = 0; step < 120; ++step) {
        harness->Step();
        frameChanges += leo->GetCurrentFrameIndex() != frame ? 1 : 0;
        frame = leo->GetCurrentFrameIndex();
    }
    for (size_t index = 0; index < clones.size(); ++index) {
        SCOPED_TRACE(placed[index].templateName);
        EXPECT_FALSE(clones[index]->IsDestroyRequested());
        EXPECT_EQ(clones[index]->GetPositionX(), places[index].x);
        EXPECT_EQ(clones[index]->GetPositionY(), places[index].y);
    }
    EXPECT_EQ(ship->GetPositionX(), shipX);
    EXPECT_EQ(ship->GetPositionY(), shipY);
    EXPECT_EQ(menu.Find<Quarrow::Sprite>("BackgroundInstance")->GetPositionY(), backgroundY);
    // Frames of 0.01 s: the animation moves on in every drawn frame.
    EXPECT_GE(frameChanges, 100);

    // Played again, the bullet flies on.
    menu.Press(Input::kKeyEscape);
    ASSERT_EQ(BSprite::Paused, 0);
    EXPECT_LT(bullet->GetPositionY(), places[2].y);
    for (const auto& clone : clones)
        stage.Layer1()->RemoveGameObject(clone.Get());
    harness->Step();
}

TEST_F(PauseMenu, MenuLeavesPausedAtHalfVolumeAndTheNextStageRestoresPlayAfterSkippingItsFirstFrame) {
    menu.Press(Input::kKeyEscape);
    menu.ClickOn("PauseBtnMenu");
    int frames = 0;
    while (Game().GetCurrentLevel()->GetName() != "LevelMainMenu" && frames < 400) {
        harness->Step();
        ++frames;
    }
    ASSERT_EQ(Game().GetCurrentLevel()->GetName(), "LevelMainMenu");
    harness->Step(2);
    EXPECT_EQ(BSprite::Paused, 1);
    EXPECT_EQ(LevelBase::Paused, 1);
    EXPECT_EQ(Volume(), UI_PauseMenu::kPausedVolume);

    // The stage's own update runs before its objects start: its first frame
    // stands still, then the pause menu has cleared both switches.
    menu.ReleaseAll();
    harness->GoTo(MyLevelFactory::kLevel1);
    Player* ship = stage.Ship();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetPositionY(), -494.0f);
    EXPECT_EQ(BSprite::Paused, 0);
    EXPECT_EQ(LevelBase::Paused, 0);
    EXPECT_EQ(Volume(), UI_PauseMenu::kPlayingVolume);
    EXPECT_EQ(Pause()->IsOpen, 0);
    EXPECT_FALSE(menu.Visible("UI_PauseMenu"));
    for (const std::string& button : kPauseButtons) {
        EXPECT_FALSE(menu.Visible(button)) << button;
        EXPECT_EQ(IgnoreClicks(button), 1) << button;
    }
    harness->Step();
    EXPECT_EQ(ship->GetPositionY(), -489.0f);

    // Out of black, the fresh stage shows no panel.
    harness->Step(20);
    ASSERT_FALSE(menu.Visible("UI_BlackScreen"));
    const std::vector<uint8_t> pixels = harness->StepAndRead();
    EXPECT_FALSE(IsNearColor(GameUnderTest::PixelAt(pixels, kPanelEdge.x, kPanelEdge.WindowY()), PanelColor(), 10));
}

TEST_F(PauseMenu, LookOfThePanelAndItsThreeButtonsWhilePaused) {
    const Tools::Rgba panel = PanelColor();
    // The panel paints half its colour at alpha 230 over what lies below.
    const Tools::Rgba inside = Tools::Scaled(panel, 0.5f);
    const auto blend = [](uint8_t over, int below) {
        return static_cast<uint8_t>(std::lround((over * 230 + below * 25) / 255.0));
    };

    // A fresh stage comes out of black first.
    for (int frames = 0; menu.Visible("UI_BlackScreen") && frames < 60; ++frames)
        harness->Step();
    ASSERT_FALSE(menu.Visible("UI_BlackScreen"));
    menu.Press(Input::kKeyEscape);
    ASSERT_EQ(Pause()->IsOpen, 1);
    harness->Step();
    const std::vector<uint8_t> paused = harness->StepAndRead();
    ExpectColor(GameUnderTest::PixelAt(paused, kPanelEdge.x, kPanelEdge.WindowY()), panel, "panel edge");
    for (const ButtonLook& button : kButtonLooks) {
        const int32_t x = kWidth / 2 + 8 - button.width / 2;
        const int32_t y = kHeight / 2 + button.y + button.height / 2 - 6;
        ExpectColor(GameUnderTest::PixelAt(paused, x, y), Tools::Scaled(SheetColor(button.sheet), 0.4f), button.name);
    }

    // What lies below the panel, read while the game stands still.
    Pause()->SetVisible(false);
    const std::vector<uint8_t> uncovered = harness->StepAndRead();
    const Rgb below = GameUnderTest::PixelAt(uncovered, kPanelInside.x, kPanelInside.WindowY());
    const Tools::Rgba expected = {blend(inside.r, below.r), blend(inside.g, below.g), blend(inside.b, below.b), 255};
    ExpectColor(GameUnderTest::PixelAt(paused, kPanelInside.x, kPanelInside.WindowY()), expected, "panel inside");
    EXPECT_FALSE(IsNearColor(GameUnderTest::PixelAt(uncovered, kPanelEdge.x, kPanelEdge.WindowY()), panel, 10));
}

// ---- Without a sound device -------------------------------------------------------------

// The start-up level with a pause menu added, with or without its buttons,
// so that a game whose stages would cost a long build can still open one.
class FactoryWithPauseMenu : public MyLevelFactory {
public:
    explicit FactoryWithPauseMenu(bool withButtons) : withButtons(withButtons) {}
    std::vector<Placement> LevelComposition(uint32_t index) const override {
        std::vector<Placement> placements = MyLevelFactory::LevelComposition(index);
        if (index == kLevelIntro) {
            placements.emplace_back(Catalogue::PauseMenu, 0.0f, 0.0f);
            if (withButtons) {
                placements.emplace_back(Catalogue::PauseBtnResume, 0.0f, -9.0f);
                placements.emplace_back(Catalogue::PauseBtnMenu, 0.0f, -121.0f);
                placements.emplace_back(Catalogue::PauseBtnOption, 0.0f, -66.0f);
            }
        }
        return placements;
    }

private:
    bool withButtons;
};

// Presses Escape for one frame and lets it go for one.
void PressEscape(VelmoraTest::ScriptedInput& input, GameUnderTest& harness) {
    input.SetKey(Input::kKeyEscape, true);
    harness.Step();
    input.SetKey(Input::kKeyEscape, false);
    harness.Step();
}

TEST(PauseMenuWithoutButtons, EscapeStillPausesAndResumes) {
    VelmoraTest::ResetClassWideValues();
    VelmoraTest::ScriptedInput input;
    GameUnderTest harness(MyLevelFactory::kLevelIntro, false,
                          new ("Velmora_PauseMenuTest", __LINE__) FactoryWithPauseMenu(false));
    harness.Step(2);
    auto* pause = harness.game->GetCurrentLevel()->GetLayer(1)->FindGameObject<UI_PauseMenu>("UI_PauseMenu");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->ResumeButton, nullptr);
    EXPECT_EQ(pause->OptionsButton, nullptr);
    EXPECT_EQ(pause->MenuBackButton, nullptr);
    EXPECT_FALSE(pause->GetVisible());

    PressEscape(input, harness);
    EXPECT_EQ(pause->IsOpen, 1);
    EXPECT_TRUE(pause->GetVisible());
    EXPECT_EQ(BSprite::Paused, 1);
    EXPECT_EQ(LevelBase::Paused, 1);
    pause->DisableButtons();
    pause->EnableButtons();
    PressEscape(input, harness);
    EXPECT_EQ(pause->IsOpen, 0);
    EXPECT_FALSE(pause->GetVisible());
    EXPECT_EQ(BSprite::Paused, 0);
    EXPECT_EQ(harness.game->GetMasterVolume(), UI_PauseMenu::kPlayingVolume);
}

// Runs in a child process whose OpenAL finds no backend at all.
TEST(PauseMenuWithoutSound, DISABLED_OpenMenuReportsHalfVolume) {
    VelmoraTest::ResetClassWideValues();
    VelmoraTest::ScriptedInput input;
    GameUnderTest harness(MyLevelFactory::kLevelIntro, false,
                          new ("Velmora_PauseMenuTest", __LINE__) FactoryWithPauseMenu(true));
    // The input devices, reset with the level switch, take presses a frame later.
    harness.Step(2);
    ASSERT_FALSE(harness.game->GetSoundEngine()->IsInitialized());
    const auto* pause = harness.game->GetCurrentLevel()->GetLayer(1)->FindGameObject<UI_PauseMenu>("UI_PauseMenu");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(harness.game->GetMasterVolume(), UI_PauseMenu::kPlayingVolume);

    const float expected[] = {UI_PauseMenu::kPausedVolume, UI_PauseMenu::kPlayingVolume};
    for (const float volume : expected) {
        PressEscape(input, harness);
        EXPECT_EQ(harness.game->GetMasterVolume(), volume);
        EXPECT_EQ(BSprite::Paused, volume == UI_PauseMenu::kPausedVolume ? 1 : 0);
    }
    VelmoraTest::ResetClassWideValues();
}

using TestSupport::RunChildTest;

TEST(PauseMenuWithoutSound, TheSilentGameReportsThePauseVolume) {
    EXPECT_EQ(RunChildTest("PauseMenuWithoutSound.DISABLED_OpenMenuReportsHalfVolume",
                           {{"ALSOFT_DRIVERS", "nosuchbackend"}}),
              0);
}

}  // namespace
