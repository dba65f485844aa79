#include "Velmora_BulletArrow.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BulletArrow, "BulletArrow", "Velmora_BulletArrow")

BulletArrow::BulletArrow(const std::vector<Quarrow::SpriteAnimation*>& animations) : Bullet(animations) {}

BulletArrow::BulletArrow(const BulletArrow& source) : Bullet(source) { SetName(ID_BulletYellowArrow); }

BulletArrow* BulletArrow::Clone() const { return new ("Velmora_BulletArrow", __LINE__) BulletArrow(*this); }
