#include "Velmora_Bullet.h"

CORE_DEFINE_CLASS(Bullet, "Bullet", "Velmora_Bullet")

Bullet::Bullet(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Bullet::Bullet(const Bullet& source) : BSprite(source) {}

Bullet* Bullet::Clone() const { return new ("Velmora_Bullet", __LINE__) Bullet(*this); }

void Bullet::Destroy() {
    if (AlreadyDestroyed())
        return;
    BSprite::Destroy();
}

void Bullet::GameUpdate() {}

void Bullet::UpdateAppearEffect() {}

Math::Vector2D Bullet::NextPosition() const { return Math::Vector2D(); }

bool Bullet::InsideBulletRect(float, float, float) { return true; }

void Bullet::ScanShields(int) {}
