#pragma once
// A Pisces2's death animation: when it has played, two Pisces1 leave its
// place, one climbing and one diving. Its copies keep the template's name.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Pisces2Death : public BSprite {
    CORE_DECLARE_CLASS(Pisces2Death)
public:
    // The registry's factory: no animations until loaded.
    Pisces2Death() = default;
    // The template the level content builds.
    explicit Pisces2Death(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    Pisces2Death(const Pisces2Death& source);

    Pisces2Death* Clone() const override;
    // A copy starts its animation once it is in the layer.
    void OnStart() override;
    // Under the gate: ends the sprite once its animation has played, never
    // while paused.
    void GameUpdate() override;
    // Ends the sprite once, leaving its two offspring where it stood.
    void Destroy() override;
};
