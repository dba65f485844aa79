#include "Velmora_Meteor.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Meteor, "Meteor", "Velmora_Meteor")

Meteor::Meteor(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Meteor::Meteor(const Meteor& source) : BSprite(source) { SetName(ID_Meteor); }

Meteor* Meteor::Clone() const { return new ("Velmora_Meteor", __LINE__) Meteor(*this); }
