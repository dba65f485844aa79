#include "Velmora_BlackHole.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BlackHole, "BlackHole", "Velmora_BlackHole")

BlackHole::BlackHole(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

BlackHole::BlackHole(const BlackHole& source) : BSprite(source) { SetName(ID_Blackhole); }

BlackHole* BlackHole::Clone() const { return new ("Velmora_BlackHole", __LINE__) BlackHole(*this); }
