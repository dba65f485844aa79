#include "Velmora_Enemy.h"

CORE_DEFINE_CLASS(Enemy, "Enemy", "Velmora_Enemy")

Enemy::Enemy(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

// A live copy takes the fixed defaults, none of the source's values: each
// kind's copy sets its own.
Enemy::Enemy(const Enemy& source) : BSprite(source) {}

Enemy* Enemy::Clone() const { return new ("Velmora_Enemy", __LINE__) Enemy(*this); }
