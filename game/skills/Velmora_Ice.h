#pragma once
// An ice block of "Cosmic Freeze", sitting on one frozen enemy. Its copies
// keep the template's name: nothing is ever named ID_Ice.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Ice : public BSprite {
    CORE_DECLARE_CLASS(Ice)
public:
    // The registry's factory: no animations until loaded.
    Ice() = default;
    // The template the level content builds.
    explicit Ice(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    Ice(const Ice& source);

    Ice* Clone() const override;
};
