#pragma once
// The player's ship: follows the mouse, holds the cards and the hit points.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Quarrow_Sound.h"
#include "Velmora_BSprite.h"

class Player : public BSprite {
    CORE_DECLARE_CLASS(Player)
public:
    // The registry's factory: no animations until loaded.
    Player() = default;
    // The template the level content builds.
    explicit Player(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Player(const Player& source);

    Player* Clone() const override;

    // Hit points lost, kept within 0..MaxHP.
    void TakeDamage(double amount);
    // Hit points won, kept within 0..MaxHP.
    void Heal(int amount);
    // The muzzle, where shots and skill effects start.
    float GetGunX() const;
    float GetGunY() const;
    // Both card slots empty and no skill ready.
    void ClearCards();

    static constexpr int BlinkPeriod = 2;
    static constexpr int BlinkTimes = 20;

    int FireCounter = 3;
    int FireInterval = 3;
    // The skill the two held cards make; -1 for none.
    int Skill = -1;
    // The held cards' kinds, 0..3; -1 for an empty slot.
    int Card1 = -1;
    int Card2 = -1;
    int BlinkTimer = 2;
    // Blinks still to run; no damage is taken while any are left.
    int BlinkCount = 0;
    double HP = 100.0;
    double MaxHP = 100.0;
    // Set while a shield protects the ship.
    uint8_t ShieldOn = 0;
    float OverlayStep = 0.05f;
    uint8_t OverlayDone = 1;
    Quarrow::Sound* HeartbeatSound = nullptr;
};
