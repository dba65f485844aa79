// The score text and the result screens of the first stage: hidden during
// play, a screen fading in behind buttons that take clicks at once, and the
// numbers written once the screen is opaque.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Gui_HUD.h"
#include "Quarrow_Layer.h"
#include "Velmora_LevelBase.h"
#include "Velmora_MenuButton.h"
#include "Velmora_TextScore.h"
#include "Velmora_UI_LoadingScreen.h"
#include "VelmoraTestSupport.h"

namespace {

// Drives a TextScore inside a running first stage and checks what it does to its screens, buttons
// and texts. SetUp rebuilds the stage and looks up the score text and its value text, which the
// tests then change through AddScore, AddSkillUse and ShowResult while harness->Step advances
// frames. ResultButtons adds mouse clicks and reads the level that the black screen is fading to.
// The stage owns the objects found, so a test that calls GoTo again must look them up again before
// using them.
class ResultScreens : public VelmoraTest::VelmoraSuite {
protected:
    // Every test builds the stage afresh, so the suite may share the game.
    static void SetUpTestSuite() { StartGame(true); }
    // The base SetUp has to come first, because the harness is used straight after it. A failed
    // ASSERT in here keeps the test body from running, so the bodies use score and value without
    // checking them.
    void SetUp() override {
        VelmoraSuite::SetUp();
        harness->GoTo(MyLevelFactory::kLevel1);
        // No enemy comes to be shot for points.
        LevelBase::GetCurrent()->WaveDelay = std::numeric_limits<int>::max();
        score = Layer1()->FindGameObject<TextScore>("TextScore");
        ASSERT_NE(score, nullptr);
        value = Layer1()->FindGameObject<Quarrow::Text>("TextScoreValue");
        ASSERT_NE(value, nullptr);
    }
    static Quarrow::Layer* Layer1() { return Game().GetCurrentLevel()->GetLayer(1); }

    // Shown and taking clicks, or hidden and ignoring them.
    static void ExpectButton(const MenuButton* button, bool shown) {
        // An ASSERT leaves only this helper, not the calling test, so a missing button is reported
        // and the remaining buttons are still checked.
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->GetName());
        EXPECT_EQ(button->GetVisible(), shown);
        EXPECT_EQ(button->IgnoreClicks, shown ? 0 : 1);
    }
    // Holds only after ShowResult, when one pair of buttons is up and the other is not. Before any
    // result all four are hidden, which needs four separate ExpectButton calls.
    void ExpectButtons(bool won) const {
        ExpectButton(score->WinMenuButton, won);
        ExpectButton(score->WinNextButton, won);
        ExpectButton(score->LoseMenuButton, !won);
        ExpectButton(score->LoseReplayButton, !won);
    }

    // Both pointers are borrowed from the current stage and dangle once another GoTo or a level
    // change has replaced it.
    TextScore* score = nullptr;
    Quarrow::Text* value = nullptr;
};

TEST_F(ResultScreens, EverythingIsFoundAndHiddenWhenTheStageStarts) {
    const struct {
        Quarrow::GameObject* found;
        const char* name;
    } objects[] = {
        {score->LoseScreen, "UI_ScoreLoseScreen"},   {score->WinScreen, "UI_ScoreWinScreen"},
        {score->ValueText, "TextScoreValue"},        {score->WinMenuButton, "UI_ScoreWinBtnMenu"},
        {score->WinNextButton, "UI_ScoreWinBtnNext"}, {score->LoseMenuButton, "UI_ScoreLoseBtnMenu"},
        {score->LoseReplayButton, "UI_ScoreLoseBtnReplay"},
    };
    for (const auto& object : objects) {
        SCOPED_TRACE(object.name);
        ASSERT_NE(object.found, nullptr);
        // Comparing names catches a member that was wired to the wrong object, which a null check
        // alone would let through.
        EXPECT_EQ(object.found->GetName(), object.name);
        EXPECT_FALSE(object.found->GetVisible());
    }
    for (const Quarrow::Sprite* screen : {score->LoseScreen, score->WinScreen}) {
        EXPECT_EQ(screen->GetOpacity(), 0.0f);
        EXPECT_EQ(screen->GetPositionX(), 0.0f);
        EXPECT_EQ(screen->GetPositionY(), 0.0f);
    }
    EXPECT_FALSE(score->GetVisible());
    EXPECT_EQ(score->Score, 0);
    EXPECT_EQ(score->SkillUses, 0);
    EXPECT_EQ(score->LosePending, 0);
    EXPECT_EQ(score->WinPending, 0);
    ExpectButton(score->WinMenuButton, false);
    ExpectButton(score->WinNextButton, false);
    ExpectButton(score->LoseMenuButton, false);
    ExpectButton(score->LoseReplayButton, false);
}

