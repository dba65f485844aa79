#pragma once
// The indicator of the first held card, circling the ship. The level builds it
// as the live indicator itself; a copy keeps its name. It circles and shows
// its card also while the game is paused, and is transparent while its slot
// is empty.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class ComboCircle1 : public BSprite {
    CORE_DECLARE_CLASS(ComboCircle1)
public:
    // The registry's factory: no animations until loaded.
    ComboCircle1() = default;
    // The template the level content builds.
    explicit ComboCircle1(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source; its orbit starts afresh.
    ComboCircle1(const ComboCircle1& source);

    ComboCircle1* Clone() const override;
    // Bypasses the gameplay gate: the indicators act while paused.
    void Update(float dt) override;

    // Radians, grown by OrbitSpeed per second.
    float OrbitAngle = 0.0f;

    static constexpr float OrbitRadius = 40.0f;
    static constexpr float OrbitSpeed = 2.0f;
};

// One frame of a card indicator: finds the ship in the object layer (nothing
// happens without one), advances the angle, places the indicator on the
// circle round the ship (side +1 at the angle, -1 opposite it), spins it a
// degree and shows the card, or turns transparent for an empty slot.
void CircleShip(BSprite& indicator, float& angle, float dt, float side, bool firstSlot);
