#pragma once
// The blast a Terrorist leaves: grows to about twice its size over one
// playing of its animation, hurts the ship within its reach (the ship looks
// for it) and cracks a shield it meets once.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class TerroristExplosion : public BSprite {
    CORE_DECLARE_CLASS(TerroristExplosion)
public:
    // The registry's factory: no animations until loaded.
    TerroristExplosion() = default;
    // The template the level content builds.
    explicit TerroristExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier: plays its sound and starts.
    TerroristExplosion(const TerroristExplosion& source);

    TerroristExplosion* Clone() const override;
    void GameUpdate() override;

    // Reach of a shield counted by distance.
    static constexpr float kShieldReach = 56.0f;

    // Hit points the ship loses within the blast's reach.
    double Damage = 40.0;
    // Scale added per frame.
    double GrowthStep = 0.0;
    // Set once the blast has counted on a shield.
    uint8_t Spent = 0;

private:
    void CountShieldHits();
};
