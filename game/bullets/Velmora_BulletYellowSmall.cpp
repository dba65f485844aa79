/*
 * Copies a template into a shot with speed 4 and damage 10, aimed by its shooter; it adds no check
 * for a ship on starting.
 */
#include "Velmora_BulletYellowSmall.h"

CORE_DEFINE_CLASS(BulletYellowSmall, "BulletYellowSmall", "Velmora_BulletYellowSmall")

BulletYellowSmall::BulletYellowSmall(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

BulletYellowSmall::BulletYellowSmall(const BulletYellowSmall& source) : Bullet(source, BulletKindIndex::YellowSmall) {}

BulletYellowSmall* BulletYellowSmall::Clone() const {
    return new ("Velmora_BulletYellowSmall", __LINE__) BulletYellowSmall(*this);
}
