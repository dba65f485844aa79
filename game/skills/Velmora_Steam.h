#pragma once
// The mist of "Moon Mist", following the ship just below it for 300 updates
// and holding its blink count at 3, so that the ship takes no damage; the
// ship's last three blinks follow once the mist is gone.

#include <vector>

#include "Quarrow_Sound.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Steam : public BSprite {
    CORE_DECLARE_CLASS(Steam)
public:
    static constexpr int kLifeUpdates = 300;
    static constexpr int kHeldBlinks = 3;
    static constexpr float kBelowShip = 5.0f;
    static constexpr float kOpacity = 0.5f;
    static constexpr float kFadeStep = 0.03f;

    // The registry's factory: no animations until loaded.
    Steam() = default;
    // The template the level content builds.
    explicit Steam(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier, starting its sound.
    Steam(const Steam& source);

    Steam* Clone() const override;
    void OnStart() override;
    void GameUpdate() override;
    // Also stops the looping mist sound.
    void Destroy() override;

    int Counter = 0;
    // "sound_mist", the stage's shared sound; null when it has none.
    Quarrow::Sound* MistSound = nullptr;
};
