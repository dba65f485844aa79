#pragma once
// The burst a big yellow shot leaves where it hits: one run of its
// animation, fading and shrinking as it plays.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class BBYExplosion : public BSprite {
    CORE_DECLARE_CLASS(BBYExplosion)
public:
    // The registry's factory: no animations until loaded.
    BBYExplosion() = default;
    // The template the level content builds.
    explicit BBYExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier, its animation started.
    BBYExplosion(const BBYExplosion& source);

    BBYExplosion* Clone() const override;
    void GameUpdate() override;

private:
    static constexpr float kFadeStep = 0.1f;
    static constexpr float kShrinkStep = 0.02f;
};
