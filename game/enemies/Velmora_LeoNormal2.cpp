#include "Velmora_LeoNormal2.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(LeoNormal2, "LeoNormal2", "Velmora_LeoNormal2")

LeoNormal2::LeoNormal2(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

LeoNormal2::LeoNormal2(const LeoNormal2& source) : Enemy(source) { SetName(ID_LeoNormal2); }

LeoNormal2* LeoNormal2::Clone() const { return new ("Velmora_LeoNormal2", __LINE__) LeoNormal2(*this); }
