#include "Velmora_PlayerBulletExplode.h"

#include "Quarrow_Sound.h"
#include "Velmora_Identifiers.h"
#include "Velmora_ShipSprites.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(PlayerBulletExplode, "PlayerBulletExplode", "Velmora_PlayerBulletExplode")

PlayerBulletExplode::PlayerBulletExplode(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : BSprite(animations), GrowStep(ShipSprites::GrowStepOverOneRun(*this)) {}

PlayerBulletExplode::PlayerBulletExplode(const PlayerBulletExplode& source) : BSprite(source) {
    // The hit sound belongs to the hit, not to the firing.
    if (Quarrow::Sound* sound = FindGameObjectInLevel<Quarrow::Sound>("sound_player_bullet"))
        sound->Play(true);
    SetName(ID_PlayerBulletExplode);
    GrowStep = ShipSprites::GrowStepOverOneRun(*this);
    Play(true);
}

PlayerBulletExplode* PlayerBulletExplode::Clone() const {
    return new ("Velmora_PlayerBulletExplode", __LINE__) PlayerBulletExplode(*this);
}

void PlayerBulletExplode::GameUpdate() {
    if (ShipSprites::OnLastFrame(*this)) {
        Destroy();
        return;
    }
    ShipSprites::Grow(*this, GrowStep);
}
