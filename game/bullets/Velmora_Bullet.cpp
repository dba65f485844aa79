/*
 * Moves an enemy shot, tests it against shields and spawns what it leaves behind. A live bullet is
 * cloned from a template, starts with plain flight values, and has them replaced by its kind and
 * then by its shooter. Each GameUpdate takes one step or destroys the bullet, then runs the appear
 * effect and the shield test. Endings here go through the virtual Destroy, so a derived kind can
 * add its own burst. The stage is looked up on each use; without one, every point counts as
 * outside and the next update destroys the bullet.
 */
#include "Velmora_Bullet.h"

#include <cmath>

#include "Velmora_BBYExplosion.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"
#include "Velmora_Shield.h"

CORE_DEFINE_CLASS(Bullet, "Bullet", "Velmora_Bullet")

namespace {

const char* const kBurstTemplate = "BBYExplosionInstance";
const double kDegreesToRadians = 0.017453292;

}  // namespace

Bullet::Bullet(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

// Only the BSprite part is copied; Speed, Damage, Direction and the appear settings restart from
// their in-class defaults, whatever the template holds.
Bullet::Bullet(const Bullet& source) : BSprite(source) {}

Bullet::Bullet(const Bullet& source, BulletKindIndex kindIndex) : BSprite(source) {
    const BulletKind& kind = GetBulletKind(kindIndex);
    SetName(*kind.cloneName);
    if (kind.speed)
        Speed = *kind.speed;
    if (kind.damage)
        Damage = *kind.damage;
    if (kind.direction)
        Direction = *kind.direction;
}

Bullet* Bullet::Clone() const { return new ("Velmora_Bullet", __LINE__) Bullet(*this); }

Quarrow::Layer* Bullet::StageLayer() {
    const LevelBase* stage = LevelBase::GetCurrent();
    return stage ? stage->ObjectLayer() : nullptr;
}

bool Bullet::InsideBulletRect(float x, float y, float inset) {
    const LevelBase* stage = LevelBase::GetCurrent();
    if (!stage)
        return false;
    const float halfWidth = static_cast<float>(stage->PlayHalfWidth) - inset;
    const float halfHeight = static_cast<float>(stage->ScreenHeight / 2) - inset;
    return x >= -halfWidth && x <= halfWidth && y >= -halfHeight && y <= halfHeight;
}

Math::Point2D Bullet::NextPosition() const {
    return Math::Point2D(GetPositionX() + Direction.x * Speed, GetPositionY() + Direction.y * Speed);
}

void Bullet::GameUpdate() {
    const Math::Point2D next = NextPosition();
    if (InsideBulletRect(next.x, next.y))
        SetPositionXY(next.x, next.y);
    else
        Destroy();
    UpdateAppearEffect();
    ScanShields(1);
}

void Bullet::FlyToInnerMargin() {
    // The qualified call skips virtual dispatch; an overriding GameUpdate that calls this method
    // would otherwise recurse without end.
    Bullet::GameUpdate();
    if (!InsideBulletRect(GetPositionX(), GetPositionY(), kInnerMargin))
        Destroy();
}

void Bullet::UpdateAppearEffect() {
    if (AppearMode == AppearGrow) {
        if (GetScaleX() < ScaleLimit) {
            const double x = GetScaleX() + ScaleStep;
            const double y = GetScaleY() + ScaleStep;
            // The horizontal scale alone decides, and both axes then land on the limit: 0.9 plus a
            // step of 0.2 against a limit of 1 gives 1, not 1.1.
            if (x >= ScaleLimit)
                SetScale(static_cast<float>(ScaleLimit), static_cast<float>(ScaleLimit));
            else
                SetScale(static_cast<float>(x), static_cast<float>(y));
        }
    } else if (AppearMode == AppearFadeIn) {
        if (GetOpacity() < 1.0f) {
            const float opacity = static_cast<float>(GetOpacity() + FadeStep);
            SetOpacity(opacity >= 1.0f ? 1.0f : opacity);
        }
    }
}

void Bullet::ScanShields(int hits) {
    Quarrow::Layer* layer = StageLayer();
    if (!layer)
        return;
    std::vector<Core::Object*> shields;
    layer->GetGameObjectsByName(ID_Shield, shields);
    for (Core::Object* object : shields) {
        auto* shield = dynamic_cast<Shield*>(object);
        if (!shield)
            continue;
        const float dx = shield->GetPositionX() - GetPositionX();
        const float dy = shield->GetPositionY() - GetPositionY();
        // Offsets of 33 and 45 give about 55.8, within the reach of 56, so the shield is hit.
        // Returning at once keeps one bullet from hitting two shields in a scan.
        if (std::sqrt(dx * dx + dy * dy) <= kShieldReach) {
            shield->Hits += hits;
            Destroy();
            return;
        }
    }
}

void Bullet::Destroy() {
    if (AlreadyDestroyed())
        return;
    BSprite::Destroy();

    // Only a big yellow bullet stopped inside the field bursts; one that
    // leaves it does not.
    const Math::Point2D next = NextPosition();
    // The next position is tested because GameUpdate leaves a departing bullet at its last inside
    // spot, where a test of the current position would still pass.
    if (GetName() != ID_BulletYellowBig || !InsideBulletRect(next.x, next.y))
        return;
    Quarrow::Layer* layer = StageLayer();
    const auto* original = layer ? layer->FindGameObject<BBYExplosion>(kBurstTemplate) : nullptr;
    if (!original)
        return;
    BBYExplosion* burst = original->Clone();
    layer->AddGameObject(burst, false, nullptr);
    burst->PlaceAt(GetPositionX(), GetPositionY());
}

void Bullet::StartAimedAtShip() {
    TopLimit = GetFrameHeight(0) / 2 + LevelBase::CurrentScreenHeight() / 2;
    BottomLimit = -TopLimit;
    Quarrow::Layer* layer = StageLayer();
    if (!layer || !layer->FindGameObject<Player>(ID_Player))
        Destroy();
}

void Bullet::Burst(const BurstPattern& pattern) {
    Quarrow::Layer* layer = StageLayer();
    const auto* original = layer ? layer->FindGameObject<Bullet>(pattern.templateName) : nullptr;
    if (!original)
        return;
    for (int k = 0; k < pattern.count; ++k) {
        // Angles are in degrees, anticlockwise from the right. With a first angle of 270 and a
        // step of 30, k = 1 gives 300: direction (0.5, -0.87) and rotation 390.
        const float angle = pattern.firstAngle + pattern.angleStep * static_cast<float>(k);
        const double radians = angle * kDegreesToRadians;
        Bullet* fragment = original->Clone();
        layer->AddGameObject(fragment, false, nullptr);
        fragment->PlaceAt(GetPositionX(), GetPositionY());
        fragment->Direction.Set(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
        // Speed and damage are set after Clone because the copy constructor has already filled in
        // the fragment's own kind values.
        fragment->Speed = pattern.speed;
        fragment->SetRotationAngle(angle + 90.0f);
        fragment->Damage = pattern.damage;
    }
}
