#pragma once
// A meteor of "Meteor Blast": it fades in where it was placed, falls in its
// animation, lands on frame 20 (the fall sound gives way to the landing
// sound) and ends on its last frame. Enemies take its damage only while it
// shows its impact frames.

#include <vector>

#include "Core_Object.h"
#include "Quarrow_Sound.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Meteor : public BSprite {
    CORE_DECLARE_CLASS(Meteor)
public:
    // The registry's factory: no animations until loaded.
    Meteor() = default;
    // The template the level content builds.
    explicit Meteor(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier; starts its fall sound and animation.
    Meteor(const Meteor& source);

    Meteor* Clone() const override;
    void GameUpdate() override;

    // Hit points an enemy loses each frame of the impact.
    int Damage = 30;
    // The stage's fall sound; null when the stage has none.
    Core::SmartPointer<Quarrow::Sound> OwnSound;

    // The frame on which the meteor lands.
    static constexpr uint32_t kLandingFrame = 20;
    static constexpr float kFadeInStep = 0.05f;
};
