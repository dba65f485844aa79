#pragma once
// A shot of the ship, flying straight up. An enemy that takes its damage
// marks it spent; a spent shot leaves a hit effect where it was, one that
// reaches the top of the screen leaves nothing.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class PlayerBullet : public BSprite {
    CORE_DECLARE_CLASS(PlayerBullet)
public:
    // The registry's factory: no animations until loaded.
    PlayerBullet();
    // The template the level content builds.
    explicit PlayerBullet(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    PlayerBullet(const PlayerBullet& source);

    PlayerBullet* Clone() const override;
    // Leaves the hit effect below the top limit; once.
    void Destroy() override;
    void GameUpdate() override;

    // Upward step per frame.
    float Speed = 20.0f;
    // Half the screen height: the shot is removed at or above it.
    float TopLimit;
    // Set by the enemy that took the shot's damage.
    uint8_t Spent = 0;
    int Damage = 5;
};
