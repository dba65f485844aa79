/*
 * Moves an enemy from side to side in one of two styles and fires single shots at the ship.
 * OnStart picks the style, Update advances the clock that drives the bob, and GameUpdate answers
 * contacts and effects first, because that sets Pulled, which both movements obey. A pulled enemy
 * stops sweeping but still fires.
 */
#include "Velmora_Enemy1.h"

#include <cmath>

#include "Core_Random.h"
#include "Quarrow_Random.h"
#include "Velmora_BulletYellowSmall.h"

CORE_DEFINE_CLASS(Enemy1, "Enemy1", "Velmora_Enemy1")

namespace {

// The shot leaves this far below the enemy.
constexpr float kMuzzleDrop = 10.0f;

}  // namespace

Enemy1::Enemy1(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Enemy1::Enemy1(const Enemy1& source) : Enemy1(source, Kind::Enemy1) {}

Enemy1::Enemy1(const Enemy1& source, Kind kind) : Enemy(source) { TakeKind(kind); }

Enemy1* Enemy1::Clone() const { return new ("Velmora_Enemy1", __LINE__) Enemy1(*this); }

void Enemy1::OnStart() { Mode = Quarrow::RandomInt(kSwing, kJitter); }

void Enemy1::Update(float dt) {
    if (IsDestroyRequested())
        return;
    Time += dt;
    Enemy::Update(dt);
}

void Enemy1::GameUpdate() {
    Enemy::GameUpdate();
    if (Mode == kSwing)
        MoveSwing();
    else
        MoveJitter();
    Fire(0.0f);
}

void Enemy1::MoveSwing() {
    if (Pulled != 0)
        return;
    const double angle = Time * Frequency;
    // The absolute value leaves left or right to MovingLeft alone: at Time 1 the cosine gives -2,
    // yet the step is 2.
    Step.x = std::fabs(static_cast<float>(std::cos(angle) * Amplitude));
    Step.y = static_cast<float>(std::sin(angle) * Amplitude);
    Sweep(Step.x, Step.y);
}

void Enemy1::MoveJitter() {
    if (Pulled != 0)
        return;
    Step.x = static_cast<float>(Core::Rand() % 7 + 2);
    Step.y = static_cast<float>(std::sin(Time * Frequency) * Amplitude);
    Sweep(Step.x, Step.y);
}

void Enemy1::Sweep(float stepX, float stepY) {
    const float x = GetPositionX();
    // Between the two turns the flag keeps its value, which is what carries the sweep across the
    // middle.
    if (x >= static_cast<float>(TurnDistance))
        MovingLeft = 1;
    else if (x <= static_cast<float>(-TurnDistance))
        MovingLeft = 0;
    SetPositionXY(MovingLeft != 0 ? x - stepX : x + stepX, GetPositionY() + stepY * VerticalFactor);
}

void Enemy1::Fire(float speed) {
    // The counter restarts at 0 and needs 60 frames to reach 60 again, so with the default
    // interval shots come 61 frames apart.
    CountToFire(FireInterval, FireCounter, FireNow);
    if (FireNow == 0)
        return;
    BulletYellowSmall* bullet = CloneFromObjectLayer<BulletYellowSmall>("BulletYellowSmallInstance");
    // Leaving here keeps FireNow set, so the shot is tried again on the next frame.
    if (!bullet || !AddToObjectLayer(*bullet, GetPositionX(), GetPositionY() - kMuzzleDrop))
        return;
    // Without a ship the bullet flies as made, and the next frame fires again.
    if (!AimAtPlayer(*bullet))
        return;
    if (speed > 0.0f)
        bullet->Speed = speed;
    FireNow = 0;
    PlaySound("sound_monsterbullet");
}
