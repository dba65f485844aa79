#pragma once
// A tornado of "Galatic Twister": it flies along the direction the skill
// gave it, faster every update, fading in, and ends once it is above the top
// of the screen. One flying sideways leaves the screen long before that.

#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Tornado : public BSprite {
    CORE_DECLARE_CLASS(Tornado)
public:
    // The registry's factory: no animations until loaded.
    Tornado() = default;
    // The template the level content builds.
    explicit Tornado(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier, standing still until given a
    // direction; starts its sound.
    Tornado(const Tornado& source);

    Tornado* Clone() const override;
    void GameUpdate() override;

    // Hit points an enemy within its reach loses each frame.
    int Damage = 20;
    // Units along its direction in its next update.
    float Speed = 3.0f;
    // Direction of travel, set when the skill starts the tornado.
    Math::Vector2D Direction;

    static constexpr float kAcceleration = 0.1f;
    static constexpr float kFadeInStep = 0.03f;
    // Above this y it has left the screen for good.
    static constexpr float kTopLimit = 400.0f;
};
