#pragma once
// A meteor of "Meteor Blast".

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Meteor : public BSprite {
    CORE_DECLARE_CLASS(Meteor)
public:
    // The registry's factory: no animations until loaded.
    Meteor() = default;
    // The template the level content builds.
    explicit Meteor(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Meteor(const Meteor& source);

    Meteor* Clone() const override;

    // Hit points an enemy loses each frame of the impact.
    int Damage = 30;
};
