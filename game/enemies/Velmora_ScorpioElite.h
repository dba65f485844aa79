#pragma once
// The elite of the circling kind: fires three fans of five yellow arrows,
// one every 5 counts, jumps to a random place in the upper part of the
// screen and fades in there before the next series. It never fires while
// fading in.

#include <cstdint>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_ArrowEnemy.h"

class ScorpioElite : public ArrowEnemy {
    CORE_DECLARE_CLASS(ScorpioElite)
public:
    // The registry's factory: no animations until loaded.
    ScorpioElite() = default;
    // The template the level content builds.
    explicit ScorpioElite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    ScorpioElite(const ScorpioElite& source);

    ScorpioElite* Clone() const override;
    // Does nothing of its own while frozen or pulled.
    void GameUpdate() override;

    // The fan's directions before normalising, in firing order.
    static const Math::Vector2D& FanDirection(int index);

    static constexpr int kFanSize = 5;
    static constexpr int kCountsPerFan = 5;
    static constexpr int kLastCount = 15;
    static constexpr float kFadeStep = 0.02f;
    // The fan leaves this far above its centre.
    static constexpr float kMuzzleRise = 25.0f;
    // Where a jump may land.
    static constexpr int kJumpHalfWidth = 300;
    static constexpr int kJumpLowestY = 150;
    static constexpr int kJumpHighestY = 300;

    int VolleyCounter = 0;
    // Set once fully shown; cleared by a jump.
    uint8_t Ready = 1;

private:
    void FireFan();
    void Teleport();
};
