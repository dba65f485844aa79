#include "Velmora_BulletYellowSmall.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BulletYellowSmall, "BulletYellowSmall", "Velmora_BulletYellowSmall")

BulletYellowSmall::BulletYellowSmall(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

BulletYellowSmall::BulletYellowSmall(const BulletYellowSmall& source)
    : Bullet(source) { SetName(ID_BulletYellowSmall); }

BulletYellowSmall* BulletYellowSmall::Clone() const {
    return new ("Velmora_BulletYellowSmall", __LINE__) BulletYellowSmall(*this);
}
