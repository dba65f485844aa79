#pragma once
// The indicator of the first held card, circling the ship. The level builds it
// as the live indicator itself; a copy keeps its name.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class ComboCircle1 : public BSprite {
    CORE_DECLARE_CLASS(ComboCircle1)
public:
    // The registry's factory: no animations until loaded.
    ComboCircle1() = default;
    // The template the level content builds.
    explicit ComboCircle1(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    ComboCircle1(const ComboCircle1& source);

    ComboCircle1* Clone() const override;
};
