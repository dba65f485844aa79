// The option page opened from the pause menu in each stage, as a player
// meets it: the main menu's start button and digits 2 and 3 begin the
// stages, Escape pauses, OPTION opens the page, the music radios switch the
// stage's music off and on, OK closes the page and MENU leads back to the
// main menu for the next stage. The page and all its controls must lie over
// the pause panel and its buttons, the side borders and the ship's shots.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Input_Keyboard.h"
#include "Scenario.h"
#include "ScenarioLooks.h"
#include "ScenarioStages.h"
#include "Tools_ResourceTables.h"
#include "Velmora_LevelBase.h"
#include "Velmora_UI_PauseMenu.h"
#include "Velmora_Velmora.h"

namespace Scenario {
namespace {

using VelmoraTest::ExpectColor;
using VelmoraTest::GameUnderTest;
using VelmoraTest::SheetColor;
using VelmoraTest::kHeight;
using VelmoraTest::kWidth;

const char* const kRadios[] = {"Radio_BGM_ON",  "Radio_BGM_OFF",  "Radio_SFX_ON",
                               "Radio_SFX_OFF", "Radio_DSP_WIN", "Radio_DSP_FULL"};

// A layer-1 button and the sheet it is drawn from.
struct ButtonSheet {
    const char* name;
    const char* sheet;
};
const ButtonSheet kPauseButtons[] = {
    {"PauseBtnResume", "ResumeBtn.png"}, {"PauseBtnOption", "Option.png"}, {"PauseBtnMenu", "menuback.png"}};

const Tools::SheetEntry& Sheet(const std::string& file) {
    for (const Tools::SheetEntry& sheet : Tools::Sheets()) {
        if (file == sheet.file)
            return sheet;
    }
    ADD_FAILURE() << file;
    return Tools::Sheets().front();
}

// A sprite's place in bottom-up client pixels.
void ClientPlace(const Harness& harness, const char* name, int32_t& x, int32_t& y) {
    const Quarrow::Sprite* sprite = harness.Sprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    x = kWidth / 2 + static_cast<int32_t>(sprite->GetPositionX());
    y = kHeight / 2 + static_cast<int32_t>(sprite->GetPositionY());
}

// A button's box near its top-left corner, above its label: cell pixel (8, 6).
void ButtonBox(const Harness& harness, const ButtonSheet& button, int32_t& x, int32_t& y) {
    ClientPlace(harness, button.name, x, y);
    const Tools::SheetEntry& sheet = Sheet(button.sheet);
    x += 8 - sheet.cellWidth / 2;
    y += sheet.cellHeight / 2 - 6;
}

// The page's plain colour where the pause panel's opaque top edge, the pause
// buttons and both side borders would show, each radio's ring in its own
// colour in the middle of the panel's side of it, and OK's box.
Look OptionsOverThePause() {
    return [](const Harness& harness, const std::vector<uint8_t>& pixels) {
        const Tools::Rgba page = Tools::Scaled(SheetColor("OptionPage.png"), kPageShade);
        const struct {
            int32_t x;
            int32_t y;
            const char* what;
        } pagePoints[] = {{400, 581, "the pause panel's edge"}, {40, 300, "the left border"},
                          {kWidth - 41, 300, "the right border"}};
        for (const auto& point : pagePoints)
            ExpectColor(GameUnderTest::PixelAt(pixels, point.x, point.y), page, point.what);
        for (const ButtonSheet& button : kPauseButtons) {
            int32_t x = 0;
            int32_t y = 0;
            ButtonBox(harness, button, x, y);
            ExpectColor(GameUnderTest::PixelAt(pixels, x, y), page, std::string("the page over ") + button.name);
        }

        // The ring lies between radii 17 and 21 of the 73 x 60 cell; its right
        // side stands over the panel in both columns.
        const Tools::Rgba ring = SheetColor("Selection1.png");
        for (const char* radio : kRadios) {
            int32_t x = 0;
            int32_t y = 0;
            ClientPlace(harness, radio, x, y);
            ExpectColor(GameUnderTest::PixelAt(pixels, x + 19, y), ring, radio);
        }
        int32_t x = 0;
        int32_t y = 0;
        ButtonBox(harness, {"BtnOk", "OKBtn.png"}, x, y);
        ExpectColor(GameUnderTest::PixelAt(pixels, x, y), Tools::Scaled(SheetColor("OKBtn.png"), kButtonShade),
                    "BtnOk");
    };
}

bool Visible(const Harness& harness, const std::string& name) {
    const Quarrow::Sprite* sprite = harness.Sprite(name);
    return sprite && sprite->GetVisible();
}

// How the main menu begins a stage, and what the stage holds.
struct StageRow {
    std::string level;
    size_t templates;
    std::string music;
    Action start;
};

std::vector<Step> OptionsInStage(const StageRow& row) {
    auto marks = std::make_shared<Marks>();
    const std::string& level = row.level;
    const std::string music = row.music;
    return {
        For(30, "the menu out of black").Then(row.start),
        Until(level, LevelIs(level), kFadeUpdates + 3)
            .Check(CheckStageBuilt(level, row.templates, music, marks)),
        Until("the ship in control in " + level,
              [](const Harness& harness) { return harness.Stage()->ShipControl == 1; }, 100),
        // The ship fires up through the middle of the screen meanwhile.
        For(60, "shots in flight in " + level).Then(Tap(Input::kKeyEscape)),
        For(2, "paused in " + level)
            .Check([](Harness& harness) {
                EXPECT_EQ(BSprite::Paused, 1);
                EXPECT_TRUE(Visible(harness, "UI_PauseMenu"));
            })
            .Then(ClickOn("PauseBtnOption")),
        For(2, "the option page in " + level)
            .Check([music](Harness& harness) {
                EXPECT_TRUE(Visible(harness, "OptionScreen"));
                EXPECT_TRUE(Visible(harness, "UI_PauseMenu"));
                for (const char* radio : kRadios)
                    EXPECT_TRUE(Visible(harness, radio)) << radio;
                EXPECT_TRUE(Visible(harness, "BtnOk"));
                EXPECT_EQ(harness.SoundVolume(music), Velmora::kMusicVolume);
            })
            // The cursor away from every place the look reads.
            .Then([](Harness& harness) { harness.SetCursor(900, 700); }),
        For(1, "the cursor aside in " + level)
            .Screenshot("options over the pause in " + level, OptionsOverThePause())
            .Checkpoint("options in " + level)
            .Then(ClickOn("Radio_BGM_OFF")),
        For(2, "music off in " + level)
            .Check([music](Harness& harness) {
                EXPECT_EQ(harness.Game().MusicOn, 0);
                EXPECT_EQ(harness.SoundVolume(music), 0.0f);
                EXPECT_EQ(harness.SoundPlaying(music), harness.HasSoundDevice());
                EXPECT_EQ(harness.Sprite("Radio_BGM_OFF")->GetCurrentFrameIndex(), 1u);
                EXPECT_EQ(harness.Sprite("Radio_BGM_ON")->GetCurrentFrameIndex(), 0u);
            })
            .Then(ClickOn("Radio_BGM_ON")),
        For(2, "music on in " + level)
            .Check([music](Harness& harness) {
                EXPECT_EQ(harness.Game().MusicOn, 1);
                EXPECT_EQ(harness.SoundVolume(music), Velmora::kMusicVolume);
            })
            .Then(ClickOn("BtnOk")),
        For(2, "the page closed in " + level)
            .Check([](Harness& harness) {
                EXPECT_FALSE(Visible(harness, "OptionScreen"));
                EXPECT_TRUE(Visible(harness, "UI_PauseMenu"));
                EXPECT_EQ(harness.MasterVolume(), UI_PauseMenu::kPausedVolume);
            })
            .Then(ClickOn("PauseBtnMenu")),
        Until("the main menu after " + level, LevelIs("LevelMainMenu"), kFadeUpdates + 3),
    };
}

Definition PausedOptions() {
    const StageRow stages[] = {
        {"Level1", kFirstStageTemplates, "sound_level1", Click(kStartX, kStartY)},
        {"Level2", kSecondStageTemplates, "sound_level2", Tap(Input::kKey0 + 2)},
        {"Level3", kThirdStageTemplates, "sound_level3", Tap(Input::kKey0 + 3)},
    };
    std::vector<std::vector<Step>> parts = {ToTheMenu()};
    for (const StageRow& row : stages)
        parts.push_back(OptionsInStage(row));
    return {"PausedOptions", Join(std::move(parts))};
}

TEST(Scenario, PausedOptions) { Play(PausedOptions()); }

}  // namespace
}  // namespace Scenario
