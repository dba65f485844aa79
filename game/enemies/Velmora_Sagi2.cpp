/*
 * Reuses Sagi's step cycle and shot with a sideways Move, whose sign OnStart settles from the
 * starting x.
 */
#include "Velmora_Sagi2.h"

CORE_DEFINE_CLASS(Sagi2, "Sagi2", "Velmora_Sagi2")

Sagi2::Sagi2(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sagi(animations) {}

// Move scales Speed by Direction.x, which is 0 in Sagi's default heading; without this the copy
// would stand still.
Sagi2::Sagi2(const Sagi2& source) : Sagi(source, ArrowKind::Sagi2) { Direction = Math::Vector2D(1.0f, 0.0f); }

Sagi2* Sagi2::Clone() const { return new ("Velmora_Sagi2", __LINE__) Sagi2(*this); }

void Sagi2::OnStart() {
    if (GetPositionX() > 0.0f)
        MovingRight = 0;
}

void Sagi2::Move() {
    if (MovingRight != 0) {
        SetRotationAngle(kRightFacing);
        SetPositionX(GetPositionX() + Speed * Direction.x);
    } else {
        SetRotationAngle(kLeftFacing);
        SetPositionX(GetPositionX() - Speed * Direction.x);
    }
}
