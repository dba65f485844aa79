#include "Velmora_Water.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Water, "Water", "Velmora_Water")

Water::Water(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Water::Water(const Water& source) : BSprite(source), Direction(source.Direction) { SetName(ID_Water); }

Water* Water::Clone() const { return new ("Velmora_Water", __LINE__) Water(*this); }
