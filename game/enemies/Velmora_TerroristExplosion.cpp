#include "Velmora_TerroristExplosion.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(TerroristExplosion, "TerroristExplosion", "Velmora_TerroristExplosion")

TerroristExplosion::TerroristExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : BSprite(animations) {}

TerroristExplosion::TerroristExplosion(const TerroristExplosion& source)
    : BSprite(source) { SetName(ID_TerroristExplode); }

TerroristExplosion* TerroristExplosion::Clone() const {
    return new ("Velmora_TerroristExplosion", __LINE__) TerroristExplosion(*this);
}
