// What the skill objects show around the ship, read back from the screen:
// a meteor landing above it, the black hole over it, a tornado beside it and
// the shield around it, each in its sheet's colour. The generator paints a
// meteor as a disc on its collision circle, and the black hole and the
// tornado as a ring that is widest and solid at 60% of the animation.

#include <gtest/gtest.h>

#include <vector>

#include "AttackObjectsTestSupport.h"
#include "VelmoraLookSupport.h"

namespace {

using VelmoraTest::ExpectColor;
using VelmoraTest::GameUnderTest;
using VelmoraTest::SheetColor;
using VelmoraTest::kHeight;
using VelmoraTest::kWidth;

// The attack objects' suite, so that its one stage serves these tests too.
using AttackObjectsTest::AttackObjectsSuite;

TEST_F(AttackObjectsSuite, MeteorBlackHoleAndTornadoShowTheirColoursAroundTheShip) {
    const struct {
        const char* templateName;
        const char* sheet;
        uint32_t frame;
        // From the ship: where the object stands, and the point read.
        float placeX, placeY;
        float readX, readY;
    } looks[] = {
        // Landed on frame 20, the disc sits on the circle at (-4, -17).
        {"MeteorInstance", "METEOR.png", 20, 0.0f, 200.0f, -4.0f, 183.0f},
        // Frame 18 of 31 and frame 21 of 36: the ring spans radii 94.5 to 135.
        {"BlackHoleInstance", "BLACKHOLE2.png", 18, 0.0f, 150.0f, 115.0f, 150.0f},
        {"TornadoInstance", "TORNADO.png", 21, 0.0f, 0.0f, 115.0f, 0.0f},
    };
    // The ship brought in from the corner, clear of the side borders, once
    // the stage has faded in from black.
    input->SetCursor(kWidth / 2, kHeight / 2 - 250);
    harness->Step(40);
    const float shipX = ship->GetPositionX();
    const float shipY = ship->GetPositionY();
    ASSERT_EQ(shipX, 0.0f);
    ASSERT_EQ(shipY, -250.0f);
    for (const auto& look : looks) {
        SCOPED_TRACE(look.templateName);
        Core::SmartPointer<BSprite> object =
            Spawn<BSprite>(look.templateName, shipX + look.placeX, shipY + look.placeY);
        ASSERT_NE(object, nullptr);
        // Held on one frame, opaque and in place.
        object->IsTemplate = 1;
        object->Play(false);
        object->SetCurrentFrameIndex(look.frame, true);
        object->SetOpacity(1.0f);
        const std::vector<uint8_t> pixels = harness->StepAndRead();
        ASSERT_EQ(object->GetCurrentFrameIndex(), look.frame);
        const int32_t x = kWidth / 2 + static_cast<int32_t>(shipX + look.readX);
        const int32_t y = kHeight / 2 + static_cast<int32_t>(shipY + look.readY);
        ExpectColor(GameUnderTest::PixelAt(pixels, x, y), SheetColor(look.sheet), look.sheet);
        object->Quarrow::GameObject::Destroy();
        harness->Step();
    }
}

TEST_F(AttackObjectsSuite, TheShieldShowsItsColourAllAroundTheShip) {
    // The generator paints the whole shield as a ring of radii 43 to 50
    // about its collision circle's centre, (1, 4) from the sprite's.
    const struct {
        const char* where;
        float readX, readY;
    } ring[] = {
        {"right", 1.0f + 46.0f, 4.0f},
        {"left", 1.0f - 46.0f, 4.0f},
        {"above", 1.0f, 4.0f + 46.0f},
        {"below", 1.0f, 4.0f - 46.0f},
    };
    // The ship brought in from the corner once the stage is out of black.
    input->SetCursor(kWidth / 2, kHeight / 2 - 250);
    harness->Step(22);
    const float shipX = ship->GetPositionX();
    const float shipY = ship->GetPositionY();
    ASSERT_EQ(shipX, 0.0f);
    ASSERT_EQ(shipY, -250.0f);
    Core::SmartPointer<BSprite> shield = Spawn<BSprite>("ShieldInstance", shipX, shipY);
    ASSERT_NE(shield, nullptr);
    // Held whole and opaque on the ship.
    shield->IsTemplate = 1;
    shield->SetCurrentFrameIndex(0, true);
    shield->SetOpacity(1.0f);
    const std::vector<uint8_t> pixels = harness->StepAndRead();
    for (const auto& point : ring) {
        const int32_t x = kWidth / 2 + static_cast<int32_t>(shipX + point.readX);
        const int32_t y = kHeight / 2 + static_cast<int32_t>(shipY + point.readY);
        ExpectColor(GameUnderTest::PixelAt(pixels, x, y), SheetColor("SHIELD.png"), point.where);
    }
    shield->Quarrow::GameObject::Destroy();
    ship->ShieldOn = 0;
    harness->Step();
}

}  // namespace
