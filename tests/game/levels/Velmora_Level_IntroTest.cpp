// The start-up level: the logos hand over xj -> kz -> qv and the last one
// fades to the main menu; a key or button press skips there at any time.
// Frame numbers count the fixture's frames: frame 1 builds the level and
// runs no object, frame 2 is every object's first update.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "LogoTimeline.h"
#include "Tools_ResourceTables.h"
#include "Velmora_Logo.h"
#include "Velmora_UI_LoadingScreen.h"
#include "VelmoraTestSupport.h"

namespace {

using Core::SmartPointer;
using Phase = UI_LoadingScreen::Phase;
using VelmoraTest::GameUnderTest;
using VelmoraTest::LogoLifetimeUpdates;
using VelmoraTest::ScriptedInput;

constexpr int kNever = 0;
// Updates of a fade, counted from the one that first sees the request.
constexpr int kBlackOpaqueUpdate = 21;
constexpr int kPictureOpaqueUpdate = 62;
constexpr int kSwitchUpdate = 63;

Quarrow::Layer* ObjectLayer(const Velmora& game) {
    const Quarrow::Level* level = game.GetCurrentLevel();
    return level ? level->GetLayer(1) : nullptr;
}

std::string CurrentLevelName(const Velmora& game) {
    const Quarrow::Level* level = game.GetCurrentLevel();
    return level ? level->GetName() : std::string();
}

// The frames in which the start-up level's objects change state, watched
// frame by frame from frame 2 on.
struct LogoEvents {
    int started = kNever;    // first update that fades it in
    int destroyed = kNever;  // the update that takes it out of the layer
    float peak = 0.0f;       // opacity after its 120th rising update
};

class IntroTimeline {
public:
    IntroTimeline(GameUnderTest& harness, int frame) : harness(harness), frame(frame) {
        Quarrow::Layer* layer = ObjectLayer(*harness.game);
        for (size_t index = 0; index < kLogoNames.size(); ++index)
            logos[index] = layer ? layer->FindGameObject<Logo>(kLogoNames[index]) : nullptr;
        blackScreen = layer ? layer->FindGameObject<UI_LoadingScreen>("UI_BlackScreen") : nullptr;
    }

    // Runs to the given frame, or to the frame after a level change.
    void RunTo(int lastFrame) {
        while (frame < lastFrame && levelChanged == kNever) {
            harness.Step();
            ++frame;
            Record();
        }
    }

    int Frame() const { return frame; }

    static constexpr std::array<const char*, 3> kLogoNames{"xj_logo", "kz_logo", "qv_logo"};
    std::array<SmartPointer<Logo>, 3> logos;
    std::array<LogoEvents, 3> logoEvents;
    SmartPointer<UI_LoadingScreen> blackScreen;
    int fadeSeen = kNever;
    float fadeSeenOpacity = 0.0f;
    int blackOpaque = kNever;
    int pictureOpaque = kNever;
    int switchRequested = kNever;
    int levelChanged = kNever;

private:
    void Record() {
        for (size_t index = 0; index < logos.size(); ++index) {
            const Logo* logo = logos[index].Get();
            LogoEvents& events = logoEvents[index];
            if (!logo)
                continue;
            if (events.started == kNever && logo->FramesShown == 1)
                events.started = frame;
            if (logo->FramesShown == Logo::kFramesFadingIn && events.peak == 0.0f)
                events.peak = logo->GetOpacity();
            if (events.destroyed == kNever && logo->IsDestroyRequested())
                events.destroyed = frame;
        }
        if (const UI_LoadingScreen* black = blackScreen.Get()) {
            if (fadeSeen == kNever && black->CurrentPhase == Phase::kFadingOut) {
                fadeSeen = frame;
                fadeSeenOpacity = black->GetOpacity();
            }
            if (blackOpaque == kNever && black->CurrentPhase == Phase::kPictureFadingIn)
                blackOpaque = frame;
            if (pictureOpaque == kNever && black->CurrentPhase == Phase::kSwitchPending)
                pictureOpaque = frame;
        }
        if (switchRequested == kNever && harness.game->IsLevelSwitchPending())
            switchRequested = frame;
        if (CurrentLevelName(*harness.game) != "LevelIntro")
            levelChanged = frame;
    }

