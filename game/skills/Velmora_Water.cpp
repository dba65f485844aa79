/*
 * Runs one link of a climbing chain of eruptions. The copy takes its damage from the attack table,
 * OnStart resets its count and animation, and GameUpdate fades it in, clones its successor from
 * the stage's template and ends it.
 */
#include "Velmora_Water.h"

#include "Velmora_AttackObject.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(Water, "Water", "Velmora_Water")

Water::Water(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Water::Water(const Water& source) : BSprite(source), Damage(AttackObjectTable(AttackKind::Water).damage) {
    StartAttackObject(*this, AttackKind::Water);
}

Water* Water::Clone() const { return new ("Velmora_Water", __LINE__) Water(*this); }

void Water::OnStart() {
    if (IsTemplate != 0)
        return;
    UpdateCounter = 0;
    Play(true);
}

void Water::GameUpdate() {
    // Keeps the animation going; an ended one is still reported ended below.
    Play(true);
    if (GetOpacity() < 1.0f)
        SetOpacity(GetOpacity() + kFadeInStep);
    // Equality makes this happen once, although the counter keeps rising.
    if (++UpdateCounter == kSuccessorDelay)
        StartSuccessor();
    // Also ends the chain: from y 390 the successor stands at 455 and goes in its first update,
    // long before its own count reaches 15.
    if (GetPositionY() > kTopLimit) {
        Destroy();
        return;
    }
    if (IsEndOfAnimation())
        Destroy();
}

// A stage without the eruption template ends the chain here.
void Water::StartSuccessor() const {
    const Water* original = FindGameObjectInLevel<Water>("WaterInstance");
    if (!original)
        return;
    Water* successor = original->Clone();
    if (AddToObjectLayer(*successor, GetPositionX(), GetPositionY() + kSuccessorRise))
        successor->SetOpacity(0.0f);
}
