#include "Velmora_PlayerBullet.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(PlayerBullet, "PlayerBullet", "Velmora_PlayerBullet")

PlayerBullet::PlayerBullet(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

PlayerBullet::PlayerBullet(const PlayerBullet& source) : BSprite(source) { SetName(ID_PlayerBullet); }

PlayerBullet* PlayerBullet::Clone() const {
    return new ("Velmora_PlayerBullet", __LINE__) PlayerBullet(*this);
}
