// What the built levels show behind their content: the start-up level's
// viewport clears to black, every other level's to grey 64.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "VelmoraTestSupport.h"

namespace {

using VelmoraTest::GameUnderTest;

void ExpectGrey(const VelmoraTest::Rgb& pixel, int grey) {
    EXPECT_LE(std::abs(pixel.r - grey), 1);
    EXPECT_LE(std::abs(pixel.g - grey), 1);
    EXPECT_LE(std::abs(pixel.b - grey), 1);
}

// The game's levels without their templates, so that only the viewport's
// clear shows.
class BareLevelsFactory : public MyLevelFactory {
public:
    std::vector<Placement> LevelComposition(uint32_t) const override { return {}; }
};

TEST(LevelScreens, ClearToTheirViewportColours) {
    VelmoraTest::ScriptedInput input;
    GameUnderTest harness(MyLevelFactory::kLevelIntro, false,
                          new ("Velmora_LevelScreenTest", __LINE__) BareLevelsFactory());
    harness.GoTo(MyLevelFactory::kLevelIntro);
    ExpectGrey(GameUnderTest::PixelAt(harness.StepAndRead(), 512, 384), 0);

    harness.GoTo(MyLevelFactory::kLevelMainMenu);
    const std::vector<uint8_t> menu = harness.StepAndRead();
    ExpectGrey(GameUnderTest::PixelAt(menu, 512, 384), 64);
    ExpectGrey(GameUnderTest::PixelAt(menu, 0, 0), 64);
    ExpectGrey(GameUnderTest::PixelAt(menu, 1023, 767), 64);
}

}  // namespace
