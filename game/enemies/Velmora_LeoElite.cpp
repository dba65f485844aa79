/*
 * Cycles an enemy through a fade-in, one shot and a jump, with Shown as the gate between them.
 * GameUpdate raises the opacity until it is full, sets Shown, then fires and teleports in the same
 * frame. Teleport clears both opacity and Shown, which starts the next cycle. While the enemy is
 * pulled the whole cycle stands still, the fade included.
 */
#include "Velmora_LeoElite.h"

#include "Quarrow_Random.h"
#include "Velmora_BulletYellowBig.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(LeoElite, "LeoElite", "Velmora_LeoElite")

namespace {

// The shot leaves this far below the enemy.
constexpr float kLeoEliteMuzzleDrop = 25.0f;
// The big bullet grows in from a tenth of its size.
constexpr float kShotStartScale = 0.1f;
constexpr double kShotScaleStep = 0.05;
constexpr double kShotScaleLimit = 1.0;
// Where a jump may land.
constexpr int kJumpHalfWidth = 300;
constexpr int kJumpHeight = 300;

}  // namespace

LeoElite::LeoElite(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

LeoElite::LeoElite(const LeoElite& source) : Enemy(source) {
    TakeKind(Kind::LeoElite);
    Teleport();
    // Must come after Teleport, which has just cleared the flag.
    Shown = 1;
}

LeoElite* LeoElite::Clone() const { return new ("Velmora_LeoElite", __LINE__) LeoElite(*this); }

void LeoElite::GameUpdate() {
    Enemy::GameUpdate();
    if (Pulled != 0)
        return;
    // From 0 in steps of 0.01 the fade takes about 100 frames. Shown is set on the frame after the
    // opacity fills, because the test looks at the value the last frame left.
    if (GetOpacity() < 1.0f)
        SetOpacity(GetOpacity() + kFadeStep);
    else
        Shown = 1;
    if (Shown != 0) {
        Fire();
        Teleport();
    }
}

// Without a ship nothing is fired; the jump still follows.
void LeoElite::Fire() {
    if (!LivePlayer())
        return;
    const BulletYellowBig* original = FindGameObjectInLevel<BulletYellowBig>("BulletYellowBigInstance");
    BulletYellowBig* bullet = original ? original->Clone() : nullptr;
    if (!bullet)
        return;
    bullet->AppearMode = Bullet::AppearGrow;
    bullet->ScaleStep = kShotScaleStep;
    bullet->ScaleLimit = kShotScaleLimit;
    bullet->SetScale(kShotStartScale, kShotStartScale);
    if (!AddToObjectLayer(*bullet, GetPositionX(), GetPositionY() - kLeoEliteMuzzleDrop))
        return;
    AimAtPlayer(*bullet);
    PlaySound("sound_monsterbullet_big");
}

void LeoElite::Teleport() {
    SetOpacity(0.0f);
    const int x = Quarrow::RandomInt(-kJumpHalfWidth, kJumpHalfWidth);
    const int y = Quarrow::RandomInt(0, kJumpHeight);
    SetPositionXY(static_cast<float>(x), static_cast<float>(y));
    Shown = 0;
}
