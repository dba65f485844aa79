// What the first stage shows, read back from the screen: the ship under the
// cursor with its shots above it, both pieces of a hit HP bar and the side
// borders while playing, and the lose screen once it is opaque. The expected
// colours follow from the generator's sheet colours and painter.

#include <gtest/gtest.h>

#include <vector>

#include "StageTestSupport.h"
#include "VelmoraLookSupport.h"
#include "Velmora_TextScore.h"

namespace {

using VelmoraTest::ExpectColor;
using VelmoraTest::GameUnderTest;
using VelmoraTest::IsNearColor;
using VelmoraTest::SheetColor;
using VelmoraTest::kHeight;
using VelmoraTest::kWidth;

class StageLook : public VelmoraTest::StageSuite {
protected:
    // Whether a colour shows anywhere in a box of bottom-up window pixels.
    static bool Shows(const std::vector<uint8_t>& pixels, const Tools::Rgba& color, int32_t left, int32_t bottom,
                      int32_t right, int32_t top) {
        for (int32_t y = bottom; y <= top; ++y)
            for (int32_t x = left; x <= right; ++x)
                if (IsNearColor(GameUnderTest::PixelAt(pixels, x, y), color))
                    return true;
        return false;
    }
};

TEST_F(StageLook, ShowsTheShipItsShotsBothHpBarPiecesAndTheBorders) {
    driver.StepToControl();
    // The bar's bottom piece trails a hit, so both pieces show side by side.
    driver.Ship()->TakeDamage(25.0);
    const int32_t shipX = -100;
    const int32_t shipY = -150;
    driver.Aim(shipX, shipY);
    driver.Step(28);
    const std::vector<uint8_t> pixels = harness->StepAndRead();  // control frame 30

    // Window pixels, bottom-up, of the cursor and of the ship's gun.
    const int32_t cursorX = kWidth / 2 + shipX;
    const int32_t cursorY = kHeight / 2 + shipY;
    EXPECT_TRUE(Shows(pixels, SheetColor("PLAYER.png"), cursorX - 12, cursorY - 12, cursorX + 12, cursorY + 12))
        << "the ship under the cursor";
    EXPECT_TRUE(Shows(pixels, SheetColor("PLAYER_BULLET.png"), cursorX - 16, cursorY + 60, cursorX - 4, kHeight - 1))
        << "a shot above the ship";
    EXPECT_FALSE(Shows(pixels, SheetColor("PLAYER_BULLET.png"), cursorX - 16, 20, cursorX - 4, cursorY - 60))
        << "no shot below it";

    // The bar stands at y -376: the top piece now three quarters long from
    // its left end at -349, the bottom piece still reaching past x 250.
    const int32_t barY = kHeight / 2 - 376 - 2;
    ExpectColor(GameUnderTest::PixelAt(pixels, kWidth / 2 - 200, barY), SheetColor("PLAYER_HP_TOP.png"), "top piece");
    ExpectColor(GameUnderTest::PixelAt(pixels, kWidth / 2 + 250, barY), SheetColor("PLAYER_HP_BOT.png"),
                "bottom piece");

    const Tools::Rgba border = SheetColor("UI_BORDER.png");
    ExpectColor(GameUnderTest::PixelAt(pixels, 40, kHeight / 2), border, "left border");
    ExpectColor(GameUnderTest::PixelAt(pixels, kWidth - 40, kHeight / 2), border, "right border");
}

TEST_F(StageLook, TheOpaqueLoseScreenCoversTheStage) {
    TextScore* score = driver.Find<TextScore>("TextScore");
    ASSERT_NE(score, nullptr);
    // Past the black the stage fades in from.
    driver.Step(25);
    score->ShowResult(false);
    // The fade itself is timed by the result screen tests; here it starts
    // near its end.
    score->LoseScreen->SetOpacity(0.985f);
    for (int frame = 0; frame < 20 && score->LosePending != 0; ++frame)
        driver.Step();
    ASSERT_EQ(score->LosePending, 0);
    const std::vector<uint8_t> pixels = harness->StepAndRead();
    ExpectColor(GameUnderTest::PixelAt(pixels, kWidth / 2, kHeight / 2),
                Tools::Scaled(SheetColor("LOSE_SCREEN.png"), 0.35f), "the lose screen's page");
}

}  // namespace
