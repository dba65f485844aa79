/*
 * Heals the ship while the glow is being copied, then keeps the glow on the ship until its counter
 * runs out.
 */
#include "Velmora_Heal.h"

#include "Quarrow_Sound.h"
#include "Velmora_GuardShip.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(Heal, "Heal", "Velmora_Heal")

Heal::Heal(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

// The healing belongs to the copying itself, so every clone heals, even one that is never added to
// a layer.
Heal::Heal(const Heal& source) : BSprite(source) {
    if (Quarrow::Sound* sound = FindGameObjectInLevel<Quarrow::Sound>("sound_heal"))
        sound->Play(true);
    Play(true);
    SetName(ID_Heal);
    // Without a ship the glow heals nothing.
    if (Player* ship = GuardedShip())
        ship->Heal(kHealing);
    SetLoop(true);
    SetOpacity(kOpacity);
}

Heal* Heal::Clone() const { return new ("Velmora_Heal", __LINE__) Heal(*this); }

void Heal::GameUpdate() {
    if (const Player* ship = GuardedShip())
        SetPositionXY(ship->GetPositionX(), ship->GetPositionY());
    // Counted with or without a ship, so a glow left without one stays in place and still ends in
    // its 120th update.
    if (++Counter >= kLifeUpdates)
        Destroy();
}
