// The black screen through which every level change goes: the black fades
// in, then the loading picture, then the change is asked for; a stage's
// fade-in uncovers it from black. Run on the start-up level's black screen,
// rebuilt for every case; the level change a case asks for is read from the
// game and never carried out.

#include <gtest/gtest.h>

#include <functional>

#include "Velmora_Logo.h"
#include "Velmora_UI_LoadingScreen.h"
#include "VelmoraTestSupport.h"

namespace {

using Phase = UI_LoadingScreen::Phase;

// Zero can stand for no switch because updates are numbered from 1.
constexpr int kNever = 0;
// Must exceed the latest switch expected in the table, which is update 73 (11 + 62). Rows that
// expect no switch run through all 90.
constexpr int kUpdates = 90;

// Steps the black screen of a fresh start-up level one update at a time and checks its phase, its
// opacity and the moment it asks for a level change. StartIntro builds the level and hands out its
// screens; each table row then acts before an update and checks after it. A row ends at the first
// pending switch, because one more step could replace the level and leave the Screens pointers
// dangling.
class LoadingScreenFade : public VelmoraTest::VelmoraSuite {
protected:
    // Borrowed pointers, good until the next GoTo. A failed lookup is left for the caller to
    // assert on.
    struct Screens {
        UI_LoadingScreen* black = nullptr;
        Quarrow::Sprite* picture = nullptr;
        Logo* xj = nullptr;
    };

