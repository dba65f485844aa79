#include "Velmora_ExplodingBigBullet.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(ExplodingBigBullet, "ExplodingBigBullet", "Velmora_ExplodingBigBullet")

ExplodingBigBullet::ExplodingBigBullet(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

ExplodingBigBullet::ExplodingBigBullet(const ExplodingBigBullet& source)
    : Bullet(source) { SetName(ID_ExplodingBigBullet); }

ExplodingBigBullet* ExplodingBigBullet::Clone() const {
    return new ("Velmora_ExplodingBigBullet", __LINE__) ExplodingBigBullet(*this);
}
