#include "Velmora_FireBomb.h"

#include "Velmora_FBExplosion.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(FireBomb, "FireBomb", "Velmora_FireBomb")

FireBomb::FireBomb(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

FireBomb::FireBomb(const FireBomb& source) : BSprite(source) { SetName(ID_FireBomb); }

FireBomb* FireBomb::Clone() const { return new ("Velmora_FireBomb", __LINE__) FireBomb(*this); }

FBExplosion* FireBomb::CreateExplosion() const {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Quarrow::Layer* layer = level ? level->GetLayer(1) : nullptr;
    const auto* original = layer ? layer->FindGameObject<FBExplosion>("FBExplodeInstance") : nullptr;
    return original ? original->Clone() : nullptr;
}
