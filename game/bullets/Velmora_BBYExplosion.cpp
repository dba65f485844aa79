#include "Velmora_BBYExplosion.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BBYExplosion, "BBYExplosion", "Velmora_BBYExplosion")

BBYExplosion::BBYExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

BBYExplosion::BBYExplosion(const BBYExplosion& source) : BSprite(source) { SetName(ID_BBYExplosion); }

BBYExplosion* BBYExplosion::Clone() const {
    return new ("Velmora_BBYExplosion", __LINE__) BBYExplosion(*this);
}
