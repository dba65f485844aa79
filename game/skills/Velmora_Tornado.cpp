/*
 * Flies a tornado along Direction with growing speed. The copy takes its damage and starting speed
 * from the attack table, and the update moves, accelerates and fades it until it passes the top
 * limit.
 */
#include "Velmora_Tornado.h"

#include "Velmora_AttackObject.h"

CORE_DEFINE_CLASS(Tornado, "Tornado", "Velmora_Tornado")

Tornado::Tornado(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Tornado::Tornado(const Tornado& source)
    : BSprite(source),
      Damage(AttackObjectTable(AttackKind::Tornado).damage),
      Speed(AttackObjectTable(AttackKind::Tornado).speed) {
    StartAttackObject(*this, AttackKind::Tornado);
}

Tornado* Tornado::Clone() const { return new ("Velmora_Tornado", __LINE__) Tornado(*this); }

void Tornado::GameUpdate() {
    // Moves before accelerating, so the first step uses the table's speed unchanged.
    SetPositionXY(GetPositionX() + Direction.x * Speed, GetPositionY() + Direction.y * Speed);
    Speed += kAcceleration;
    if (GetOpacity() < 1.0f)
        SetOpacity(GetOpacity() + kFadeInStep);
    if (GetPositionY() > kTopLimit)
        Destroy();
}
