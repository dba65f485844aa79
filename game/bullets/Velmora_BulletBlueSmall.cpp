#include "Velmora_BulletBlueSmall.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BulletBlueSmall, "BulletBlueSmall", "Velmora_BulletBlueSmall")

BulletBlueSmall::BulletBlueSmall(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

BulletBlueSmall::BulletBlueSmall(const BulletBlueSmall& source)
    : Bullet(source) { SetName(ID_BulletBlueSmall); }

BulletBlueSmall* BulletBlueSmall::Clone() const {
    return new ("Velmora_BulletBlueSmall", __LINE__) BulletBlueSmall(*this);
}
