#pragma once
// The archer the second boss calls in. Its copies share Sagi's name and
// cycle, but cross the screen sideways instead of descending: rightwards
// from the left half (or the middle), leftwards from the right half.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Sagi.h"

class Sagi2 : public Sagi {
    CORE_DECLARE_CLASS(Sagi2)
public:
    // The registry's factory: no animations until loaded.
    Sagi2() = default;
    // The template the level content builds.
    explicit Sagi2(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Sagi2(const Sagi2& source);

    Sagi2* Clone() const override;
    // Takes its heading from the half of the screen it was placed in.
    void OnStart() override;

    static constexpr float kRightFacing = 90.0f;
    static constexpr float kLeftFacing = 270.0f;

    uint8_t MovingRight = 1;

protected:
    void Move() override;
};
