#pragma once
// Pixel probes of screenshots at known places, in the colours the resource
// generator paints: pages are drawn at 0.35 of their sheet colour, a
// button's normal box at 0.4 and its highlighted box at the colour itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "VelmoraLookSupport.h"
#include "Velmora_Player.h"

namespace Scenario {

constexpr float kPageShade = 0.35f;
constexpr float kButtonShade = 0.4f;

// Whether a colour shows anywhere in a box of bottom-up window pixels.
inline bool Shows(const std::vector<uint8_t>& pixels, const Tools::Rgba& color, int32_t left, int32_t bottom,
                  int32_t right, int32_t top) {
    for (int32_t y = bottom; y <= top; ++y)
        for (int32_t x = left; x <= right; ++x)
            if (VelmoraTest::IsNearColor(VelmoraTest::GameUnderTest::PixelAt(pixels, x, y), color))
                return true;
    return false;
}

// The start button's box near its top-left corner, above its label: cell
// pixel (8, 6) of 96 x 58, drawn at 0.9 around (0, -159).
inline void StartButtonBox(int32_t& x, int32_t& y) {
    x = VelmoraTest::kWidth / 2 + static_cast<int32_t>((8 - 48) * 0.9f);
    y = VelmoraTest::kHeight / 2 - 159 + static_cast<int32_t>((29 - 6) * 0.9f);
}

// The main menu's page at two corners and the start button, highlighted when
// the mouse is over it.
inline Look MainMenuLook(bool startHighlighted = false) {
    return [startHighlighted](const Harness&, const std::vector<uint8_t>& pixels) {
        using VelmoraTest::ExpectColor;
        using VelmoraTest::GameUnderTest;
        using VelmoraTest::SheetColor;
        const Tools::Rgba page = Tools::Scaled(SheetColor("MAINMENU.png"), kPageShade);
        ExpectColor(GameUnderTest::PixelAt(pixels, 2, 2), page, "menu corner");
        ExpectColor(GameUnderTest::PixelAt(pixels, VelmoraTest::kWidth - 3, 2), page, "menu corner");
        const Tools::Rgba start = SheetColor("MENU_START.png");
        int32_t x = 0;
        int32_t y = 0;
        StartButtonBox(x, y);
        ExpectColor(GameUnderTest::PixelAt(pixels, x, y), startHighlighted ? start : Tools::Scaled(start, kButtonShade),
                    "BtnStart");
    };
}

// The ship's colour near the cursor, which the stage keeps on the ship.
inline Look ShipUnderCursor() {
    return [](const Harness& harness, const std::vector<uint8_t>& pixels) {
        // A ship blinking after a hit may be hidden in this frame.
        const Player* ship = harness.Ship();
        if (!ship || !ship->GetVisible())
            return;
        int32_t x = 0;
        int32_t y = 0;
        harness.Cursor(x, y);
        EXPECT_TRUE(Shows(pixels, VelmoraTest::SheetColor("PLAYER.png"), x - 12, y - 12, x + 12, y + 12))
            << "the ship under the cursor at " << x << ", " << y;
    };
}

// A result screen's page at the centre of the screen.
inline Look ResultScreenLook(const std::string& sheet) {
    return [sheet](const Harness&, const std::vector<uint8_t>& pixels) {
        VelmoraTest::ExpectColor(
            VelmoraTest::GameUnderTest::PixelAt(pixels, VelmoraTest::kWidth / 2, VelmoraTest::kHeight / 2),
            Tools::Scaled(VelmoraTest::SheetColor(sheet), kPageShade), sheet + " at the centre");
    };
}

}  // namespace Scenario
