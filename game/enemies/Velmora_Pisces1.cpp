/*
 * Patrols a column up and down while firing, and leaves a death sprite when destroyed. Move picks
 * the direction from the height, steps and turns the fish, and Fire follows, so a shot starts from
 * the new position. MovingDown keeps the direction between the two turning heights. A pulled fish
 * stands still but goes on firing.
 */
#include "Velmora_Pisces1.h"

#include "Velmora_Identifiers.h"
#include "Velmora_Pisces1Death.h"
#include "Velmora_PiscesKinds.h"

CORE_DEFINE_CLASS(Pisces1, "Pisces1", "Velmora_Pisces1")

namespace {

constexpr float kDiveFactor = 1.5f;
// Degrees turned per frame, towards 0 diving and 180 climbing.
constexpr float kTurnStep = 5.0f;
constexpr float kFacingDown = 0.0f;
constexpr float kFacingUp = 180.0f;

}  // namespace

Pisces1::Pisces1(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Pisces1::Pisces1(const Pisces1& source) : Enemy(source) { PiscesKinds::TakeKind(*this, PiscesKinds::Kind::Pisces1); }

Pisces1* Pisces1::Clone() const { return new ("Velmora_Pisces1", __LINE__) Pisces1(*this); }

void Pisces1::Destroy() {
    // A repeated call must stop here, or it would add a second death sprite.
    if (IsGone())
        return;
    Enemy::Destroy();
    if (Pisces1Death* death = PiscesKinds::AddCloneOf<Pisces1Death>("Pisces1DeathInstance", GetPositionX(), GetPositionY()))
        death->SetRotationAngle(GetRotationAngle());
}

void Pisces1::GameUpdate() {
    Enemy::GameUpdate();
    Move();
    Fire();
}

void Pisces1::Move() {
    if (Pulled != 0)
        return;
    TurnDistance = 250;
    const float y = GetPositionY();
    if (y >= static_cast<float>(TurnDistance))
        MovingDown = 1;
    else if (y <= static_cast<float>(-TurnDistance))
        MovingDown = 0;
    const float rotation = GetRotationAngle();
    if (MovingDown != 0) {
        SetPositionXY(GetPositionX(), y - kDiveFactor * Speed * VerticalStep);
        // The turn stops on exact equality, so the angle has to be a multiple of 5; a full turn
        // from 180 to 0 takes 36 frames.
        if (rotation != kFacingDown)
            SetRotationAngle(rotation - kTurnStep);
    } else {
        SetPositionXY(GetPositionX(), y + Speed * VerticalStep);
        if (rotation != kFacingUp)
            SetRotationAngle(rotation + kTurnStep);
    }
}

void Pisces1::Fire() {
    CountToFire(FireInterval, FireCounter, FireNow);
    if (FireNow != 0 && PiscesKinds::FireAimedShot(*this, PiscesKinds::Kind::Pisces1))
        FireNow = 0;
}
