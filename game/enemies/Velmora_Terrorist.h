#pragma once
// A kind that dives at the ship: falls while steering towards the ship's x,
// never fires, blows up on contact with the ship and is destroyed once it has
// left through the bottom of the screen.

#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Terrorist : public Enemy {
    CORE_DECLARE_CLASS(Terrorist)
public:
    // The registry's factory: no animations until loaded.
    Terrorist() = default;
    // The template the level content builds.
    explicit Terrorist(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Terrorist(const Terrorist& source);

    Terrorist* Clone() const override;
    // Sets the speed, the bottom limit and the first heading.
    void OnStart() override;
    void GameUpdate() override;

    static constexpr float kStartSpeed = 4.5f;
    // Within this of the ship's x the Terrorist falls straight.
    static constexpr float kAlignedReach = 15.0f;

    // Below the screen by half the sprite's height: at or under it the
    // Terrorist has left the screen entirely.
    int BottomLimit = 0;
    float Speed = 0.0f;
    Math::Vector2D Direction;
};
