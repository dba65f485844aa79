#include "Velmora_LeoNormal.h"

#include <cmath>

#include "Velmora_BulletYellowSmall.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(LeoNormal, "LeoNormal", "Velmora_LeoNormal")

namespace {

// The shot leaves this far below the enemy.
constexpr float kLeoMuzzleDrop = 25.0f;
// The curve's vertical part grows e-fold every this many units of x.
constexpr float kCurveLength = 100.0f;

}  // namespace

LeoNormal::LeoNormal(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

LeoNormal::LeoNormal(const LeoNormal& source) : LeoNormal(source, Kind::LeoNormal) {}

LeoNormal::LeoNormal(const LeoNormal& source, Kind kind) : Enemy(source) { TakeKind(kind); }

LeoNormal* LeoNormal::Clone() const { return new ("Velmora_LeoNormal", __LINE__) LeoNormal(*this); }

void LeoNormal::OnStart() { FromLeft = GetPositionX() < 0.0f ? 1 : 0; }

void LeoNormal::GameUpdate() {
    Enemy::GameUpdate();
    Move();
    Fire();
    if (GetPositionY() > kExitY)
        Destroy();
}

void LeoNormal::Move() { Fly(1.0f); }

void LeoNormal::Fly(float verticalSign) {
    if (Pulled != 0)
        return;
    const float x = GetPositionX();
    // The x part is the one the last frame left.
    Direction.y = static_cast<float>(std::exp(static_cast<double>((FromLeft != 0 ? x : -x) / kCurveLength)));
    Direction.Normalize();
    const float stepX = (FromLeft != 0 ? Speed : -Speed) * Direction.x;
    const float stepY = verticalSign * Speed * Direction.y;
    SetPositionXY(x + stepX, GetPositionY() + stepY);
    SetRotationAngle(FacingAngle(stepX, stepY));
}

void LeoNormal::Fire() {
    CountToFire(FireInterval, FireCounter, FireNow);
    if (FireNow == 0)
        return;
    const BulletYellowSmall* original = FindGameObjectInLevel<BulletYellowSmall>("BulletYellowSmallInstance");
    BulletYellowSmall* bullet = original ? original->Clone() : nullptr;
    if (!bullet || !AddToObjectLayer(*bullet, GetPositionX(), GetPositionY() - kLeoMuzzleDrop))
        return;
    // Without a ship the bullet flies as made, and the next frame fires again.
    if (!AimAtPlayer(*bullet))
        return;
    FireNow = 0;
    PlaySound("sound_monsterbullet");
}