TEST_F(ResultScreens, TheLoseScreenFadesInAndTheNumbersAppearOncePastNinetyNineHundredths) {
    // Two additions show that points add up: 1200 + 34 must read 1234 in the value text, while the
    // three skill uses must read 3 in the score text itself.
    score->AddScore(1200);
    score->AddScore(34);
    for (int use = 0; use < 3; ++use)
        score->AddSkillUse();
    // Hidden beforehand, so that finding the cursor visible below proves ShowResult brought it
    // back.
    GUI::HUD::GetInstance()->SetCursorVisible(false);
    score->ShowResult(false);

    EXPECT_TRUE(GUI::HUD::GetInstance()->IsCursorVisible());
    EXPECT_TRUE(score->LoseScreen->GetVisible());
    EXPECT_FALSE(score->WinScreen->GetVisible());
    // The texts are in their final places from the start, although they stay hidden until the fade
    // is over.
    EXPECT_EQ(value->GetPositionX(), 0.0f);
    EXPECT_EQ(value->GetPositionY(), 35.0f);
    EXPECT_EQ(score->GetPositionX(), 0.0f);
    EXPECT_EQ(score->GetPositionY(), -150.0f);
    // The buttons act at once, long before the screen is opaque.
    ExpectButtons(false);

    int frames = 0;
    float opacity = score->LoseScreen->GetOpacity();
    // LosePending falls to 0 in the frame that ends the fade. The limit of 1200 frames stops the
    // loop if that never happens, and the frame count below then fails.
    while (score->LosePending != 0 && frames < 1200) {
        EXPECT_FALSE(value->GetVisible());
        EXPECT_FALSE(score->GetVisible());
        harness->Step();
        ++frames;
        // The step is measured only while the fade is still running, so the frame that ends it is
        // left out.
        if (score->LosePending != 0) {
            EXPECT_NEAR(score->LoseScreen->GetOpacity() - opacity, 0.001f, 1e-5f);
            opacity = score->LoseScreen->GetOpacity();
        }
    }
    // At 0.001 a frame, 990 steps bring the opacity to about 0.99 and the 991st takes it past. The
    // tolerance of 3 absorbs the rounding that builds up over so many float additions.
    EXPECT_NEAR(frames, 991, 3);
    EXPECT_GT(score->LoseScreen->GetOpacity(), 0.99f);
    EXPECT_TRUE(value->GetVisible());
    EXPECT_TRUE(score->GetVisible());
    EXPECT_EQ(value->GetText(), "1234");
    EXPECT_EQ(score->GetText(), "3");
    EXPECT_EQ(value->GetPositionY(), 35.0f);
    EXPECT_EQ(score->GetPositionY(), -150.0f);
    // Done: the screen stays as it is.
    const float opaque = score->LoseScreen->GetOpacity();
    harness->Step(5);
    EXPECT_EQ(score->LoseScreen->GetOpacity(), opaque);
    EXPECT_EQ(value->GetText(), "1234");
    EXPECT_FALSE(score->WinScreen->GetVisible());
}

