// The start-up level and the main menu: the boot through the three logos,
// and a walk through every page of the menu, its radios included.

#include <gtest/gtest.h>

#include "Input_Keyboard.h"
#include "LogoTimeline.h"
#include "ScenarioLooks.h"
#include "ScenarioStages.h"
#include "Scenario.h"
#include "VelmoraLookSupport.h"
#include "Velmora_LevelMainMenu.h"
#include "Velmora_Logo.h"
#include "Velmora_UI_LoadingScreen.h"

namespace Scenario {
namespace {

// Builds two step lists for the harness: one watches the start-up logos hand over to the main
// menu, the other skips them and walks the menu by keys and mouse. A step waits for a frame, a
// number of updates or a condition, runs its checks, and then sends the input that the next step
// depends on, so the order of the steps is part of the test. The boot timing is compared with
// exact frame numbers counted from the start of the run, while the walk compares the level's
// fields with what its sprites and sounds show.
Condition LogoStarted(const char* name) {
    return [name](const Harness& harness) {
        const Logo* logo = harness.ObjectLayer() ? harness.ObjectLayer()->FindGameObject<Logo>(name) : nullptr;
        // A logo that exists but has not been shown yet does not count. The condition first holds
        // on the logo's first shown frame, and the frame numbers in BootSteps rely on that.
        return logo && logo->FramesShown >= 1;
    };
}

}  // namespace

// The frame numbers are absolute, so these steps have to come first in a scenario, before anything
// else has used up updates.
std::vector<Step> BootSteps() {
    const int lifetime = VelmoraTest::LogoLifetimeUpdates();
    // xj starts on frame 2 (frame 1 builds the level); each logo starts the
    // frame after the one before it went.
    const int xjEnd = 2 + lifetime - 1;
    // With a lifetime of 100, for example, xj is shown on frames 2 to 101, kz on 102 to 201 and qv
    // on 202 to 301. The start frame counts as one of the 100, hence the - 1 for xj; the later
    // ends just add a whole lifetime.
    const int kzEnd = xjEnd + lifetime;
    const int qvEnd = kzEnd + lifetime;
    // The menu's level replaces the intro only once the fade has run, so its frame lies
    // kFadeUpdates after the last logo's end.
    const int menuBuilt = qvEnd + kFadeUpdates;
    return {
                AtFrame(1, "the start-up level")
                    .Check([](Harness& harness) {
                        EXPECT_EQ(harness.LevelName(), "LevelIntro");
                        EXPECT_EQ(harness.TemplateCount(), 5u);
                        // The main menu is expected to have the same 93 actors, while the
                        // templates go from 5 to 23: the actor count does not follow the level.
                        EXPECT_EQ(harness.ActorCount(), 93u);
                    })
                    .Checkpoint("intro built"),
                AtFrame(2 + Logo::kFramesFadingIn - 2, "xj at its brightest")
                    .Screenshot("logo xj")
                    .Checkpoint("xj logo"),
                Until("kz starts", LogoStarted("kz_logo"), 2 * lifetime)
                    .Check([xjEnd](Harness& harness) {
                        // The wait itself allows two lifetimes; this equality is what pins the
                        // handover to a single frame.
                        EXPECT_EQ(harness.Frame(), xjEnd + 1);
                        // By kz's first shown frame xj must already be gone, so two logos never
                        // overlap here.
                        EXPECT_EQ(harness.Count("xj_logo"), 0u);
                    }),
                Until("qv starts", LogoStarted("qv_logo"), 2 * lifetime)
                    .Check([kzEnd](Harness& harness) { EXPECT_EQ(harness.Frame(), kzEnd + 1); })
                    .Checkpoint("qv logo"),
                Until("the main menu", LevelIs("LevelMainMenu"), 2 * lifetime)
                    .Check([menuBuilt](Harness& harness) {
                        EXPECT_EQ(harness.Frame(), menuBuilt);
                        EXPECT_EQ(harness.TemplateCount(), 23u);
                        EXPECT_EQ(harness.ActorCount(), 93u);
                        // Without a sound device the music is there, silent.
                        EXPECT_EQ(harness.SoundPlaying("sound_menu"), harness.HasSoundDevice());
                        // Checked with or without a device, since the volume belongs to the sound
                        // and not to its playback.
                        EXPECT_EQ(harness.SoundVolume("sound_menu"), 1.0f);
                        if (harness.HasSoundDevice()) {
                            // The whole list is compared, so a second track playing beside the
                            // menu's would fail too.
                            EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{"sound_menu"});
                        }
                    })
                    .Checkpoint("main menu built"),
                For(30, "the menu out of black")
                    .Screenshot("main menu", MainMenuLook())
                    .Checkpoint("main menu"),
            };
}

