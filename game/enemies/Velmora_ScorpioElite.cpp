/*
 * Cycles an enemy through fading in, three fans of arrows and a jump. GameUpdate raises the
 * opacity until it is full, and only then sets Ready and counts VolleyCounter; Teleport clears
 * opacity and Ready, which starts the fade again. Both the fade and the count hold while the enemy
 * is frozen or pulled.
 */
#include "Velmora_ScorpioElite.h"

#include "Quarrow_Random.h"
#include "Velmora_BulletArrow.h"

CORE_DEFINE_CLASS(ScorpioElite, "ScorpioElite", "Velmora_ScorpioElite")

const Math::Vector2D& ScorpioElite::FanDirection(int index) {
    static const Math::Vector2D directions[kFanSize] = {
        Math::Vector2D(0.0f, -1.0f),  Math::Vector2D(-0.25f, -1.0f), Math::Vector2D(-0.5f, -1.0f),
        Math::Vector2D(0.5f, -1.0f),  Math::Vector2D(0.25f, -1.0f),
    };
    return directions[index];
}

ScorpioElite::ScorpioElite(const std::vector<Quarrow::SpriteAnimation*>& animations) : ArrowEnemy(animations) {}

ScorpioElite::ScorpioElite(const ScorpioElite& source) : ArrowEnemy(source, ArrowKind::ScorpioElite) {}

ScorpioElite* ScorpioElite::Clone() const {
    return new ("Velmora_ScorpioElite", __LINE__) ScorpioElite(*this);
}

void ScorpioElite::GameUpdate() {
    Enemy::GameUpdate();
    if (Frozen != 0 || Pulled != 0)
        return;
    // From 0, steps of 0.02 take about 50 frames.
    if (GetOpacity() < 1.0f)
        SetOpacity(GetOpacity() + kFadeStep);
    else
        Ready = 1;
    if (Ready == 0)
        return;
    ++VolleyCounter;
    if (VolleyCounter % kCountsPerFan == 0)
        FireFan();
    // Counts 5, 10 and 15 fire; count 16 jumps, so the last fan still leaves from the old place.
    if (VolleyCounter > kLastCount) {
        Teleport();
        VolleyCounter = 0;
    }
}

// Not aimed: the fan needs no ship, and the arrows face along their flight
// as they join the layer.
void ScorpioElite::FireFan() {
    for (int index = 0; index < kFanSize; ++index) {
        BulletArrow* arrow = PlaceArrow(0, GetPositionX(), GetPositionY() + kMuzzleRise);
        if (!arrow)
            continue;
        // (-0.5, -1) is about 1.118 long, so without normalising the directions would differ in
        // length across the fan.
        arrow->Direction = FanDirection(index).GetNormalized();
        arrow->AimVector = arrow->Direction;
        arrow->Speed = Row().arrowSpeed;
    }
    PlayFiringSound();
}

void ScorpioElite::Teleport() {
    SetOpacity(0.0f);
    const int y = Quarrow::RandomInt(kJumpLowestY, kJumpHighestY);
    const int x = Quarrow::RandomInt(-kJumpHalfWidth, kJumpHalfWidth);
    SetPositionXY(static_cast<float>(x), static_cast<float>(y));
    Ready = 0;
}
