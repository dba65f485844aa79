/*
 * Steers a fish around a box by four edge tests and fires as it goes. Move stores the signs for
 * the edge reached in EdgeHeading and scales them by Velocity and SpeedFactor; between edges the
 * last heading carries on. FirstDirection tells Heading whether to use the start leg or the stored
 * one.
 */
#include "Velmora_Pisces2.h"

#include "Velmora_Identifiers.h"
#include "Velmora_Pisces2Death.h"
#include "Velmora_PiscesKinds.h"

CORE_DEFINE_CLASS(Pisces2, "Pisces2", "Velmora_Pisces2")

namespace {

bool AtTop(float, float y) { return y >= 350.0f; }
bool AtLeft(float x, float) { return x <= -250.0f; }
bool AtBottom(float, float y) { return y <= -350.0f; }
bool AtRight(float x, float) { return x > 250.0f; }

// Tested in this order; the first edge reached sets the heading.
struct EdgeRow {
    bool (*reached)(float x, float y);
    Math::Vector2D clockwise;
    Math::Vector2D counterClockwise;
};

// At y 350 a clockwise fish takes (1, -1) and moves by (5, -7) a frame, from 2.5 and 3.5 doubled,
// until x passes 250 and the last row gives (-1, -1).
const EdgeRow kEdges[] = {
    {AtTop, {1.0f, -1.0f}, {-1.0f, -1.0f}},
    {AtLeft, {1.0f, 1.0f}, {1.0f, -1.0f}},
    {AtBottom, {-1.0f, 1.0f}, {1.0f, 1.0f}},
    {AtRight, {-1.0f, -1.0f}, {-1.0f, 1.0f}},
};

const Math::Vector2D kStartClockwise{1.0f, -1.0f};
const Math::Vector2D kStartCounterClockwise{-1.0f, 1.0f};

}  // namespace

Pisces2::Pisces2(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Pisces2::Pisces2(const Pisces2& source) : Enemy(source) { PiscesKinds::TakeKind(*this, PiscesKinds::Kind::Pisces2); }

Pisces2* Pisces2::Clone() const { return new ("Velmora_Pisces2", __LINE__) Pisces2(*this); }

Math::Vector2D Pisces2::Heading() const {
    if (FirstDirection != 0)
        return Clockwise != 0 ? kStartClockwise : kStartCounterClockwise;
    return EdgeHeading;
}

void Pisces2::Destroy() {
    if (IsGone())
        return;
    Enemy::Destroy();
    if (Pisces2Death* death = PiscesKinds::AddCloneOf<Pisces2Death>("Pisces2DeathInstance", GetPositionX(), GetPositionY()))
        death->SetRotationAngle(GetRotationAngle());
}

void Pisces2::GameUpdate() {
    Enemy::GameUpdate();
    Move();
    Fire();
}

void Pisces2::Move() {
    if (Pulled != 0)
        return;
    const float x = GetPositionX();
    const float y = GetPositionY();
    for (const EdgeRow& edge : kEdges) {
        if (edge.reached(x, y)) {
            EdgeHeading = Clockwise != 0 ? edge.clockwise : edge.counterClockwise;
            // From here on a change to Clockwise shows only at the next edge.
            FirstDirection = 0;
            // In a corner two rows match: at x -250, y 350 the top row wins over the left one.
            break;
        }
    }
    const Math::Vector2D heading = Heading();
    const float stepX = heading.x * Velocity.x * SpeedFactor;
    const float stepY = heading.y * Velocity.y * SpeedFactor;
    SetPositionXY(x + stepX, y + stepY);
    // Taken from the scaled step, since 2.5 by 3.5 is not a 45-degree diagonal.
    SetRotationAngle(FacingAngle(stepX, stepY));
}

void Pisces2::Fire() {
    CountToFire(FireInterval, FireCounter, FireNow);
    if (FireNow != 0 && PiscesKinds::FireAimedShot(*this, PiscesKinds::Kind::Pisces2))
        FireNow = 0;
}
