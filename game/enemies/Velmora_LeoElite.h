#pragma once
// The elite Leo: fades in at a random place in the upper half of the
// screen, fires one growing big bullet at the ship once fully shown and
// jumps away again. It never leaves by itself.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class LeoElite : public Enemy {
    CORE_DECLARE_CLASS(LeoElite)
public:
    // The registry's factory: no animations until loaded.
    LeoElite() = default;
    // The template the level content builds.
    explicit LeoElite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier: jumped once and shown, so that
    // it fires from its spawn point on its first frame.
    LeoElite(const LeoElite& source);

    LeoElite* Clone() const override;
    void GameUpdate() override;

    static constexpr float kFadeStep = 0.01f;

    uint8_t Shown = 0;

private:
    void Fire();
    void Teleport();
};
