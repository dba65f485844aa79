#include "Velmora_PlayerBullet.h"

#include "Quarrow_Layer.h"
#include "Velmora_Identifiers.h"
#include "Velmora_PlayerBulletExplode.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(PlayerBullet, "PlayerBullet", "Velmora_PlayerBullet")

namespace {

// Half the running game's screen height; the configured one before a game exists.
float HalfScreenHeight() {
    const Velmora* game = Velmora::GetGame();
    const int height = game ? game->GetResolutionHeight() : static_cast<int>(Velmora::Settings().height);
    return static_cast<float>(height / 2);
}

}  // namespace

PlayerBullet::PlayerBullet() : TopLimit(HalfScreenHeight()) {}

PlayerBullet::PlayerBullet(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : BSprite(animations), TopLimit(HalfScreenHeight()) {}

PlayerBullet::PlayerBullet(const PlayerBullet& source) : BSprite(source), TopLimit(HalfScreenHeight()) {
    SetName(ID_PlayerBullet);
}

PlayerBullet* PlayerBullet::Clone() const {
    return new ("Velmora_PlayerBullet", __LINE__) PlayerBullet(*this);
}

void PlayerBullet::GameUpdate() {
    if (GetPositionY() >= TopLimit || Spent != 0) {
        Destroy();
        return;
    }
    SetPositionY(GetPositionY() + Speed);
}

void PlayerBullet::Destroy() {
    if (IsDestroyRequested() || IsDestroyed())
        return;
    BSprite::Destroy();
    if (GetPositionY() >= TopLimit)
        return;
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    Quarrow::Layer* layer = level ? level->GetLayer(1) : nullptr;
    const auto* original = layer ? layer->FindGameObject<PlayerBulletExplode>("PlayerBulletExplodeInstance") : nullptr;
    if (PlayerBulletExplode* effect = original ? original->Clone() : nullptr) {
        layer->AddGameObject(effect, false, nullptr);
        effect->PlaceAt(GetPositionX(), GetPositionY());
    }
}
