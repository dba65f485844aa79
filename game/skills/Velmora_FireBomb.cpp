/*
 * Moves the bomb upward with falling speed, then swaps it for an explosion at the same place.
 */
#include "Velmora_FireBomb.h"

#include "Velmora_AttackObject.h"
#include "Velmora_FBExplosion.h"

CORE_DEFINE_CLASS(FireBomb, "FireBomb", "Velmora_FireBomb")

FireBomb::FireBomb(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

FireBomb::FireBomb(const FireBomb& source)
    : BSprite(source), Speed(AttackObjectTable(AttackKind::FireBomb).speed) {
    OwnSound = StartAttackObject(*this, AttackKind::FireBomb);
}

FireBomb* FireBomb::Clone() const { return new ("Velmora_FireBomb", __LINE__) FireBomb(*this); }

void FireBomb::Destroy() {
    BSprite::Destroy();
    if (OwnSound)
        OwnSound->Stop();
}

void FireBomb::GameUpdate() {
    SetPositionY(GetPositionY() + Speed);
    // The move comes before this test, so the bomb also rises in the update that explodes it.
    // Starting at 12 and losing 0.2 each time, it climbs about 364 units in a little under sixty
    // updates.
    if (Speed >= 1.0f) {
        Speed -= kDeceleration;
        return;
    }
    Explode();
}

FBExplosion* FireBomb::CreateExplosion() const {
    if (IsDestroyRequested() || IsDestroyed())
        return nullptr;
    const Quarrow::Layer* layer = CurrentObjectLayer();
    const auto* original = layer ? layer->FindGameObject<FBExplosion>("FBExplodeInstance") : nullptr;
    return original ? original->Clone() : nullptr;
}

void FireBomb::Explode() {
    // The explosion has to be made before Destroy, since CreateExplosion answers null once the
    // bomb's end is requested.
    if (FBExplosion* explosion = CreateExplosion())
        AddToObjectLayer(*explosion, GetPositionX(), GetPositionY());
    Destroy();
}
