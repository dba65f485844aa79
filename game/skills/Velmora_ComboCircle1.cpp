/*
 * Keeps a card indicator on a circle round the ship and lets the held card choose its frame.
 * CircleShip does the work for both indicators: each passes its own angle, its side and the slot
 * it reads. The ship is looked up again every frame, so no pointer to it is kept between frames.
 */
#include "Velmora_ComboCircle1.h"

#include <cmath>

#include "Quarrow_Layer.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(ComboCircle1, "ComboCircle1", "Velmora_ComboCircle1")

namespace {

constexpr size_t kObjectLayer = 1;
// Degrees per frame.
constexpr float kSpinStep = 1.0f;

Player* FindShip() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    // The layer count is checked before layer 1 is asked for, so a level with fewer layers simply
    // has no ship.
    if (!level || level->GetLayersCount() <= kObjectLayer)
        return nullptr;
    return level->GetLayer(kObjectLayer)->FindGameObject<Player>(ID_Player);
}

}  // namespace

void CircleShip(BSprite& indicator, float& angle, float dt, float side, bool firstSlot) {
    const Player* ship = FindShip();
    if (!ship)
        return;
    // Advanced only once a ship is found, so the orbit stands still without one. At 2 radians per
    // second a full circle takes about 3.1 seconds.
    angle += ComboCircle1::OrbitSpeed * dt;
    // A negative side mirrors the offset through the ship. At angle 0 with the ship at x 100, side
    // 1 gives x 140 and side -1 gives x 60.
    const float radius = side * ComboCircle1::OrbitRadius;
    indicator.SetPositionXY(ship->GetPositionX() + radius * std::cos(angle),
                            ship->GetPositionY() + radius * std::sin(angle));
    indicator.SetRotationAngle(indicator.GetRotationAngle() + kSpinStep);
    const int card = firstSlot ? ship->Card1 : ship->Card2;
    if (card >= 0 && card <= 3) {
        // The sheet's own looping would step the frame on to another kind
        // once a second: the kind alone chooses the frame.
        indicator.Play(false);
        indicator.SetCurrentFrameIndex(static_cast<uint32_t>(card), false);
        indicator.SetOpacity(1.0f);
    } else {
        indicator.SetOpacity(0.0f);
    }
}

ComboCircle1::ComboCircle1(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

ComboCircle1::ComboCircle1(const ComboCircle1& source) : BSprite(source) {}

ComboCircle1* ComboCircle1::Clone() const {
    return new ("Velmora_ComboCircle1", __LINE__) ComboCircle1(*this);
}

void ComboCircle1::Update(float dt) {
    if (!IsDestroyRequested())
        CircleShip(*this, OrbitAngle, dt, 1.0f, true);
}
