/*
 * Drives the second card's indicator through the shared CircleShip, with side -1 and the second
 * slot.
 */
#include "Velmora_ComboCircle2.h"

#include "Velmora_ComboCircle1.h"

CORE_DEFINE_CLASS(ComboCircle2, "ComboCircle2", "Velmora_ComboCircle2")

ComboCircle2::ComboCircle2(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

ComboCircle2::ComboCircle2(const ComboCircle2& source) : BSprite(source) {}

ComboCircle2* ComboCircle2::Clone() const {
    return new ("Velmora_ComboCircle2", __LINE__) ComboCircle2(*this);
}

// This angle is separate from the first indicator's; they stay opposite only while both advance by
// the same times.
void ComboCircle2::Update(float dt) {
    if (!IsDestroyRequested())
        CircleShip(*this, OrbitAngle, dt, -1.0f, false);
}
