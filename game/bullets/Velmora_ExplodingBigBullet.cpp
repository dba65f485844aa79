/*
 * Flies a bullet frame by frame and, once it is destroyed, replaces it with the ring of small
 * bullets that kBurst describes; Clone makes the live copies.
 */
#include "Velmora_ExplodingBigBullet.h"

CORE_DEFINE_CLASS(ExplodingBigBullet, "ExplodingBigBullet", "Velmora_ExplodingBigBullet")

ExplodingBigBullet::ExplodingBigBullet(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

ExplodingBigBullet::ExplodingBigBullet(const ExplodingBigBullet& source) : Bullet(source, BulletKindIndex::ExplodingBigBullet) {}

ExplodingBigBullet* ExplodingBigBullet::Clone() const {
    return new ("Velmora_ExplodingBigBullet", __LINE__) ExplodingBigBullet(*this);
}

// 51 degrees apart, so the last flies 3 degrees short of the first.
const Bullet::BurstPattern ExplodingBigBullet::kBurst = {"GemeniBulletYellowSmallInstance", 8, 270.0f, 51.0f, 8.0f, 20};

void ExplodingBigBullet::Destroy() {
    // Keeps a second destroy of the same bullet from adding another ring.
    if (AlreadyDestroyed())
        return;
    Bullet::Destroy();
    Burst(kBurst);
}

void ExplodingBigBullet::GameUpdate() { FlyToInnerMargin(); }
