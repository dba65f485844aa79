#pragma once
// The black hole of "Blackhole": it fades in where it was placed, plays its
// animation once and, held on the last frame, fades out and ends. Enemies in
// its reach are pulled in and hurt in its middle (the enemies do both).

#include <vector>

#include "Core_Object.h"
#include "Quarrow_Sound.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class BlackHole : public BSprite {
    CORE_DECLARE_CLASS(BlackHole)
public:
    // The registry's factory: no animations until loaded.
    BlackHole() = default;
    // The template the level content builds.
    explicit BlackHole(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier; starts its sound and animation.
    BlackHole(const BlackHole& source);

    BlackHole* Clone() const override;
    // Also stops the black hole's own sound.
    void Destroy() override;
    void GameUpdate() override;

    // Hit points an enemy drawn into the middle loses each frame.
    int Damage = 5;
    // The stage's black hole sound; null when the stage has none.
    Core::SmartPointer<Quarrow::Sound> OwnSound;

    // On the last frame both steps run: it loses 0.02 an update.
    static constexpr float kFadeOutStep = 0.05f;
    static constexpr float kFadeInStep = 0.03f;
};
