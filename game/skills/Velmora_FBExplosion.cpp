#include "Velmora_FBExplosion.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(FBExplosion, "FBExplosion", "Velmora_FBExplosion")

FBExplosion::FBExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

FBExplosion::FBExplosion(const FBExplosion& source) : BSprite(source) { SetName(ID_FBExplosion); }

FBExplosion* FBExplosion::Clone() const { return new ("Velmora_FBExplosion", __LINE__) FBExplosion(*this); }
