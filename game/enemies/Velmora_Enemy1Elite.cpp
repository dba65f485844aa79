/*
 * Brings an enemy to a fixed height and from then on fires volleys of three bullets in fixed
 * directions. GameUpdate runs the shared response first, since the movement depends on the Pulled
 * flag it sets; Arrived then opens the fire.
 */
#include "Velmora_Enemy1Elite.h"

#include <cmath>

#include "Velmora_BulletBlueSmall.h"

CORE_DEFINE_CLASS(Enemy1Elite, "Enemy1Elite", "Velmora_Enemy1Elite")

namespace {

// The volley leaves this far below the enemy.
constexpr float kEliteMuzzleDrop = 25.0f;

// 105 and 15 degrees, converted with pi taken as 3.14 as the design does.
constexpr double k105Degrees = 1.8316668;
constexpr double k15Degrees = 0.2616667;

Math::Vector2D Normalised(double x, double y) {
    return Math::Vector2D(static_cast<float>(x), static_cast<float>(y)).GetNormalized();
}

}  // namespace

const Math::Vector2D& Enemy1Elite::VolleyDirection(int index) {
    // Built once, on the first call; the index is not checked. The first side shot starts as about
    // (0.258, -0.259) and normalises to about (0.71, -0.71), so the side shots fly roughly 45
    // degrees off straight down, not 15.
    static const Math::Vector2D directions[kVolleySize] = {
        Math::Vector2D(0.0f, -1.0f),
        Normalised(-std::cos(k105Degrees), -std::sin(k15Degrees)),
        Normalised(std::cos(k105Degrees), -std::sin(k15Degrees)),
    };
    return directions[index];
}

Enemy1Elite::Enemy1Elite(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Enemy1Elite::Enemy1Elite(const Enemy1Elite& source) : Enemy(source) { TakeKind(Kind::Enemy1Elite); }

Enemy1Elite* Enemy1Elite::Clone() const { return new ("Velmora_Enemy1Elite", __LINE__) Enemy1Elite(*this); }

void Enemy1Elite::GameUpdate() {
    Enemy::GameUpdate();
    if (Pulled == 0) {
        if (GetPositionY() > kArrivalY)
            SetPositionY(GetPositionY() + Velocity.y);
        // Tested after the step, so the frame that reaches the height can already fire. Nothing
        // here clears Arrived, so a later pull stops the movement but not the volleys.
        if (GetPositionY() <= kArrivalY)
            Arrived = 1;
    }
    if (Arrived != 0)
        Fire();
}

// Not aimed: the volley needs no ship.
void Enemy1Elite::Fire() {
    CountToFire(FireInterval, FireCounter, FireNow);
    if (FireNow == 0)
        return;
    for (int index = 0; index < kVolleySize; ++index) {
        BulletBlueSmall* bullet = CloneFromObjectLayer<BulletBlueSmall>("BulletBlueSmallInstance");
        // A bullet that cannot be made or placed is skipped, and the sound and the reset still
        // follow.
        if (!bullet || !AddToObjectLayer(*bullet, GetPositionX(), GetPositionY() - kEliteMuzzleDrop))
            continue;
        bullet->Speed = kShotSpeed;
        bullet->Direction = VolleyDirection(index);
    }
    PlaySound("sound_monsterbullet");
    FireNow = 0;
}
