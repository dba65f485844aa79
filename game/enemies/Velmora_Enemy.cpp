#include "Velmora_Enemy.h"

CORE_DEFINE_CLASS(Enemy, "Enemy", "Velmora_Enemy")

float Enemy::SharedSpeed = Enemy::kDefaultSharedSpeed;

Enemy::Enemy(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

// A live copy takes the fixed defaults, none of the source's values: each
// kind's copy sets its own.
Enemy::Enemy(const Enemy& source) : BSprite(source) { SharedSpeed = kDefaultSharedSpeed; }

Enemy* Enemy::Clone() const { return new ("Velmora_Enemy", __LINE__) Enemy(*this); }

void Enemy::SetHP(double value) {
    HP = value < 1.0 ? -1.0 : value;
    MaxHP = HP;
}

void Enemy::SetDropChance(int percent) { DropChance = percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

void Enemy::SetContactDamage(double damage) { ContactDamage = damage; }

void Enemy::TakeDamage(double) {}

void Enemy::Destroy() {
    if (IsGone())
        return;
    BSprite::Destroy();
}

void Enemy::Update(float dt) { BSprite::Update(dt); }

void Enemy::GameUpdate() {}

void Enemy::AnswerContacts(bool& ended) { ended = false; }

void Enemy::AnswerEffects() {}

void Enemy::PullTowardsBlackHoles() {}
