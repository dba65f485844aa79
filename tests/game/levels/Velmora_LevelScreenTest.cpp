// What the built levels show behind their content: the start-up level's
// viewport clears to black, every other level's to grey 64.

#include <gtest/gtest.h>

#include <cstdlib>

#include "VelmoraTestSupport.h"

namespace {

using VelmoraTest::GameUnderTest;

// Hides every object of the level, so that only the viewport's clear shows.
void HideContent(const Quarrow::Level& level) {
    for (size_t index = 0; index < level.GetLayersCount(); ++index) {
        std::vector<Core::Object*> objects;
        level.GetLayer(index)->CollectStartingGameObjects(objects);
        std::vector<Core::Object*> live;
        level.GetLayer(index)->CollectGameObjects(live);
        objects.insert(objects.end(), live.begin(), live.end());
        for (Core::Object* object : objects)
            static_cast<Quarrow::GameObject*>(object)->SetVisible(false);
    }
}

void ExpectGrey(const VelmoraTest::Rgb& pixel, int grey) {
    EXPECT_LE(std::abs(pixel.r - grey), 1);
    EXPECT_LE(std::abs(pixel.g - grey), 1);
    EXPECT_LE(std::abs(pixel.b - grey), 1);
}

TEST(LevelScreens, ClearToTheirViewportColours) {
    VelmoraTest::ScriptedInput input;
    GameUnderTest harness;
    harness.GoTo(MyLevelFactory::kLevelIntro);
    HideContent(*harness.game->GetCurrentLevel());
    // The running first logo shows itself again at the centre: probe beside it.
    ExpectGrey(GameUnderTest::PixelAt(harness.StepAndRead(), 60, 60), 0);

    harness.GoTo(MyLevelFactory::kLevelMainMenu);
    HideContent(*harness.game->GetCurrentLevel());
    const std::vector<uint8_t> menu = harness.StepAndRead();
    ExpectGrey(GameUnderTest::PixelAt(menu, 512, 384), 64);
    ExpectGrey(GameUnderTest::PixelAt(menu, 0, 0), 64);
    ExpectGrey(GameUnderTest::PixelAt(menu, 1023, 767), 64);
}

}  // namespace
