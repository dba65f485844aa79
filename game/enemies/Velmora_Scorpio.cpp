/*
 * Drops the enemy straight down, then switches for good to circling fire, where Direction is both
 * the drift per frame and the heading of the next arrow. FireArrow turns it before the move, so
 * shot and path change together.
 */
#include "Velmora_Scorpio.h"

#include "Velmora_BulletArrow.h"

CORE_DEFINE_CLASS(Scorpio, "Scorpio", "Velmora_Scorpio")

Scorpio::Scorpio(const std::vector<Quarrow::SpriteAnimation*>& animations) : ArrowEnemy(animations) {}

Scorpio::Scorpio(const Scorpio& source) : ArrowEnemy(source, ArrowKind::Scorpio) {}

Scorpio* Scorpio::Clone() const { return new ("Velmora_Scorpio", __LINE__) Scorpio(*this); }

void Scorpio::GameUpdate() {
    Enemy::GameUpdate();
    if (GetPositionY() < kCircleFromY)
        Circling = 1;
    if (Circling != 0) {
        FireArrow();
        SetPositionXY(GetPositionX() + Direction.x, GetPositionY() + Direction.y);
    } else {
        SetPositionY(GetPositionY() - kDescentStep);
    }
}

// The direction turns with every shot, fired or not, so a missing arrow
// leaves the circle as it was.
void Scorpio::FireArrow() {
    if (FireCounter < kFireWait) {
        ++FireCounter;
        return;
    }
    BulletArrow* arrow = PlaceArrow(0, GetPositionX(), GetPositionY() + kMuzzleRise);
    Direction.Rotate(TurnAngle);
    // Unit length keeps the drift at one unit a frame; at about 14.3 degrees a shot, a full circle
    // takes some 25 shots.
    Direction.Normalize();
    Launch(arrow, Direction);
    FireCounter = 0;
    PlayFiringSound();
}