namespace {

Definition Boot() { return {"Boot", BootSteps()}; }

// Space on frame 10 skips the logos; then every page of the menu by mouse
// and the selection by keys; the radios switch the menu music's volume and
// the display switches leave the start button where it was.
Definition MenuWalk() {
    // An absent sprite reads as hidden. Each check below that expects something hidden therefore
    // also expects another sprite to be shown.
    const auto visible = [](const Harness& harness, const char* name) {
        const Quarrow::Sprite* sprite = harness.Sprite(name);
        return sprite && sprite->GetVisible();
    };
    // Looked up anew at each call, because the current level changes during the scenario; the cast
    // gives null while another level is current.
    const auto menu = [](const Harness& harness) { return dynamic_cast<LevelMainMenu*>(harness.Game().GetCurrentLevel()); };
    // Space is tapped after frame kSkipFrame - 1, so the game first sees it on kSkipFrame, and the
    // menu is due kFadeUpdates later, just as after the last logo.
    return {"MenuWalk",
            {
                AtFrame(kSkipFrame - 1, "the first logo").Then(Tap(Input::kKeySpace)),
                Until("the main menu", LevelIs("LevelMainMenu"), 100)
                    .Check([](Harness& harness) { EXPECT_EQ(harness.Frame(), kSkipFrame + kFadeUpdates); })
                    .Checkpoint("main menu built"),
                For(30, "out of black").Then(Tap(Input::kKeyDown)),
                For(2, "down selects the start button")
                    .Check([menu](Harness& harness) {
                        // A failed ASSERT returns from this lambda only, which is enough to keep
                        // the two lines below from dereferencing null.
                        ASSERT_NE(menu(harness), nullptr);
                        EXPECT_EQ(menu(harness)->Selection, 0);
                        // The selection has to reach the button's picture as well as the field.
                        EXPECT_EQ(harness.Sprite("BtnStart")->GetCurrentFrameIndex(), 1u);
                    })
                    .Then(Tap(Input::kKeyDown)),
                For(2, "down again").Then(Tap(Input::kKeyUp)),
                For(2, "up goes back")
                    .Check([menu](Harness& harness) { EXPECT_EQ(menu(harness)->Selection, 0); })
                    .Checkpoint("selection")
                    .Then(ClickOn("BtnHelp")),
                For(2, "the help page")
                    .Check([visible, menu](Harness& harness) {
                        EXPECT_TRUE(visible(harness, "HelpPage"));
                        EXPECT_FALSE(visible(harness, "BtnStart"));
                        // The index counts from 0 and the step names from 1: two clicks on BtnNext
                        // lead to index 2, which is help page 3.
                        EXPECT_EQ(menu(harness)->HelpPageIndex, 0);
                    })
                    .Then(ClickOn("BtnNext")),
                For(2, "help page 2").Then(ClickOn("BtnNext")),
                For(2, "help page 3")
                    .Check([visible, menu](Harness& harness) {
                        EXPECT_EQ(menu(harness)->HelpPageIndex, 2);
                        // The last page has nowhere further to go, so only the way back is
                        // offered.
                        EXPECT_FALSE(visible(harness, "BtnNext"));
                        EXPECT_TRUE(visible(harness, "BtnPrevious"));
                    })
                    .Screenshot("help page 3")
                    .Checkpoint("help page 3")
                    .Then(ClickOn("BtnPrevious")),
                For(2, "back to help page 2")
                    .Check([menu](Harness& harness) { EXPECT_EQ(menu(harness)->HelpPageIndex, 1); })
                    .Then(ClickOn("BtnMainMenu")),
                For(2, "the main page again")
                    .Check([visible](Harness& harness) {
                        EXPECT_FALSE(visible(harness, "HelpPage"));
                        EXPECT_TRUE(visible(harness, "BtnStart"));
                    })
                    .Then(ClickOn("BtnCredits")),
                For(2, "the credits")
                    .Check([visible](Harness& harness) { EXPECT_TRUE(visible(harness, "CreditsPage")); })
                    .Screenshot("credits")
                    .Checkpoint("credits")
                    .Then(ClickOn("BtnBack")),
                For(2, "the main page after the credits")
                    .Check([visible](Harness& harness) {
                        EXPECT_FALSE(visible(harness, "CreditsPage"));
                        EXPECT_TRUE(visible(harness, "BtnStart"));
                    })
                    .Then(ClickOn("BtnOptions")),
                For(2, "the options page")
                    .Check([visible](Harness& harness) { EXPECT_TRUE(visible(harness, "OptionScreen")); })
                    .Screenshot("options")
                    .Checkpoint("options")
                    .Then(ClickOn("Radio_BGM_OFF")),
                For(2, "music off")
                    .Check([](Harness& harness) {
                        EXPECT_EQ(harness.Game().MusicOn, 0);
                        // The switch must act on the music already started, not just on the flag
                        // read for later sounds.
                        EXPECT_EQ(harness.SoundVolume("sound_menu"), 0.0f);
                    })
                    .Then(ClickOn("Radio_BGM_ON")),
                For(2, "music on")
                    .Check([](Harness& harness) {
                        EXPECT_EQ(harness.Game().MusicOn, 1);
                        EXPECT_EQ(harness.SoundVolume("sound_menu"), 1.0f);
                    })
                    .Then(ClickOn("Radio_SFX_OFF")),
                For(2, "effects off")
                    .Check([](Harness& harness) { EXPECT_EQ(harness.Game().EffectsOn, 0); })
                    .Then(ClickOn("Radio_SFX_ON")),
                For(2, "effects on")
                    .Check([](Harness& harness) { EXPECT_EQ(harness.Game().EffectsOn, 1); })
                    .Then(ClickOn("Radio_DSP_FULL")),
                For(2, "full screen").Then(ClickOn("Radio_DSP_WIN")),
                For(2, "windowed").Checkpoint("radios").Then(ClickOn("BtnOk")),
                For(2, "the options page closed")
                    .Check([visible](Harness& harness) {
                        EXPECT_FALSE(visible(harness, "OptionScreen"));
                        // The steps after this use the fixed point 512, 225 instead of a sprite's
                        // name, so a start button moved by the display switches would miss both
                        // the highlight and the click.
                        EXPECT_TRUE(visible(harness, "BtnStart"));
                    })
                    .Then([](Harness& harness) { harness.SetCursor(512, 225); }),
                For(2, "the mouse over the start button")
                    .Screenshot("start highlighted", MainMenuLook(true))
                    .Then(Click(512, 225)),
                For(1, "the start button fades to the first stage")
                    .Check([](Harness& harness) {
                        const auto* black = harness.ObjectLayer()->FindGameObject<UI_LoadingScreen>("UI_BlackScreen");
                        ASSERT_NE(black, nullptr);
                        EXPECT_EQ(black->TargetLevel, "Level1");
                        // One update after the click the fade has only begun; the scenario ends
                        // here, with the main menu still the current level.
                        EXPECT_EQ(black->CurrentPhase, UI_LoadingScreen::Phase::kFadingOut);
                    })
                    .Checkpoint("start pressed"),
            }};
}

// Both scenarios compare absolute frames, so each needs a run of its own that starts from the
// first frame.
TEST(Scenario, Boot) { Play(Boot()); }
TEST(Scenario, MenuWalk) { Play(MenuWalk()); }

}  // namespace
}  // namespace Scenario
