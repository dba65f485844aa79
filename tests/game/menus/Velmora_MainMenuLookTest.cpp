// What the main menu shows, read back from the screen: the background page
// at a corner and the start button in its normal and highlighted looks. The
// expected colours follow from the generator's sheet colours and painter.

#include <gtest/gtest.h>

#include <vector>

#include "VelmoraLookSupport.h"
#include "menus/MainMenuTestSupport.h"

namespace {

using VelmoraTest::GameUnderTest;
using VelmoraTest::ExpectColor;
using VelmoraTest::SheetColor;

class MainMenuLook : public VelmoraTest::MainMenuSuite {};

TEST_F(MainMenuLook, ShowsThePageAndTheStartButtonInBothLooks) {
    // The page is drawn darker than its sheet colour; the button's normal
    // box darker still, its highlighted box in the sheet colour itself.
    const Tools::Rgba page = Tools::Scaled(SheetColor("MAINMENU.png"), 0.35f);
    const Tools::Rgba start = SheetColor("MENU_START.png");
    const Tools::Rgba startNormal = Tools::Scaled(start, 0.4f);

    // The start button's box near its top-left corner, above its label:
    // cell pixel (8, 6) of 96 x 58, drawn at 0.9 around (0, -159).
    const int32_t boxX = VelmoraTest::kWidth / 2 + static_cast<int32_t>((8 - 48) * 0.9f);
    const int32_t boxY = VelmoraTest::kHeight / 2 - 159 + static_cast<int32_t>((29 - 6) * 0.9f);

    driver.MoveAway();
    harness->Step(5);
    std::vector<uint8_t> pixels = harness->StepAndRead();
    ExpectColor(GameUnderTest::PixelAt(pixels, 2, 2), page, "page corner");
    ExpectColor(GameUnderTest::PixelAt(pixels, VelmoraTest::kWidth - 3, 2), page, "page corner");
    ExpectColor(GameUnderTest::PixelAt(pixels, boxX, boxY), startNormal, "start button");

    // The mouse on the button's lower right, the cursor drawn below it.
    driver.MoveTo(30, -170);
    harness->Step();
    pixels = harness->StepAndRead();
    ExpectColor(GameUnderTest::PixelAt(pixels, boxX, boxY), start, "highlighted start button");
}

}  // namespace
