#include "Velmora_Player.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Player, "Player", "Velmora_Player")

Player::Player(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Player::Player(const Player& source) : BSprite(source) { SetName(ID_Player); }

Player* Player::Clone() const { return new ("Velmora_Player", __LINE__) Player(*this); }

void Player::TakeDamage(double) {}

void Player::Heal(int) {}

float Player::GetGunX() const { return GetPositionX() - 10.0f; }

float Player::GetGunY() const { return GetPositionY() + static_cast<float>(GetFrameHeight(0) / 2) - 53.0f; }

void Player::ClearCards() {
    Card1 = -1;
    Card2 = -1;
    Skill = -1;
}