TEST_F(ResultScreens, TheLaterResultDecidesAndFadesInFromNothing) {
    // Runs both orders. With won true, a loss is shown first and then overruled by a win; with won
    // false it is the other way round.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won);
        harness->GoTo(MyLevelFactory::kLevel1);
        // GoTo has just replaced the stage that SetUp looked in, so the old score pointer must not
        // be used.
        score = Layer1()->FindGameObject<TextScore>("TextScore");
        score->ShowResult(!won);
        // Fifty frames lift the first screen to about 0.05, so the zero expected of it below shows
        // that the second call cleared it.
        harness->Step(50);
        score->ShowResult(won);
        EXPECT_EQ(score->WinPending, won ? 1 : 0);
        EXPECT_EQ(score->LosePending, won ? 0 : 1);
        Quarrow::Sprite* shown = won ? score->WinScreen : score->LoseScreen;
        Quarrow::Sprite* hidden = won ? score->LoseScreen : score->WinScreen;
        EXPECT_TRUE(shown->GetVisible());
        EXPECT_FALSE(hidden->GetVisible());
        EXPECT_EQ(shown->GetOpacity(), 0.0f);
        EXPECT_EQ(hidden->GetOpacity(), 0.0f);
        ExpectButtons(won);
        harness->Step(10);
        // Ten frames of 0.001 give 0.01. Had the new screen carried on from the old one's 0.05, it
        // would be near 0.06.
        EXPECT_NEAR(shown->GetOpacity(), 0.01f, 1e-5f);
        EXPECT_EQ(hidden->GetOpacity(), 0.0f);
    }
}

class ResultButtons : public ResultScreens {
protected:
    void SetUp() override {
        ResultScreens::SetUp();
        // The stage has come out of black.
        harness->Step(30);
    }
    // Moves, presses and releases in three separate frames, so the cursor is already over the
    // button when the press arrives. Button positions count from the screen centre and cursor
    // positions from a corner, hence the added half width and half height.
    void Click(const MenuButton* button) {
        ASSERT_NE(button, nullptr);
        input->SetCursor(VelmoraTest::kWidth / 2 + static_cast<int32_t>(button->GetPositionX()),
                         VelmoraTest::kHeight / 2 + static_cast<int32_t>(button->GetPositionY()));
        harness->Step();
        input->SetButtons(PAL::kMouseLeft);
        harness->Step();
        input->SetButtons(0);
        harness->Step();
    }
    // Gives an empty string unless the black screen is visible. TargetLevel alone would not do,
    // since a hidden black screen can hold a name without any fade under way.
    static std::string FadeTarget() {
        const auto* blackScreen = Layer1()->FindGameObject<UI_LoadingScreen>("UI_BlackScreen");
        return blackScreen && blackScreen->GetVisible() ? blackScreen->TargetLevel : std::string();
    }
};

TEST_F(ResultButtons, LeadWhereTheirNamesAndTheStageSay) {
    const struct {
        const char* stageName;
        bool won;
        const char* button;
        const char* target;
    } cases[] = {
        {"Level1", false, "UI_ScoreLoseBtnReplay", "Level1"},
        {"Level1", false, "UI_ScoreLoseBtnMenu", "LevelMainMenu"},
        {"Level1", true, "UI_ScoreWinBtnMenu", "LevelMainMenu"},
        {"Level1", true, "UI_ScoreWinBtnNext", "Level2"},
        {"Level2", true, "UI_ScoreWinBtnNext", "Level3"},
        {"Level3", true, "UI_ScoreWinBtnNext", "LevelMainMenu"},
        {"LevelX", true, "UI_ScoreWinBtnNext", ""},
        // Hidden buttons of the other screen take no clicks.
        {"Level1", false, "UI_ScoreWinBtnNext", ""},
        {"Level1", true, "UI_ScoreLoseBtnReplay", ""},
    };
    // Each row gets its own stage, because the click of the row before may have left a fade
    // running. The 30 frames let the new stage's black clear, or FadeTarget would take it for a
    // fade to a level.
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.stageName) + " " + row.button);
        harness->GoTo(MyLevelFactory::kLevel1);
        harness->Step(30);
        LevelBase* stage = LevelBase::GetCurrent();
        stage->Playing = 0;
        // Only the name changes; the stage built is the first one in every row. That is enough to
        // test where Next leads from Level2, Level3 or an unknown name.
        stage->SetName(row.stageName);
        score = Layer1()->FindGameObject<TextScore>("TextScore");
        score->ShowResult(row.won);
        Click(Layer1()->FindGameObject<MenuButton>(row.button));
        EXPECT_EQ(FadeTarget(), row.target);
        // Takes the cursor off the button before the next row builds its stage.
        input->SetCursor(0, 0);
    }
}

