#include "Velmora_LeoNormal.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(LeoNormal, "LeoNormal", "Velmora_LeoNormal")

LeoNormal::LeoNormal(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

LeoNormal::LeoNormal(const LeoNormal& source) : Enemy(source) { SetName(ID_LeoNormal); }

LeoNormal* LeoNormal::Clone() const { return new ("Velmora_LeoNormal", __LINE__) LeoNormal(*this); }
