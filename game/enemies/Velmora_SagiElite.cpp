/*
 * Replaces the common per-frame gate with its own and drives an archer that fires, zigzags and
 * turns to the ship. Update runs the shared enemy step and advances Clock, then GameUpdate fires
 * before it moves, so arrows leave from the last frame's place. Clock feeds the sine in Move, and
 * FireFlag keeps a volley due until it is launched.
 */
#include "Velmora_SagiElite.h"

#include <cmath>

#include "Velmora_BulletArrow.h"
#include "Velmora_Player.h"

CORE_DEFINE_CLASS(SagiElite, "SagiElite", "Velmora_SagiElite")

namespace {

enum ArrowSlot { kRed, kBlue, kYellow };

}  // namespace

SagiElite::SagiElite(const std::vector<Quarrow::SpriteAnimation*>& animations) : ArrowEnemy(animations) {}

SagiElite::SagiElite(const SagiElite& source) : ArrowEnemy(source, ArrowKind::SagiElite) {}

SagiElite* SagiElite::Clone() const { return new ("Velmora_SagiElite", __LINE__) SagiElite(*this); }

void SagiElite::Update(float dt) {
    if (IsTemplate != 0 || IsDestroyRequested())
        return;
    Enemy::GameUpdate();
    if (Frozen != 0)
        return;
    // Frozen frames add no time, so the bobbing resumes at the same phase; pulled frames do add
    // it.
    Clock += dt;
    GameUpdate();
}

void SagiElite::GameUpdate() {
    FireArrows();
    if (Pulled == 0)
        Move();
    if (const Player* ship = LivePlayer())
        SetRotationAngle(FacingAngle(ship->GetPositionX() - GetPositionX(), ship->GetPositionY() - GetPositionY()));
}

void SagiElite::Move() {
    StepX = kStepX;
    // At Clock 0.5 the sine is about 1, so StepY is 2 and the archer rises 4 units that frame.
    StepY = static_cast<float>(std::sin(static_cast<double>(Clock * AngularSpeed)) * Amplitude);
    XLimit = static_cast<int>(kTurnX);
    if (GetPositionX() >= kTurnX)
        MovingLeft = 1;
    else if (GetPositionX() <= -kTurnX)
        MovingLeft = 0;
    const float x = MovingLeft != 0 ? GetPositionX() - StepX : GetPositionX() + StepX;
    SetPositionXY(x, GetPositionY() + 2.0f * StepY);
}

void SagiElite::FireArrows() {
    CountToFire(FireInterval, FireCounter, FireFlag);
    if (FireFlag == 0)
        return;
    const float x = GetPositionX();
    const float y = GetPositionY() - kMuzzleDrop;
    BulletArrow* red = PlaceArrow(kRed, x, y);
    BulletArrow* blue = PlaceArrow(kBlue, x + kMuzzleSpread, y);
    BulletArrow* yellow = PlaceArrow(kYellow, x - kMuzzleSpread, y);
    Math::Vector2D aim;
    if (!DirectionToShip(aim))
        return;
    // The side arrows are not normalised again.
    Launch(red, aim);
    // An aim of (0.6, -0.8) gives blue (0.72, -0.8) and yellow (0.48, -0.8).
    Launch(blue, Math::Vector2D(kBlueSpread * aim.x, aim.y));
    Launch(yellow, Math::Vector2D(kYellowSpread * aim.x, aim.y));
    FireFlag = 0;
    PlayFiringSound();
}
