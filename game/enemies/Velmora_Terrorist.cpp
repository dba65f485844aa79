/*
 * Steers a diving enemy: OnStart fixes the speed, the lower limit and a first heading, and
 * GameUpdate then falls by Speed each frame while closing on the live ship's x. Without a live
 * ship it keeps its place, since fall and steering share the one move at the end.
 */
#include "Velmora_Terrorist.h"

#include <cmath>

#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"

CORE_DEFINE_CLASS(Terrorist, "Terrorist", "Velmora_Terrorist")

Terrorist::Terrorist(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Terrorist::Terrorist(const Terrorist& source) : Enemy(source) { TakeKind(Kind::Terrorist); }

Terrorist* Terrorist::Clone() const { return new ("Velmora_Terrorist", __LINE__) Terrorist(*this); }

void Terrorist::OnStart() {
    Speed = kStartSpeed;
    // A screen 800 high and a frame of 64 give -400 - 32 = -432.
    BottomLimit = -(LevelBase::CurrentScreenHeight() / 2) - GetFrameHeight(0) / 2;
    const Quarrow::Layer* layer = ObjectLayer();
    if (const Player* shipTemplate = layer ? layer->FindGameObject<Player>("PlayerInstance") : nullptr)
        Direction = Math::Vector2D(shipTemplate->GetPositionX() - GetPositionX(), 1.0f).GetNormalized();
}

void Terrorist::GameUpdate() {
    Enemy::GameUpdate();
    if (Pulled != 0)
        return;
    // Gone through the bottom: scored, but no blast.
    if (GetPositionY() <= static_cast<float>(BottomLimit)) {
        Destroy();
        return;
    }
    const Player* ship = LivePlayer();
    if (!ship)
        return;
    // The heading's y part is what the last frame left; it fades away.
    Direction.x = ship->GetPositionX() - GetPositionX();
    // A distance of 30 with a y part of 1 becomes about (1.0, 0.03), so the sideways step is
    // nearly the full Speed.
    Direction.Normalize();
    float x = GetPositionX();
    if (std::fabs(x - ship->GetPositionX()) > kAlignedReach)
        x += Speed * Direction.x;
    SetPositionXY(x, GetPositionY() - Speed);
}