    // A fresh start-up level whose objects have had their first update.
    Screens StartIntro() {
        harness->GoTo(MyLevelFactory::kLevelIntro);
        Screens screens;
        Quarrow::Layer* layer = Game().GetCurrentLevel()->GetLayer(1);
        screens.black = layer->FindGameObject<UI_LoadingScreen>("UI_BlackScreen");
        screens.picture = layer->FindGameObject<Quarrow::Sprite>("UI_LoadingScreen");
        screens.xj = layer->FindGameObject<Logo>("xj_logo");
        return screens;
    }
};

TEST_F(LoadingScreenFade, FadeRequestsAsATable) {
    struct Row {
        const char* what;
        // Called before each update, numbered from 1.
        std::function<void(const Screens&, int update)> act;
        // Called after each update.
        std::function<void(const Screens&, int update)> check;
        // The update after which a level switch is first pending, or kNever.
        int switchUpdate;
        // Compared only when a switch came, so the 0 in the kNever rows is a filler.
        uint32_t nextLevel;
    };
    const auto fadeTo = [](int onUpdate, const char* level) {
        // Captures by value, because the returned function is stored in the table and runs long
        // after fadeTo has returned.
        return [onUpdate, level](const Screens& screens, int update) {
            if (update == onUpdate)
                screens.black->FadeTo(level);
        };
    };
    const auto none = [](const Screens&, int) {};
    const Row rows[] = {
        {"one fade to the menu", fadeTo(1, "LevelMainMenu"),
         [](const Screens& screens, int update) {
             // The request made just before this update already counts: the cursor is gone and the
             // black has taken its first step.
             if (update == 1) {
                 EXPECT_FALSE(GUI::HUD::GetInstance()->IsCursorVisible());
                 EXPECT_TRUE(screens.black->GetVisible());
                 EXPECT_EQ(screens.black->GetOpacity(), UI_LoadingScreen::kBlackStep);
             }
             // Update 20 is the last one in the black phase. Update 21 finds the black at exactly
             // 1 and hands over to the picture, whose own first step follows on update 22.
             if (update == 20) {
                 EXPECT_EQ(screens.black->CurrentPhase, Phase::kFadingOut);
             }
             if (update == 21) {
                 EXPECT_EQ(screens.black->GetOpacity(), 1.0f);
                 EXPECT_EQ(screens.black->CurrentPhase, Phase::kPictureFadingIn);
                 EXPECT_TRUE(screens.picture->GetVisible());
             }
             if (update == 61) {
                 EXPECT_EQ(screens.black->CurrentPhase, Phase::kPictureFadingIn);
             }
             // The picture needs 41 updates, 22 to 62, to reach exactly 1. The switch is asked for
             // one update later, which gives the 63 of this row.
             if (update == 62) {
                 EXPECT_EQ(screens.picture->GetOpacity(), 1.0f);
                 EXPECT_EQ(screens.black->CurrentPhase, Phase::kSwitchPending);
             }
         },
         63, MyLevelFactory::kLevelMainMenu},
        {"a second fade during the black restarts it and its name wins",
         [](const Screens& screens, int update) {
             if (update == 1)
                 screens.black->FadeTo("Level1");
             if (update == 11)
                 screens.black->FadeTo("LevelMainMenu");
         },
         [](const Screens& screens, int update) {
             // Back to a single step rather than an eleventh one. Update 11 now plays the part of
             // update 1, so the switch moves from 63 to 11 + 62 = 73.
             if (update == 11) {
                 EXPECT_EQ(screens.black->GetOpacity(), UI_LoadingScreen::kBlackStep);
             }
         },
         11 + 62, MyLevelFactory::kLevelMainMenu},
        {"a fade during the picture clears the black; the picture goes on to the newest name",
         [](const Screens& screens, int update) {
             if (update == 1)
                 screens.black->FadeTo("LevelMainMenu");
             if (update == 30)
                 screens.black->FadeTo("Level1");
         },
         [](const Screens& screens, int update) {
             // The picture has taken steps on updates 22 to 30, nine in all, and the new request
             // does not set it back. The switch therefore still comes at 63 and only the level it
             // leads to changes.
             if (update == 30) {
                 EXPECT_EQ(screens.black->GetOpacity(), 0.0f);
                 EXPECT_TRUE(screens.black->GetVisible());
                 EXPECT_EQ(screens.black->CurrentPhase, Phase::kPictureFadingIn);
                 EXPECT_NEAR(screens.picture->GetOpacity(), 9 * UI_LoadingScreen::kPictureStep, 1e-5f);
             }
         },
         63, MyLevelFactory::kLevel1},
        {"an unknown level leaves both screens opaque over the running level", fadeTo(1, "NoSuchLevel"),
         [](const Screens& screens, int update) {
             // Looks only at the end of the run, when the fade has long finished and the phase has
             // returned to idle without a switch.
             if (update != kUpdates)
                 return;
             EXPECT_TRUE(screens.black->GetVisible());
             EXPECT_EQ(screens.black->GetOpacity(), 1.0f);
             EXPECT_TRUE(screens.picture->GetVisible());
             EXPECT_EQ(screens.picture->GetOpacity(), 1.0f);
             EXPECT_EQ(screens.black->CurrentPhase, Phase::kIdle);
             // The logo has counted every one of the 90 updates plus the one it had before the row
             // began, so the level underneath kept running.
             EXPECT_EQ(screens.xj->FramesShown, kUpdates + 1);
         },
         kNever, 0},
        {"a paused game fades on",
         [](const Screens& screens, int update) {
             if (update != 1)
                 return;
             // Both flags are static and would outlive the row; ResetClassWideValues at the end of
             // the loop body clears them for the next one.
             BSprite::Paused = 1;
             LevelBase::Paused = 1;
             screens.black->FadeTo("LevelMainMenu");
         },
         none, 63, MyLevelFactory::kLevelMainMenu},
        {"a fade-in uncovers the level in 20 updates after its first and hides the black on the 21st",
         [](const Screens& screens, int update) {
             if (update == 1)
                 screens.black->FadeIn();
         },
         [](const Screens& screens, int update) {
             // The first update only makes the black opaque. Updates 2 to 21 are the twenty fading
             // steps, and update 22 hides it and returns to idle.
             if (update == 1) {
                 EXPECT_EQ(screens.black->CurrentPhase, Phase::kFadingIn);
                 EXPECT_EQ(screens.black->GetOpacity(), 1.0f);
             }
             if (update == 21) {
                 EXPECT_TRUE(screens.black->GetVisible());
                 EXPECT_EQ(screens.black->CurrentPhase, Phase::kFadingIn);
             }
             if (update == 22) {
                 EXPECT_FALSE(screens.black->GetVisible());
                 EXPECT_EQ(screens.black->CurrentPhase, Phase::kIdle);
             }
         },
         kNever, 0},
        // Both fades at once would hold the black near 0.05 for ever: the
        // fade to a level takes over.
        {"a fade to a level during a fade-in takes over",
         [](const Screens& screens, int update) {
             if (update == 1)
                 screens.black->FadeIn();
             if (update == 5)
                 screens.black->FadeTo("LevelMainMenu");
         },
         [](const Screens& screens, int update) {
             // One step exactly, so the fade starts from nothing and not from what the fade-in had
             // left after four updates.
             if (update == 5) {
                 EXPECT_EQ(screens.black->GetOpacity(), UI_LoadingScreen::kBlackStep);
             }
             // Twenty updates after the first step the black is full, the same distance as from
             // update 1 to 21 in the first row.
             if (update == 5 + 20) {
                 EXPECT_EQ(screens.black->GetOpacity(), 1.0f);
             }
         },
         5 + 62, MyLevelFactory::kLevelMainMenu},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Screens screens = StartIntro();
        ASSERT_NE(screens.black, nullptr);
        ASSERT_NE(screens.picture, nullptr);
        ASSERT_NE(screens.xj, nullptr);
        // Each row must start from an idle, hidden black screen, or its update numbers would be
        // off.
        ASSERT_EQ(screens.black->CurrentPhase, Phase::kIdle);
        ASSERT_FALSE(screens.black->GetVisible());
        int switchUpdate = kNever;
        // Stops as soon as a switch is pending, before another Step can carry it out and destroy
        // the objects that the row still points to.
        for (int update = 1; update <= kUpdates && switchUpdate == kNever; ++update) {
            row.act(screens, update);
            harness->Step();
            row.check(screens, update);
            if (Game().IsLevelSwitchPending())
                switchUpdate = update;
        }
        EXPECT_EQ(switchUpdate, row.switchUpdate);
        // Without a switch there is no requested level to compare.
        if (switchUpdate != kNever) {
            EXPECT_EQ(Game().GetNextLevelIndex(), row.nextLevel);
        }
        VelmoraTest::ResetClassWideValues();
    }
}

TEST_F(LoadingScreenFade, OnStartHidesBothScreensAndStretchesTheBlackOverTheScreen) {
    const Screens screens = StartIntro();
    ASSERT_NE(screens.black, nullptr);
    // The screen found its picture by itself; the test sets nothing on it.
    EXPECT_EQ(screens.black->Picture.Get(), screens.picture);
    EXPECT_EQ(screens.black->TargetLevel, "LevelMainMenu");
    EXPECT_FALSE(screens.black->GetVisible());
    EXPECT_EQ(screens.black->GetOpacity(), 0.0f);
    EXPECT_EQ(screens.black->GetScaleX(), 1024.0f);
    EXPECT_EQ(screens.black->GetScaleY(), 768.0f);
    EXPECT_EQ(screens.black->GetPositionX(), 0.0f);
    EXPECT_EQ(screens.black->GetPositionY(), 0.0f);
    EXPECT_FALSE(screens.picture->GetVisible());
    EXPECT_EQ(screens.picture->GetOpacity(), 0.0f);
    EXPECT_EQ(screens.picture->GetPositionX(), 0.0f);
    EXPECT_EQ(screens.picture->GetPositionY(), 0.0f);

    // Copies and registry-made screens start idle without a target level.
    Core::SmartPointer<UI_LoadingScreen> copy = screens.black->Clone();
    Core::SmartPointer<Core::Object> made = Core::ClassRegistry::CreateObject("UI_LoadingScreen");
    // Null if the registry made nothing or made an object of another type, so the assertion below
    // covers both.
    const auto* registered = dynamic_cast<const UI_LoadingScreen*>(made.Get());
    ASSERT_NE(registered, nullptr);
    // The cast gives both entries the same pointer type, without which the braced list has no
    // single element type and does not compile.
    for (const UI_LoadingScreen* screen : {static_cast<const UI_LoadingScreen*>(copy.Get()), registered}) {
        EXPECT_EQ(screen->CurrentPhase, Phase::kIdle);
        EXPECT_EQ(screen->FadeInRequested, 0);
        // The source screen has both a target level and a picture, as checked above, so the empty
        // values here show that Clone does not carry them over.
        EXPECT_TRUE(screen->TargetLevel.empty());
        EXPECT_EQ(screen->Picture.Get(), nullptr);
    }
}

}  // namespace
