#include "Velmora_PlayerDeath.h"

#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "Velmora_Identifiers.h"
#include "Velmora_ShipSprites.h"
#include "Velmora_TextScore.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(PlayerDeath, "PlayerDeath", "Velmora_PlayerDeath")

PlayerDeath::PlayerDeath(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

PlayerDeath::PlayerDeath(const PlayerDeath& source) : BSprite(source) {
    if (Quarrow::Sound* sound = FindGameObjectInLevel<Quarrow::Sound>("sound_player_death"))
        sound->Play(true);
    SetName(ID_PlayerDeath);
}

PlayerDeath* PlayerDeath::Clone() const { return new ("Velmora_PlayerDeath", __LINE__) PlayerDeath(*this); }

void PlayerDeath::OnStart() {
    if (IsTemplate == 0)
        Play(true);
}

void PlayerDeath::Update(float) {
    if (IsTemplate != 0 || IsDestroyRequested())
        return;
    if (ShipSprites::OnLastFrame(*this)) {
        Destroy();
        return;
    }
    if (GrowStep != 0.0)
        ShipSprites::Grow(*this, GrowStep);
}

void PlayerDeath::Destroy() {
    if (IsDestroyRequested() || IsDestroyed())
        return;
    BSprite::Destroy();
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Quarrow::Layer* layer = level ? level->GetLayer(1) : nullptr;
    if (TextScore* score = layer ? layer->FindGameObject<TextScore>("TextScore") : nullptr)
        score->ShowResult(false);
}
