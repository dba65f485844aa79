/*
 * Moves a fish straight down until Entered is set, then along an ellipse driven by Angle. Update
 * advances Angle by the frame time and calls GameUpdate, which moves and fires. Destroy leaves a
 * death sprite turned to the orbit's facing.
 */
#include "Velmora_PiscesElite.h"

#include <cmath>

#include "Velmora_Identifiers.h"
#include "Velmora_PiscesEliteDeath.h"
#include "Velmora_PiscesKinds.h"

CORE_DEFINE_CLASS(PiscesElite, "PiscesElite", "Velmora_PiscesElite")

namespace {

constexpr double kOrbitHalfWidth = 250.0;
constexpr double kOrbitHalfHeight = 350.0;
// Reaching this height puts the fish on its ellipse.
constexpr float kEntryHeight = 350.0f;
constexpr float kDescentStep = 5.0f;

}  // namespace

PiscesElite::PiscesElite(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

PiscesElite::PiscesElite(const PiscesElite& source) : Enemy(source) {
    PiscesKinds::TakeKind(*this, PiscesKinds::Kind::PiscesElite);
}

PiscesElite* PiscesElite::Clone() const { return new ("Velmora_PiscesElite", __LINE__) PiscesElite(*this); }

float PiscesElite::OrbitFacing() const {
    const double angle = Angle;
    // The tangent of a circle, without the half-axes: at angle 0 it is (0, 1), straight up.
    return FacingAngle(-std::sin(angle), std::cos(angle));
}

void PiscesElite::Destroy() {
    if (IsGone())
        return;
    Enemy::Destroy();
    if (PiscesEliteDeath* death =
            PiscesKinds::AddCloneOf<PiscesEliteDeath>("PiscesEliteDeathInstance", GetPositionX(), GetPositionY()))
        death->SetRotationAngle(OrbitFacing());
}

void PiscesElite::Update(float dt) {
    if (IsTemplate != 0 || IsDestroyRequested())
        return;
    // At 2 radians per second a full round takes about 3.14 seconds.
    Angle += AngularRate * dt;
    GameUpdate();
}

void PiscesElite::GameUpdate() {
    Enemy::GameUpdate();
    // The angle has already advanced in Update, so a thawed fish reappears further along the
    // ellipse instead of resuming where it stopped.
    if (Frozen != 0)
        return;
    Move();
    Fire();
}

void PiscesElite::Move() {
    // This also skips the fire call at the end of Move, so a pulled fish counts once a frame.
    if (Pulled != 0)
        return;
    if (GetPositionY() >= kEntryHeight)
        Entered = 1;
    if (Entered == 0) {
        // Undoes the advance Update has just made, so no orbit time builds up during the descent.
        Angle = 0.0f;
        SetPositionXY(GetPositionX(), GetPositionY() - kDescentStep);
        return;
    }
    const double angle = Angle;
    SetPositionXY(static_cast<float>(kOrbitHalfWidth * std::cos(angle)),
                  static_cast<float>(kOrbitHalfHeight * std::sin(angle)));
    SetRotationAngle(OrbitFacing());
    // On the ellipse the fire counter runs twice a frame.
    Fire();
}

void PiscesElite::Fire() {
    CountToFire(FireInterval, FireCounter, FireNow);
    if (FireNow != 0 && PiscesKinds::FireAimedShot(*this, PiscesKinds::Kind::PiscesElite))
        FireNow = 0;
}