    GameUnderTest& harness;
    int frame;
};

std::vector<std::string> StartingNames(const Quarrow::Layer& layer) {
    std::vector<Core::Object*> objects;
    layer.CollectStartingGameObjects(objects);
    std::vector<std::string> names;
    for (Core::Object* object : objects)
        names.push_back(static_cast<Quarrow::GameObject*>(object)->GetName());
    return names;
}

TEST(IntroBoot, LogosHandOverInTurnAndTheLastFadesToTheMainMenu) {
    ScriptedInput input;
    GameUnderTest harness;
    harness.Step();
    ASSERT_EQ(CurrentLevelName(*harness.game), "LevelIntro");
    const Quarrow::Layer* layer = ObjectLayer(*harness.game);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(StartingNames(*layer), (std::vector<std::string>{"qv_logo", "kz_logo", "xj_logo", "UI_BlackScreen",
                                                               "UI_LoadingScreen"}));
    std::vector<Collision2D::CollisionActor*> actors;
    harness.game->GetCollisionAssets(actors);
    EXPECT_EQ(actors.size(), 93u);

    IntroTimeline timeline(harness, 1);
    for (const SmartPointer<Logo>& logo : timeline.logos)
        ASSERT_NE(logo.Get(), nullptr);
    ASSERT_NE(timeline.blackScreen.Get(), nullptr);
    timeline.RunTo(2);
    // Only xj fades in; the others wait hidden and faint.
    const Logo& xj = *timeline.logos[0];
    EXPECT_TRUE(xj.GetVisible());
    EXPECT_EQ(xj.GetOpacity(), Logo::kFaintest + Logo::kOpacityStep);
    for (size_t index = 1; index < timeline.logos.size(); ++index) {
        EXPECT_FALSE(timeline.logos[index]->GetVisible()) << index;
        EXPECT_EQ(timeline.logos[index]->GetOpacity(), Logo::kFaintest) << index;
        EXPECT_EQ(timeline.logos[index]->Running, 0) << index;
    }
    EXPECT_FALSE(timeline.blackScreen->GetVisible());

    // Each logo starts the frame after the one before it went, because the
    // layer ticks by ascending ID and the next logo was built earlier.
    float peak = 0.0f;
    const int lifetime = LogoLifetimeUpdates(&peak);
    EXPECT_GE(lifetime, 239);
    EXPECT_LE(lifetime, 241);
    EXPECT_NEAR(peak, 3.61f, 1e-4f);
    const int xjEnd = 2 + lifetime - 1;
    const int kzEnd = xjEnd + lifetime;
    const int qvEnd = kzEnd + lifetime;
    const int menuBuilt = qvEnd + kSwitchUpdate;
    timeline.RunTo(menuBuilt + 5);
    RecordProperty("MainMenuBuiltOnFrame", menuBuilt);

    const int expectedStart[] = {2, xjEnd + 1, kzEnd + 1};
    const int expectedEnd[] = {xjEnd, kzEnd, qvEnd};
    for (size_t index = 0; index < timeline.logos.size(); ++index) {
        SCOPED_TRACE(IntroTimeline::kLogoNames[index]);
        EXPECT_EQ(timeline.logoEvents[index].started, expectedStart[index]);
        EXPECT_EQ(timeline.logoEvents[index].destroyed, expectedEnd[index]);
        EXPECT_EQ(timeline.logoEvents[index].peak, peak);
    }
    // The black screen's update in qv's last frame is the fade's first.
    EXPECT_EQ(timeline.fadeSeen, qvEnd);
    EXPECT_EQ(timeline.fadeSeenOpacity, UI_LoadingScreen::kBlackStep);
    EXPECT_EQ(timeline.blackOpaque, qvEnd + kBlackOpaqueUpdate - 1);
    EXPECT_EQ(timeline.pictureOpaque, qvEnd + kPictureOpaqueUpdate - 1);
    EXPECT_EQ(timeline.switchRequested, qvEnd + kSwitchUpdate - 1);
    EXPECT_EQ(timeline.levelChanged, menuBuilt);
    EXPECT_EQ(CurrentLevelName(*harness.game), "LevelMainMenu");
    EXPECT_EQ(harness.game->GetCurrentLevelIndex(), uint32_t(MyLevelFactory::kLevelMainMenu));
}

// Each test starts a fresh start-up level on the suite's game, in which the
// level's build frame is frame 1 and runs the objects' first update.
class IntroSkip : public VelmoraTest::VelmoraSuite {
protected:
    void SetUp() override {
        VelmoraSuite::SetUp();
        input->SetKey(Input::kKeySpace, false);
        input->SetButtons(0);
        harness->GoTo(MyLevelFactory::kLevelIntro);
        Quarrow::Layer* layer = ObjectLayer(Game());
        ASSERT_NE(layer, nullptr);
        xj = layer->FindGameObject<Logo>("xj_logo");
        blackScreen = layer->FindGameObject<UI_LoadingScreen>("UI_BlackScreen");
        ASSERT_NE(xj, nullptr);
        ASSERT_NE(blackScreen, nullptr);
        frame = 1;
    }
    void TearDown() override {
        input->SetKey(Input::kKeySpace, false);
        input->SetButtons(0);
        VelmoraSuite::TearDown();
    }

