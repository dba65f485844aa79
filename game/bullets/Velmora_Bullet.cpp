#include "Velmora_Bullet.h"

CORE_DEFINE_CLASS(Bullet, "Bullet", "Velmora_Bullet")

Bullet::Bullet(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Bullet::Bullet(const Bullet& source) : BSprite(source), AimVector(source.AimVector) {}

Bullet* Bullet::Clone() const { return new ("Velmora_Bullet", __LINE__) Bullet(*this); }
