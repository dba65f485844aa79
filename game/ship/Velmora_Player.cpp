#include "Velmora_Player.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Player, "Player", "Velmora_Player")

Player::Player(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Player::Player(const Player& source) : BSprite(source) { SetName(ID_Player); }

Player* Player::Clone() const { return new ("Velmora_Player", __LINE__) Player(*this); }
