#include "Velmora_Player.h"

#include <string>

#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Math_Vector2D.h"
#include "Quarrow_Layer.h"
#include "Velmora_Bullet.h"
#include "Velmora_CardPack.h"
#include "Velmora_CardRules.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_TerroristExplosion.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(Player, "Player", "Velmora_Player")

namespace {

// At or below this the ship pulses the overlay and plays the heartbeat.
constexpr double kLowHp = 30.0;
constexpr int32_t kRightButton = 2;
// The reach of a blast or a card pack at scale 1.
constexpr float kNearbyReach = 35.0f;

// The card keys are tested in the order of their kinds; the first pressed
// places a card of its kind at the ship.
constexpr int32_t CardKeyCode(int kind) { return Input::kKeyA + (CardRules::CardKeys[kind] - 'A'); }

// Of the enemy bullets only these hurt the ship, tested in this order.
const std::string* const kHurtingBullets[] = {
    &ID_BulletRedSmall,    &ID_BulletRedBig,       &ID_BulletYellowSmall,
    &ID_BulletYellowBig,   &ID_BulletBlueSmall,    &ID_BulletBlueBig,
    &ID_BulletYellowArrow, &ID_ExplodingArrow,     &ID_BulletBossArrow};

bool HurtsShip(const std::string& name) {
    for (const std::string* hurting : kHurtingBullets)
        if (name == *hurting)
            return true;
    return false;
}

Quarrow::Layer* ObjectLayer() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level ? level->GetLayer(1) : nullptr;
}

bool WithinReach(const Quarrow::GameObject& ship, const Quarrow::GameObject& other) {
    return ship.GetPosition().IsWithinDistance(other.GetPosition(), other.GetScaleX() * kNearbyReach, 1.0f);
}

void RefreshHpBar(double hp) {
    if (LevelBase* stage = LevelBase::GetCurrent())
        stage->UpdatePlayerHpBar(hp);
}

}  // namespace

Player::Player(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Player::Player(const Player& source) : BSprite(source) { SetName(ID_Player); }

Player* Player::Clone() const { return new ("Velmora_Player", __LINE__) Player(*this); }

void Player::OnStart() {
    HeartbeatSound = FindGameObjectInLevel<Quarrow::Sound>("sound_heartbeat");
    if (HeartbeatSound)
        HeartbeatSound->SetLooping(false);
}

void Player::TakeDamage(double amount) {
    if (BlinkCount > 0 || ShieldOn != 0)
        return;
    BlinkCount = BlinkTimes;
    HP -= amount;
    if (HP <= kLowHp) {
        OverlayDone = 0;
        if (HeartbeatSound)
            HeartbeatSound->Play(true);
    }
    if (HP < 0.0)
        HP = 0.0;
    else if (HP > MaxHP)
        HP = MaxHP;
    RefreshHpBar(HP);
}

void Player::Heal(int amount) {
    HP += amount;
    if (HP > MaxHP)
        HP = MaxHP;
    RefreshHpBar(HP);
}

float Player::GetGunX() const { return GetPositionX() - 10.0f; }

float Player::GetGunY() const { return GetPositionY() + static_cast<float>(GetFrameHeight(0)) * 0.5f - 53.0f; }

void Player::ClearCards() {
    Card1 = -1;
    Card2 = -1;
}

void Player::GameUpdate() {
    Blink();
    if (!HandleHits())
        return;
    HandleCardKeys();
    UpdateLowHpOverlay();
    CheckNearbyObjects();
    HandleCardThrow();
}

void Player::Blink() {
    if (BlinkCount <= 0)
        return;
    if (--BlinkTimer > 0)
        return;
    SetVisible(!GetVisible());
    BlinkTimer = BlinkPeriod;
    if (GetVisible())
        --BlinkCount;
}

bool Player::HandleHits() {
    const Quarrow::CollisionQuery hits = GetCollisionQuery();
    const int32_t count = hits.GetNumberOfCollidedSprites(true);
    for (int32_t index = 0; index < count; ++index) {
        Quarrow::GameObject* partner = hits.GetCollidedSprite(index, true);
        if (!partner)
            return false;
        // Taken or spent earlier in this frame: it is no longer there.
        if (partner->IsDestroyRequested())
            continue;
        if (partner->GetName() == ID_CardPack) {
            if (auto* card = dynamic_cast<CardPack*>(partner))
                PickUpCard(*card);
        }
        if (BlinkCount == 0 && HurtsShip(partner->GetName())) {
            if (auto* bullet = dynamic_cast<Bullet*>(partner)) {
                bullet->Destroy();
                TakeDamage(bullet->Damage);
                return false;
            }
        }
    }
    return true;
}

void Player::PickUpCard(CardPack& card) {
    if (Card1 == -1) {
        Card1 = card.Kind;
        card.Destroy();
    } else if (Card2 == -1) {
        Card2 = card.Kind;
        card.Destroy();
        Skill = CardPack::GetComboSkill(Card1, Card2);
    }
}

void Player::HandleCardKeys() {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    Quarrow::Layer* layer = ObjectLayer();
    if (!keyboard || !layer)
        return;
    for (int kind = 0; kind < CardRules::KindCount; ++kind) {
        if (!keyboard->IsTriggered(CardKeyCode(kind)))
            continue;
        const CardPack* original = layer->FindGameObject<CardPack>("CardPackInstance");
        CardPack* card = original ? original->Clone() : nullptr;
        if (card) {
            layer->AddGameObject(card, false, nullptr);
            card->PlaceAt(GetPositionX(), GetPositionY());
            card->Kind = kind;
            card->SetCurrentFrameIndex(static_cast<uint32_t>(kind), false);
        }
        return;
    }
}

void Player::UpdateLowHpOverlay() {
    if (HP > kLowHp || OverlayDone != 0)
        return;
    Quarrow::Sprite* overlay = FindGameObjectInLevel<Quarrow::Sprite>("UI_HpLow");
    if (!overlay)
        return;
    const float opacity = overlay->GetOpacity();
    if (opacity > 0.99f && OverlayStep > 0.0f) {
        OverlayStep = -OverlayStep;
    } else if (opacity < 0.01f && OverlayStep < 0.0f) {
        OverlayStep = -OverlayStep;
        OverlayDone = 1;
        overlay->SetOpacity(0.0f);
        overlay->SetVisible(false);
    } else {
        overlay->SetOpacity(opacity + OverlayStep);
        if (!overlay->GetVisible())
            overlay->SetVisible(true);
    }
}

void Player::CheckNearbyObjects() {
    const Quarrow::Layer* layer = ObjectLayer();
    if (!layer)
        return;
    std::vector<Core::Object*> nearby;
    layer->GetGameObjectsByName(ID_TerroristExplode, nearby);
    for (Core::Object* object : nearby) {
        auto* blast = dynamic_cast<TerroristExplosion*>(object);
        if (blast && WithinReach(*this, *blast)) {
            TakeDamage(blast->Damage);
            break;
        }
    }
    layer->GetGameObjectsByName(ID_CardPack, nearby);
    for (Core::Object* object : nearby) {
        auto* card = dynamic_cast<CardPack*>(object);
        if (card && !card->IsDestroyRequested() && WithinReach(*this, *card))
            PickUpCard(*card);
    }
}

void Player::HandleCardThrow() {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (!mouse || !mouse->IsTriggered(kRightButton) || Card1 == -1)
        return;
    Card1 = Card2;
    Card2 = -1;
    Skill = -1;
}
