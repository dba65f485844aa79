/*
 * Copies a template into a fast shot, speed 10 and damage 10, which stays in place until its
 * shooter sets a direction.
 */
#include "Velmora_BulletRedSmall.h"

CORE_DEFINE_CLASS(BulletRedSmall, "BulletRedSmall", "Velmora_BulletRedSmall")

BulletRedSmall::BulletRedSmall(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

BulletRedSmall::BulletRedSmall(const BulletRedSmall& source) : Bullet(source, BulletKindIndex::RedSmall) {}

BulletRedSmall* BulletRedSmall::Clone() const {
    return new ("Velmora_BulletRedSmall", __LINE__) BulletRedSmall(*this);
}
