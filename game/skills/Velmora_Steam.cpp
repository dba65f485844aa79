#include "Velmora_Steam.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Steam, "Steam", "Velmora_Steam")

Steam::Steam(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Steam::Steam(const Steam& source) : BSprite(source) { SetName(ID_STEAM); }

Steam* Steam::Clone() const { return new ("Velmora_Steam", __LINE__) Steam(*this); }
