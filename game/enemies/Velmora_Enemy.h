#pragma once
// The base of every enemy kind and boss: health, contact damage, score and card drops.
// A plain Enemy is also the second body of the third boss.
//
// Every enemy answers the same way to what touches it (the ship's shots and
// Star Blaster's flames, a Solar Bomb, the ship itself) and to the skill
// effects around it (explosions, meteors, black holes, tornados, the shield,
// eruptions); each kind adds its movement and firing after that response.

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
    // A live copy, keeping the name of its source but none of its values.
    Enemy(const Enemy& source);

    Enemy* Clone() const override;

    // A value below 1 makes the enemy one that cannot be damaged (-1).
    void SetHP(double value);
    // Clamped to 0..100.
    void SetDropChance(int percent);
    void SetContactDamage(double damage);

    // Lowers HP; a boss still on its entry move cannot die yet.
    void TakeDamage(double amount);
    // Scores, may drop a card pack or leave a Terrorist's blast; once.
    void Destroy() override;
    // A frozen enemy only answers its partners and the skill effects,
    // paused or not; otherwise the gate runs the kind's behaviour.
    void Update(float dt) override;
    // The shared response to contacts and skill effects; every kind calls
    // it first.
    void GameUpdate() override;

    // Whether a destroy was already asked for, in this frame or before.
    bool IsGone() const { return IsDestroyRequested() || IsDestroyed(); }

    // Chance in percent of a card pack when destroyed.
    int DropChance = 0;
    // -1: cannot be damaged.
    double HP = -1.0;
    double ContactDamage = 1.0;
    // The last step a black hole's pull gave the enemy.
    Math::Vector2D PullVelocity;
    // Set while a black hole pulls this frame; the kinds then skip their movement.
    uint8_t Pulled = 0;
    // A black hole's pull does not move the bosses.
    uint8_t Anchored = 0;
    // The health given to SetHP (-1 when the enemy cannot be damaged).
    double MaxHP = -1.0;
    // Set while an ice block holds the enemy.
    uint8_t Frozen = 0;
    // Every hit is ignored while set.
    uint8_t Invulnerable = 0;
    int Points = 0;

    // The black hole's pull step for every enemy: each new copy sets it to
    // 12, the second boss's copy to its own step.
    static float SharedSpeed;
    static constexpr float kDefaultSharedSpeed = 12.0f;

private:
    void AnswerContacts(bool& ended);
    void AnswerEffects();
    void PullTowardsBlackHoles();
};
