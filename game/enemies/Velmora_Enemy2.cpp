/*
 * Steps the enemy down each frame and then calls the inherited fire routine with its own shot
 * speed; being pulled stops the fall but not the fire call.
 */
#include "Velmora_Enemy2.h"

CORE_DEFINE_CLASS(Enemy2, "Enemy2", "Velmora_Enemy2")

Enemy2::Enemy2(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy1(animations) {}

Enemy2::Enemy2(const Enemy2& source) : Enemy1(source, Kind::Enemy2) {}

Enemy2* Enemy2::Clone() const { return new ("Velmora_Enemy2", __LINE__) Enemy2(*this); }

void Enemy2::GameUpdate() {
    Enemy::GameUpdate();
    Move();
    Fire(kShotSpeed);
}

void Enemy2::Move() {
    if (Pulled == 0)
        SetPositionY(GetPositionY() + kFallStep * VerticalFactor);
}
