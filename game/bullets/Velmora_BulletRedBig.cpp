/*
 * Copies a template into a shot heading straight down at speed 5 with damage 20; Bullet does the
 * flying and the shield test.
 */
#include "Velmora_BulletRedBig.h"

CORE_DEFINE_CLASS(BulletRedBig, "BulletRedBig", "Velmora_BulletRedBig")

BulletRedBig::BulletRedBig(const std::vector<Quarrow::SpriteAnimation*>& animations) : Bullet(animations) {}

BulletRedBig::BulletRedBig(const BulletRedBig& source) : Bullet(source, BulletKindIndex::RedBig) {}

BulletRedBig* BulletRedBig::Clone() const {
    return new ("Velmora_BulletRedBig", __LINE__) BulletRedBig(*this);
}
