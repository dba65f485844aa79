#pragma once
// The player's ship: follows the mouse, holds the cards and the hit points.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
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
};
