/*
 * Produces aimed shots with speed 4 and damage 10; the copy has no direction until its shooter
 * sets one, and starting requires a ship.
 */
#include "Velmora_BulletBlueSmall.h"

CORE_DEFINE_CLASS(BulletBlueSmall, "BulletBlueSmall", "Velmora_BulletBlueSmall")

BulletBlueSmall::BulletBlueSmall(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

BulletBlueSmall::BulletBlueSmall(const BulletBlueSmall& source) : Bullet(source, BulletKindIndex::BlueSmall) {}

BulletBlueSmall* BulletBlueSmall::Clone() const {
    return new ("Velmora_BulletBlueSmall", __LINE__) BulletBlueSmall(*this);
}

void BulletBlueSmall::OnStart() { StartAimedAtShip(); }
