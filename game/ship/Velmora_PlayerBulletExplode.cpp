#include "Velmora_PlayerBulletExplode.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(PlayerBulletExplode, "PlayerBulletExplode", "Velmora_PlayerBulletExplode")

PlayerBulletExplode::PlayerBulletExplode(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : BSprite(animations) {}

PlayerBulletExplode::PlayerBulletExplode(const PlayerBulletExplode& source)
    : BSprite(source) { SetName(ID_PlayerBulletExplode); }

PlayerBulletExplode* PlayerBulletExplode::Clone() const {
    return new ("Velmora_PlayerBulletExplode", __LINE__) PlayerBulletExplode(*this);
}
