#pragma once
// The first stage's boss.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class BossAeries : public Enemy {
    CORE_DECLARE_CLASS(BossAeries)
public:
    // The registry's factory: no animations until loaded.
    BossAeries() = default;
    // The template the level content builds.
    explicit BossAeries(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BossAeries(const BossAeries& source);

    BossAeries* Clone() const override;

    // Set once the boss has finished moving in; the stage shows the boss bar
    // from then on.
    uint8_t EntryFinished = 0;
};
