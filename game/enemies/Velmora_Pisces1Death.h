#pragma once
// A Pisces1's death animation. Its copies keep the template's name.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Pisces1Death : public BSprite {
    CORE_DECLARE_CLASS(Pisces1Death)
public:
    // The registry's factory: no animations until loaded.
    Pisces1Death() = default;
    // The template the level content builds.
    explicit Pisces1Death(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    Pisces1Death(const Pisces1Death& source);

    Pisces1Death* Clone() const override;
    // A copy starts its animation once it is in the layer.
    void OnStart() override;
    // Under the gate: ends the sprite once its animation has played, never
    // while paused.
    void GameUpdate() override;
};
