#include "Velmora_BulletBossArrow.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BulletBossArrow, "BulletBossArrow", "Velmora_BulletBossArrow")

BulletBossArrow::BulletBossArrow(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

BulletBossArrow::BulletBossArrow(const BulletBossArrow& source)
    : Bullet(source) { SetName(ID_BulletBossArrow); }

BulletBossArrow* BulletBossArrow::Clone() const {
    return new ("Velmora_BulletBossArrow", __LINE__) BulletBossArrow(*this);
}
