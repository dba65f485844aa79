#pragma once
// The healing glow of "Luna Healing". Making it heals the ship at once; the
// glow then follows the ship for 120 updates.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Heal : public BSprite {
    CORE_DECLARE_CLASS(Heal)
public:
    static constexpr int kHealing = 30;
    static constexpr int kLifeUpdates = 120;
    static constexpr float kOpacity = 0.5f;

    // The registry's factory: no animations until loaded.
    Heal() = default;
    // The template the level content builds.
    explicit Heal(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier: sounds, heals the ship and loops.
    Heal(const Heal& source);

    Heal* Clone() const override;
    void GameUpdate() override;

    int Counter = 0;
};
