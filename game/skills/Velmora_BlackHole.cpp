/*
 * Runs a black hole from its fade-in to its fade-out, with the animation's last frame as the
 * switch between the two.
 */
#include "Velmora_BlackHole.h"

#include "Velmora_AttackObject.h"

CORE_DEFINE_CLASS(BlackHole, "BlackHole", "Velmora_BlackHole")

BlackHole::BlackHole(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

BlackHole::BlackHole(const BlackHole& source)
    : BSprite(source), Damage(AttackObjectTable(AttackKind::BlackHole).damage) {
    OwnSound = StartAttackObject(*this, AttackKind::BlackHole);
}

BlackHole* BlackHole::Clone() const { return new ("Velmora_BlackHole", __LINE__) BlackHole(*this); }

void BlackHole::Destroy() {
    BSprite::Destroy();
    if (OwnSound)
        OwnSound->Stop();
}

void BlackHole::GameUpdate() {
    if (ShowsLastFrame(*this)) {
        // The fade-in below still runs in the same update: from 1.0 the opacity drops to 0.95 and
        // ends at 0.98. The zero test has to sit between the two steps, where the value is lowest.
        SetOpacity(GetOpacity() - kFadeOutStep);
        if (GetOpacity() <= 0.0f)
            Destroy();
    }
    if (GetOpacity() < 1.0f)
        SetOpacity(GetOpacity() + kFadeInStep);
}
