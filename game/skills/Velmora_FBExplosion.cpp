/*
 * Plays the explosion once and removes it; the copy constructor takes its damage from the shared
 * table and starts its sound and animation.
 */
#include "Velmora_FBExplosion.h"

#include "Velmora_AttackObject.h"

CORE_DEFINE_CLASS(FBExplosion, "FBExplosion", "Velmora_FBExplosion")

FBExplosion::FBExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

FBExplosion::FBExplosion(const FBExplosion& source)
    : BSprite(source), Damage(AttackObjectTable(AttackKind::FBExplosion).damage) {
    StartAttackObject(*this, AttackKind::FBExplosion);
}

FBExplosion* FBExplosion::Clone() const { return new ("Velmora_FBExplosion", __LINE__) FBExplosion(*this); }

void FBExplosion::GameUpdate() {
    // The explosion goes in the first update that finds the last frame showing, without waiting
    // for that frame to run out.
    if (ShowsLastFrame(*this))
        Destroy();
}
