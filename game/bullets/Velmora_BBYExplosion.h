#pragma once
// The burst a big yellow shot leaves where it hits.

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
    // A live copy, named by its identifier.
    BBYExplosion(const BBYExplosion& source);

    BBYExplosion* Clone() const override;
};
