/*
 * Copies a template into a shot that travels straight down at speed 5 with damage 20, using
 * Bullet's flight and shield test unchanged.
 */
#include "Velmora_BulletBlueBig.h"

CORE_DEFINE_CLASS(BulletBlueBig, "BulletBlueBig", "Velmora_BulletBlueBig")

BulletBlueBig::BulletBlueBig(const std::vector<Quarrow::SpriteAnimation*>& animations) : Bullet(animations) {}

BulletBlueBig::BulletBlueBig(const BulletBlueBig& source) : Bullet(source, BulletKindIndex::BlueBig) {}

BulletBlueBig* BulletBlueBig::Clone() const {
    return new ("Velmora_BulletBlueBig", __LINE__) BulletBlueBig(*this);
}
