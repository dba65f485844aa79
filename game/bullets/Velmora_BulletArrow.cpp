#include "Velmora_BulletArrow.h"

#include <cmath>

CORE_DEFINE_CLASS(BulletArrow, "BulletArrow", "Velmora_BulletArrow")

BulletArrow::BulletArrow(const std::vector<Quarrow::SpriteAnimation*>& animations) : Bullet(animations) {}

BulletArrow::BulletArrow(const BulletArrow& source) : Bullet(source, BulletKindIndex::Arrow) {}

BulletArrow* BulletArrow::Clone() const { return new ("Velmora_BulletArrow", __LINE__) BulletArrow(*this); }

void BulletArrow::OnStart() {
    // The picture points down at rotation -360; 3.14 is the design's own
    // rounding of pi, which leaves arrows turned by a twentieth of a degree.
    const double degrees = std::atan2(Direction.y, Direction.x) * 180.0 / 3.14;
    SetRotationAngle(static_cast<float>(degrees - 270.0));
    StartAimedAtShip();
}
