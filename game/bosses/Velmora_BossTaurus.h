#pragma once
// The second stage's boss.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class BossTaurus : public Enemy {
    CORE_DECLARE_CLASS(BossTaurus)
public:
    // The registry's factory: no animations until loaded.
    BossTaurus() = default;
    // The template the level content builds.
    explicit BossTaurus(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BossTaurus(const BossTaurus& source);

    BossTaurus* Clone() const override;

    // Set once the boss has finished moving in; the stage shows the boss bar
    // from then on.
    uint8_t EntryFinished = 0;
};
