/*
 * Flies like a plain bullet, but turns any first destroy, by shield or by margin, into a ring of
 * arrows.
 */
#include "Velmora_ExplodingArrow.h"

CORE_DEFINE_CLASS(ExplodingArrow, "ExplodingArrow", "Velmora_ExplodingArrow")

ExplodingArrow::ExplodingArrow(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

ExplodingArrow::ExplodingArrow(const ExplodingArrow& source) : Bullet(source, BulletKindIndex::ExplodingArrow) {}

ExplodingArrow* ExplodingArrow::Clone() const {
    return new ("Velmora_ExplodingArrow", __LINE__) ExplodingArrow(*this);
}

// The first and the last both fly straight down.
const Bullet::BurstPattern ExplodingArrow::kBurst = {"GemeniBulletArrowYellowInstance", 13, 270.0f, 30.0f, 10.0f, 20};

void ExplodingArrow::Destroy() {
    // This must precede Bullet::Destroy and guard Burst too, because the base's own early return
    // would not stop a second ring.
    if (AlreadyDestroyed())
        return;
    Bullet::Destroy();
    Burst(kBurst);
}

void ExplodingArrow::GameUpdate() { FlyToInnerMargin(); }
