#pragma once
// A PiscesElite's death animation: when it has played, two Pisces2 leave
// its place in mirrored circles. Its copies keep the template's name.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class PiscesEliteDeath : public BSprite {
    CORE_DECLARE_CLASS(PiscesEliteDeath)
public:
    // The registry's factory: no animations until loaded.
    PiscesEliteDeath() = default;
    // The template the level content builds.
    explicit PiscesEliteDeath(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    PiscesEliteDeath(const PiscesEliteDeath& source);

    PiscesEliteDeath* Clone() const override;
    // A copy starts its animation once it is in the layer.
    void OnStart() override;
    // Under the gate: ends the sprite once its animation has played, never
    // while paused.
    void GameUpdate() override;
    // Ends the sprite once, leaving its two offspring where it stood.
    void Destroy() override;
};
