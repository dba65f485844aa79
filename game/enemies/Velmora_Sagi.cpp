/*
 * Drives an archer through a repeating cycle with StepCounter, which GameUpdate raises once a
 * frame and zeroes after step 80. Steps 1 to 49 call Move, steps 50 to 79 aim and set FireFlag,
 * and step 80 calls FireArrow, which needs that flag. Move is virtual, so a derived kind can
 * change the path and keep the cycle.
 */
#include "Velmora_Sagi.h"

#include "Velmora_BulletArrow.h"
#include "Velmora_Player.h"

CORE_DEFINE_CLASS(Sagi, "Sagi", "Velmora_Sagi")

Sagi::Sagi(const std::vector<Quarrow::SpriteAnimation*>& animations) : ArrowEnemy(animations) {}

Sagi::Sagi(const Sagi& source) : Sagi(source, ArrowKind::Sagi) {}

Sagi::Sagi(const Sagi& source, ArrowKind kind) : ArrowEnemy(source, kind) {}

Sagi* Sagi::Clone() const { return new ("Velmora_Sagi", __LINE__) Sagi(*this); }

void Sagi::GameUpdate() {
    Enemy::GameUpdate();
    // The counter stands still as well, so the cycle goes on from the same step afterwards.
    if (Frozen != 0 || Pulled != 0)
        return;
    ++StepCounter;
    if (StepCounter <= kLastMoveStep) {
        Move();
    } else if (StepCounter < kFireStep) {
        FireFlag = 1;
        if (const Player* ship = LivePlayer())
            SetRotationAngle(FacingAngle(ship->GetPositionX() - GetPositionX(), ship->GetPositionY() - GetPositionY()));
    } else {
        FireArrow();
        StepCounter = 0;
    }
}

void Sagi::Move() {
    SetPositionY(GetPositionY() + Speed * Direction.y);
    SetRotationAngle(0.0f);
}

// Without a ship the placed arrow removes itself as it joins the layer, and
// the flag stays set for the next cycle.
void Sagi::FireArrow() {
    if (FireFlag == 0)
        return;
    BulletArrow* arrow = PlaceArrow(0, GetPositionX(), GetPositionY() - kMuzzleDrop);
    Math::Vector2D towards;
    if (!DirectionToShip(towards))
        return;
    Launch(arrow, towards);
    FireFlag = 0;
    PlayFiringSound();
}
