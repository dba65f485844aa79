/*
 * Fades the meteor in while its animation runs, changes the falling sound for the landing sound
 * and removes it on the last frame.
 */
#include "Velmora_Meteor.h"

#include "Velmora_AttackObject.h"

CORE_DEFINE_CLASS(Meteor, "Meteor", "Velmora_Meteor")

Meteor::Meteor(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Meteor::Meteor(const Meteor& source) : BSprite(source), Damage(AttackObjectTable(AttackKind::Meteor).damage) {
    OwnSound = StartAttackObject(*this, AttackKind::Meteor);
}

Meteor* Meteor::Clone() const { return new ("Velmora_Meteor", __LINE__) Meteor(*this); }

void Meteor::GameUpdate() {
    if (GetOpacity() < 1.0f)
        SetOpacity(GetOpacity() + kFadeInStep);
    // This test comes first and returns, so a landing frame that was also the last one would make
    // no landing sound.
    if (ShowsLastFrame(*this)) {
        Destroy();
        return;
    }
    // Each update that shows the landing frame starts the landing sound again.
    if (GetCurrentFrameIndex() == kLandingFrame) {
        if (OwnSound)
            OwnSound->Stop();
        PlayStageSound("sound_meteorland");
    }
}