TEST_F(ResultButtons, ReplayBuildsTheStageAfreshWithNoScore) {
    LevelBase* stage = LevelBase::GetCurrent();
    // The 500 points serve as a marker: the old and the rebuilt stage are both named Level1, so
    // only the score tells them apart.
    score->AddScore(500);
    score->AddSkillUse();
    stage->Playing = 0;
    score->ShowResult(false);
    Click(score->LoseReplayButton);
    ASSERT_EQ(FadeTarget(), "Level1");
    // The rebuilt stage's score text starts at 0; the old one holds 500.
    auto currentScore = [] {
        // Between levels there may be no stage or no score text. The result is then -1, which ends
        // the wait below just as a fresh 0 does.
        const LevelBase* current = LevelBase::GetCurrent();
        const auto* text = current ? current->GetLayer(1)->FindGameObject<TextScore>("TextScore") : nullptr;
        return text ? text->Score : -1;
    };
    for (int frame = 0; frame < 600 && currentScore() == 500; ++frame)
        harness->Step();
    LevelBase* replay = LevelBase::GetCurrent();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->GetName(), "Level1");
    harness->Step();
    const auto* fresh = Layer1()->FindGameObject<TextScore>("TextScore");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Score, 0);
    EXPECT_EQ(fresh->SkillUses, 0);
    EXPECT_FALSE(fresh->LoseScreen->GetVisible());
    // Exact totals, so templates or collision actors left behind by the old stage, or added twice
    // by the rebuild, would show up here.
    EXPECT_EQ(harness->factory->templates[MyLevelFactory::kLevel1].size(), 65u);
    std::vector<Collision2D::CollisionActor*> actors;
    Game().GetCollisionAssets(actors);
    EXPECT_EQ(actors.size(), 93u);
}

TEST_F(ResultButtons, MenuLeadsToTheMainMenu) {
    LevelBase::GetCurrent()->Playing = 0;
    score->ShowResult(true);
    Click(score->WinMenuButton);
    ASSERT_EQ(FadeTarget(), "LevelMainMenu");
    // Waits until no LevelBase is current, which is how the end of the stage shows here, and gives
    // up after 600 frames.
    for (int frame = 0; frame < 600 && LevelBase::GetCurrent(); ++frame)
        harness->Step();
    ASSERT_NE(Game().GetCurrentLevel(), nullptr);
    EXPECT_EQ(Game().GetCurrentLevel()->GetName(), "LevelMainMenu");
}

TEST_F(ResultScreens, ACopyStartsAtZeroWithNoScreens) {
    score->AddScore(50);
    score->AddSkillUse();
    score->ShowResult(false);
    // The source has points, a skill use and a pending loss by now, so the zeros below show that
    // Clone leaves them behind. The smart pointer holds the copy, which is never added to a layer.
    const Core::SmartPointer<TextScore> copy(score->Clone());
    EXPECT_EQ(copy->Score, 0);
    EXPECT_EQ(copy->SkillUses, 0);
    EXPECT_EQ(copy->LosePending, 0);
    EXPECT_EQ(copy->WinPending, 0);
    EXPECT_EQ(copy->LoseScreen, nullptr);
    EXPECT_EQ(copy->WinNextButton, nullptr);
    EXPECT_EQ(copy->GetName(), "TextScore");
    // Without its screens a copy fades nothing and shows its numbers at once.
    copy->ShowResult(false);
    // Called by hand, since no layer updates this copy. A single update clears LosePending, where
    // a text with its screens needs about 991.
    copy->Update(1.0f / 60.0f);
    EXPECT_EQ(copy->LosePending, 0);
    EXPECT_EQ(copy->GetText(), "0");
}

}  // namespace