    void StepTo(int lastFrame) {
        harness->Step(lastFrame - frame);
        frame = lastFrame;
    }

    Logo* xj = nullptr;
    UI_LoadingScreen* blackScreen = nullptr;
    int frame = 0;
};

TEST_F(IntroSkip, SpaceAsksForTheMenuOnThe63rdUpdateWhileTheLogosGoOn) {
    StepTo(9);
    input->SetKey(Input::kKeySpace, true);
    StepTo(10);
    EXPECT_EQ(blackScreen->CurrentPhase, Phase::kFadingOut);
    EXPECT_EQ(blackScreen->GetOpacity(), UI_LoadingScreen::kBlackStep);
    EXPECT_EQ(blackScreen->TargetLevel, "LevelMainMenu");
    EXPECT_FALSE(GUI::HUD::GetInstance()->IsCursorVisible());

    // Held down, the key does not press again.
    StepTo(10 + kBlackOpaqueUpdate - 2);
    EXPECT_EQ(blackScreen->CurrentPhase, Phase::kFadingOut);
    EXPECT_GT(blackScreen->GetOpacity(), 0.9f);
    StepTo(10 + kSwitchUpdate - 2);
    EXPECT_FALSE(Game().IsLevelSwitchPending());
    StepTo(10 + kSwitchUpdate - 1);
    EXPECT_TRUE(Game().IsLevelSwitchPending());
    EXPECT_EQ(Game().GetNextLevelIndex(), uint32_t(MyLevelFactory::kLevelMainMenu));
    // xj kept fading in behind the black, one step per frame.
    EXPECT_EQ(xj->FramesShown, frame);
    EXPECT_EQ(CurrentLevelName(Game()), "LevelIntro");
}

TEST_F(IntroSkip, ASecondPressDuringTheBlackRestartsIt) {
    StepTo(9);
    input->SetKey(Input::kKeySpace, true);
    StepTo(15);
    input->SetKey(Input::kKeySpace, false);
    StepTo(19);
    EXPECT_NEAR(blackScreen->GetOpacity(), 10 * UI_LoadingScreen::kBlackStep, 1e-5f);
    input->SetKey(Input::kKeySpace, true);
    StepTo(20);
    EXPECT_EQ(blackScreen->CurrentPhase, Phase::kFadingOut);
    EXPECT_EQ(blackScreen->GetOpacity(), UI_LoadingScreen::kBlackStep);
    StepTo(20 + kSwitchUpdate - 2);
    EXPECT_FALSE(Game().IsLevelSwitchPending());
    StepTo(20 + kSwitchUpdate - 1);
    EXPECT_TRUE(Game().IsLevelSwitchPending());
}

TEST_F(IntroSkip, EscapeSpaceReturnAndTheLeftAndRightButtonsSkipOnlyInTheFrameTheyGoDown) {
    const struct {
        const char* what;
        int32_t key;       // -1: none
        uint32_t buttons;  // mouse buttons held
        bool skips;
    } rows[] = {
        {"middle button", -1, PAL::kMouseMiddle, false},
        {"up arrow", Input::kKeyUp, 0, false},
        {"escape", Input::kKeyEscape, 0, true},
        {"space", Input::kKeySpace, 0, true},
        {"return", Input::kKeyReturn, 0, true},
        {"left button", -1, PAL::kMouseLeft, true},
        {"right button", -1, PAL::kMouseRight, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.key >= 0)
            input->SetKey(row.key, true);
        input->SetButtons(row.buttons);
        StepTo(frame + 1);
        if (row.skips) {
            EXPECT_EQ(blackScreen->CurrentPhase, Phase::kFadingOut);
            EXPECT_EQ(blackScreen->GetOpacity(), UI_LoadingScreen::kBlackStep);
        } else {
            // The rows that do not skip come first, while the black is idle.
            EXPECT_EQ(blackScreen->CurrentPhase, Phase::kIdle);
            EXPECT_FALSE(blackScreen->GetVisible());
        }
        // Still held: no second skip.
        StepTo(frame + 1);
        if (row.skips) {
            EXPECT_EQ(blackScreen->GetOpacity(), 2 * UI_LoadingScreen::kBlackStep);
        }
        if (row.key >= 0)
            input->SetKey(row.key, false);
        input->SetButtons(0);
        StepTo(frame + 1);
    }
    EXPECT_FALSE(Game().IsLevelSwitchPending());
}

// A start-up level missing one object runs on without it: only the step
// that needs the object is skipped.
TEST(IntroMissingObjects, EachLevelLackingOneObjectRunsOnWithoutIt) {
    const int lifetime = LogoLifetimeUpdates();
    const int xjEnd = 2 + lifetime - 1;
    constexpr int kPressFrame = 10;
    constexpr int kFrames = 300;
    const struct {
        const char* missing;
        bool pressSpace;
        int xjEnd;
        int kzStart;
        int switchRequested;
    } rows[] = {
        // The black alone covers the change, which comes the update after
        // the black is opaque.
        {"UI_LoadingScreen", true, kNever, kNever, kPressFrame + kBlackOpaqueUpdate},
        // Nothing fades: the level stays with its logos.
        {"UI_BlackScreen", true, xjEnd, xjEnd + 1, kNever},
        // Nothing starts the sequence.
        {"xj_logo", false, kNever, kNever, kNever},
        // xj ends and nothing follows it.
        {"kz_logo", false, xjEnd, kNever, kNever},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.missing);
        ScriptedInput input;
        GameUnderTest harness(MyLevelFactory::kLevelIntro, false,
                              new ("Velmora_Level_IntroTest", __LINE__)
                                  VelmoraTest::FactoryWithout(MyLevelFactory::kLevelIntro, row.missing));
        harness.Step();
        ASSERT_EQ(CurrentLevelName(*harness.game), "LevelIntro");
        IntroTimeline timeline(harness, 1);
        if (row.pressSpace) {
            timeline.RunTo(kPressFrame - 1);
            input.SetKey(Input::kKeySpace, true);
        }
        timeline.RunTo(kFrames);
        EXPECT_EQ(timeline.logoEvents[0].destroyed, row.xjEnd);
        EXPECT_EQ(timeline.logoEvents[1].started, row.kzStart);
        EXPECT_EQ(timeline.logoEvents[2].started, kNever);
        EXPECT_EQ(timeline.switchRequested, row.switchRequested);
        if (row.switchRequested != kNever) {
            EXPECT_EQ(timeline.levelChanged, row.switchRequested + 1);
            // On into the main menu for the rest of the frames.
            harness.Step(kFrames - timeline.Frame());
            EXPECT_EQ(CurrentLevelName(*harness.game), "LevelMainMenu");
        } else {
            EXPECT_EQ(timeline.Frame(), kFrames);
            EXPECT_EQ(CurrentLevelName(*harness.game), "LevelIntro");
        }
        if (timeline.blackScreen && !row.pressSpace) {
            EXPECT_FALSE(timeline.blackScreen->GetVisible());
        }
    }
}

