/*
 * Holds an arrow still while it fades in, then moves it with growing speed, replacing Bullet's own
 * frame update.
 */
#include "Velmora_BulletBossArrow.h"

CORE_DEFINE_CLASS(BulletBossArrow, "BulletBossArrow", "Velmora_BulletBossArrow")

BulletBossArrow::BulletBossArrow(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

BulletBossArrow::BulletBossArrow(const BulletBossArrow& source) : Bullet(source, BulletKindIndex::BossArrow) {}

BulletBossArrow* BulletBossArrow::Clone() const {
    return new ("Velmora_BulletBossArrow", __LINE__) BulletBossArrow(*this);
}

void BulletBossArrow::OnStart() { SetOpacity(0.0f); }

void BulletBossArrow::GameUpdate() {
    const Math::Point2D next = NextPosition();
    SetOpacity(GetOpacity() + kFadeStep);
    ++FrameCounter;
    // The bounds test also runs during the wait, so an arrow placed less than one step from the
    // edge it faces goes before moving.
    if (!InsideBulletRect(next.x, next.y)) {
        Destroy();
    } else if (FrameCounter > kWaitFrames) {
        // The first move comes on frame 16 at the starting speed, 5 unless changed; the next is
        // 5.3.
        SetPositionXY(next.x, next.y);
        Speed += kAcceleration;
    }
    ScanShields(Damage);
}
