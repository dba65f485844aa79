/*
 * Copies a template into a downward shot with speed 5 and damage 20, whose kind name is what makes
 * Bullet::Destroy leave a burst.
 */
#include "Velmora_BulletYellowBig.h"

CORE_DEFINE_CLASS(BulletYellowBig, "BulletYellowBig", "Velmora_BulletYellowBig")

BulletYellowBig::BulletYellowBig(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

BulletYellowBig::BulletYellowBig(const BulletYellowBig& source) : Bullet(source, BulletKindIndex::YellowBig) {}

BulletYellowBig* BulletYellowBig::Clone() const {
    return new ("Velmora_BulletYellowBig", __LINE__) BulletYellowBig(*this);
}
