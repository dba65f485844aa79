#include "Velmora_Enemy.h"

CORE_DEFINE_CLASS(Enemy, "Enemy", "Velmora_Enemy")

Enemy::Enemy(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Enemy::Enemy(const Enemy& source)
    : BSprite(source),
      PullVelocity(source.PullVelocity),
      Frozen(source.Frozen) {}

Enemy* Enemy::Clone() const { return new ("Velmora_Enemy", __LINE__) Enemy(*this); }