// The read-back of frame 100: xj is opaque over the black clear, the other
// logos and the black screen hidden.
TEST(IntroLook, TheXjLogoShowsItsSheetColourOnFrame100) {
    ScriptedInput input;
    GameUnderTest harness;
    harness.Step(99);
    const std::vector<uint8_t> pixels = harness.StepAndRead();

    size_t sheet = 0;
    while (sheet < Tools::Sheets().size() && std::string(Tools::Sheets()[sheet].file) != "XJ_LOGO.png")
        ++sheet;
    ASSERT_LT(sheet, Tools::Sheets().size());
    const Tools::SheetEntry& entry = Tools::Sheets()[sheet];
    ASSERT_EQ(entry.kind, Tools::SheetKind::Logo);
    const Tools::Rgb expected = Tools::SheetColor(sheet);
    // The painter fills a logo's whole cell with the sheet colour and centres
    // its label at most half the cell high; the probes stand inside the
    // plate, clear of the label, around the screen centre (512, 384).
    const int32_t halfWidth = entry.cellWidth / 2;
    const int32_t halfHeight = entry.cellHeight / 2;
    const struct {
        int32_t x;
        int32_t y;
    } probes[] = {
        {512 - halfWidth + 12, 384 - halfHeight + 12},
        {512 + halfWidth - 12, 384 + halfHeight - 12},
        {512 - halfWidth * 3 / 4, 384},
        {512 + halfWidth * 3 / 4, 384},
        {512, 384 + halfHeight * 7 / 8},
    };
    for (const auto& probe : probes) {
        const VelmoraTest::Rgb seen = GameUnderTest::PixelAt(pixels, probe.x, probe.y);
        EXPECT_EQ(seen.r, expected.r) << probe.x << ", " << probe.y;
        EXPECT_EQ(seen.g, expected.g) << probe.x << ", " << probe.y;
        EXPECT_EQ(seen.b, expected.b) << probe.x << ", " << probe.y;
    }
    // Outside the plate the clear colour shows.
    const VelmoraTest::Rgb outside = GameUnderTest::PixelAt(pixels, 20, 20);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0);
}

}  // namespace
