#pragma once
// An extra shot of "Star Blaster": it flies straight up and ends at the top
// of the screen or after it has hit an enemy (the enemy marks it spent and
// takes its damage); either way it ends with the shot sound.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Flame : public BSprite {
    CORE_DECLARE_CLASS(Flame)
public:
    // The registry's factory: no animations until loaded.
    Flame() = default;
    // The template the level content builds.
    explicit Flame(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Flame(const Flame& source);

    Flame* Clone() const override;
    // Ends with the shot sound, once.
    void Destroy() override;
    void GameUpdate() override;

    // Units it rises each update.
    float Speed = 10.0f;
    // Half the game's screen height: the top of the screen.
    float TopLimit = 384.0f;
    // Hit points the enemy it touches loses.
    int Damage = 1;
    // Set by the enemy it hit.
    uint8_t Spent = 0;
};
