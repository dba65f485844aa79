#pragma once
// A card dropped by an enemy, bouncing until the ship takes it.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class CardPack : public BSprite {
    CORE_DECLARE_CLASS(CardPack)
public:
    // The registry's factory: no animations until loaded.
    CardPack() = default;
    // The template the level content builds.
    explicit CardPack(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    CardPack(const CardPack& source);

    CardPack* Clone() const override;
};
