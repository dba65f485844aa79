// The options page on the main menu: opening and closing it over the main
// page, and its radio buttons writing the game's switches.

#include <gtest/gtest.h>

#include <string>

#include "menus/MainMenuTestSupport.h"

namespace {

// Drives the options page through clicks on the live main menu and reads the result from the
// game's switches, the window, the running music and the radio frames. A radio pair shows its
// state by frame: 1 for the marked button, 0 for the other. The page has to be opened with
// "BtnOptions" first, as its radios do nothing while it is closed. The tests share one game, so a
// changed display mode would outlast the test that set it.
class OptionPage : public VelmoraTest::MainMenuSuite {
protected:
    // Runs even when a failed ASSERT ended the test early, so full screen is not left on.
    void TearDown() override {
        Game().SetFullScreen(false);
        MainMenuSuite::TearDown();
    }
    // A radio that cannot be found reads as frame 99 and fails here too.
    void ExpectPair(const char* marked, const char* unmarked) {
        EXPECT_EQ(driver.Frame(marked), 1u) << marked;
        EXPECT_EQ(driver.Frame(unmarked), 0u) << unmarked;
    }
};

TEST_F(OptionPage, OpensOverTheMainPageWhoseButtonsThenIgnoreClicks) {
    driver.ClickOn("BtnOptions");
    for (const std::string& name : VelmoraTest::OptionPageNames())
        EXPECT_TRUE(driver.Visible(name)) << name;
    for (const std::string& name : VelmoraTest::MainPageNames()) {
        EXPECT_TRUE(driver.Visible(name)) << name;
        // Names on the list that belong to no MenuButton are passed over.
        if (const MenuButton* button = driver.Find<MenuButton>(name)) {
            EXPECT_EQ(button->IgnoreClicks, 1) << name;
        }
    }
    // The deaf help button under the page.
    driver.ClickOn("BtnHelp");
    EXPECT_FALSE(driver.Visible("HelpPage"));

    driver.ClickOn("BtnOk");
    for (const std::string& name : VelmoraTest::OptionPageNames())
        EXPECT_FALSE(driver.Visible(name)) << name;
    for (const std::string& name : VelmoraTest::MainPageNames()) {
        EXPECT_TRUE(driver.Visible(name)) << name;
        if (const MenuButton* button = driver.Find<MenuButton>(name)) {
            EXPECT_EQ(button->IgnoreClicks, 0) << name;
        }
    }
    // The same click that did nothing under the page now works, which shows that the earlier one
    // did hit the button.
    driver.ClickOn("BtnHelp");
    EXPECT_TRUE(driver.Visible("HelpPage"));
}

TEST_F(OptionPage, MusicRadiosSilenceAndRestoreTheRunningMusic) {
    Quarrow::Sound* music = driver.Find<Quarrow::Sound>("sound_menu");
    ASSERT_NE(music, nullptr);
    // Kept for comparison further down: turning the music on again must find the same source, not
    // a new one.
    const auto* source = music->GetSource();
    ASSERT_NE(source, nullptr);
    driver.ClickOn("BtnOptions");
    ExpectPair("Radio_BGM_ON", "Radio_BGM_OFF");

    // Client (554, 484) is "Radio_BGM_OFF"'s middle, (42, 100).
    input->SetCursor(554, 484);
    input->SetButtons(PAL::kMouseLeft);
    harness->Step();
    input->SetButtons(0);
    // The switch and the marks change in the frame of the press; the volume is read only after one
    // more frame.
    EXPECT_EQ(Game().MusicOn, 0);
    ExpectPair("Radio_BGM_OFF", "Radio_BGM_ON");
    harness->Step();
    EXPECT_EQ(music->GetVolume(), 0.0f);
    EXPECT_EQ(music->GetSource()->GetGain(), 0.0f);
    // Silenced music plays on at volume 0 instead of stopping.
    EXPECT_TRUE(music->IsPlaying());

    driver.ClickOn("Radio_BGM_ON");
    EXPECT_EQ(Game().MusicOn, 1);
    ExpectPair("Radio_BGM_ON", "Radio_BGM_OFF");
    EXPECT_EQ(music->GetVolume(), 1.0f);
    EXPECT_EQ(music->GetSource(), source);
    EXPECT_EQ(music->GetSource()->GetGain(), 1.0f);
    EXPECT_TRUE(music->IsPlaying());

    driver.ClickOn("Radio_SFX_OFF");
    EXPECT_EQ(Game().EffectsOn, 0);
    ExpectPair("Radio_SFX_OFF", "Radio_SFX_ON");
    driver.ClickOn("Radio_SFX_ON");
    EXPECT_EQ(Game().EffectsOn, 1);
    ExpectPair("Radio_SFX_ON", "Radio_SFX_OFF");
}

TEST_F(OptionPage, DisplayRadiosSwitchBetweenWindowAndFullScreen) {
    const auto expectScreen = [](bool fullScreen) {
        EXPECT_EQ(Game().IsFullScreen(), fullScreen);
        int32_t width = 0;
        int32_t height = 0;
        Game().GetWindow()->GetClientSize(width, height);
        EXPECT_EQ(width, VelmoraTest::kWidth);
        EXPECT_EQ(height, VelmoraTest::kHeight);
    };
    ASSERT_FALSE(Game().IsFullScreen());
    driver.ClickOn("BtnOptions");
    // The page starts with full screen marked, whatever the display is.
    ExpectPair("Radio_DSP_FULL", "Radio_DSP_WIN");
    driver.ClickOn("Radio_DSP_FULL");
    expectScreen(true);
    ExpectPair("Radio_DSP_FULL", "Radio_DSP_WIN");
    // A second click on the marked radio must leave full screen on, so the radio sets the mode and
    // does not toggle it.
    driver.ClickOn("Radio_DSP_FULL");
    expectScreen(true);
    driver.ClickOn("Radio_DSP_WIN");
    expectScreen(false);
    ExpectPair("Radio_DSP_WIN", "Radio_DSP_FULL");
}

TEST_F(OptionPage, RadiosReactOnlyWhileOpenAndOnlyInsideTheirUnscaledFrame) {
    // Closed: hidden and deaf.
    driver.Click(42, 100);
    EXPECT_EQ(Game().MusicOn, 1);
    ExpectPair("Radio_BGM_ON", "Radio_BGM_OFF");

    driver.ClickOn("BtnOptions");
    // Drawn at twice its size, "Radio_BGM_OFF" still takes only its 73 x 60
    // frame around (42, 100): x 6 to 78, y 70 to 130.
    driver.Find<OptionButton>("Radio_BGM_OFF")->SetScale(2.0f, 2.0f);
    // Half of 73 counts as 36, so x runs from 42 - 36 = 6 to 42 + 36 = 78, edges included. The
    // four outside points still lie on the doubled picture. Unlike a menu button's area, this one
    // keeps its full height.
    const struct {
        int32_t x;
        int32_t y;
        bool inside;
    } probes[] = {{5, 100, false}, {79, 100, false}, {42, 69, false}, {42, 131, false},
                  {6, 70, true},   {78, 130, true}};
    for (const auto& probe : probes) {
        // Set back before each click, since a hit leaves 0 behind and the next probe could not
        // show a change.
        Game().MusicOn = 1;
        driver.Click(probe.x, probe.y);
        EXPECT_EQ(Game().MusicOn, probe.inside ? 0 : 1) << probe.x << ", " << probe.y;
    }
}

}  // namespace
