#pragma once
// The base of every enemy kind and boss: health, contact damage, score and card drops.
// A plain Enemy is also the second body of the third boss.

#include <cstdint>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Enemy : public BSprite {
    CORE_DECLARE_CLASS(Enemy)
public:
    // The registry's factory: no animations until loaded.
    Enemy() = default;
    // The template the level content builds.
    explicit Enemy(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    Enemy(const Enemy& source);

    Enemy* Clone() const override;

    // Chance in percent of a card pack when destroyed.
    int DropChance = 0;
    // -1: cannot be damaged.
    double HP = -1.0;
    double ContactDamage = 1.0;
    // The last step a black hole's pull gave the enemy.
    Math::Vector2D PullVelocity;
    // Set while an ice block holds the enemy.
    uint8_t Frozen = 0;
    double MaxHP = -1.0;
    int Points = 0;
};
