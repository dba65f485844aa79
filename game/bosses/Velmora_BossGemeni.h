#pragma once
// The third stage's boss, with its second body.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class BossGemeni : public Enemy {
    CORE_DECLARE_CLASS(BossGemeni)
public:
    // The registry's factory: no animations until loaded.
    BossGemeni() = default;
    // The template the level content builds.
    explicit BossGemeni(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BossGemeni(const BossGemeni& source);

    BossGemeni* Clone() const override;

    // Set once the boss has finished moving in; the stage shows the boss bar
    // from then on.
    uint8_t EntryFinished = 0;
};
