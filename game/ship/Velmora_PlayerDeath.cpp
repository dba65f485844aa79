#include "Velmora_PlayerDeath.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(PlayerDeath, "PlayerDeath", "Velmora_PlayerDeath")

PlayerDeath::PlayerDeath(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

PlayerDeath::PlayerDeath(const PlayerDeath& source) : BSprite(source) { SetName(ID_PlayerDeath); }

PlayerDeath* PlayerDeath::Clone() const { return new ("Velmora_PlayerDeath", __LINE__) PlayerDeath(*this); }
