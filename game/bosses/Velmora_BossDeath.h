#pragma once
// What the three bosses' death animations share: a live copy starts the
// death sound at full volume, plays its non-looping animation where the boss
// died, lingers 90 frames after the last frame and then ends the stage with
// the win screen. Aries_death, Taurus_death and Gemeni_death differ only in
// their class and template.

#include <cstdint>
#include <vector>

#include "Quarrow_Sound.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class BossDeath : public BSprite {
public:
    // Removes the sprite, stops the stage and shows the win screen; once.
    void Destroy() override;
    // Counts the frames after the animation's end, that frame included.
    void GameUpdate() override;

    // Frames counted since the animation ended.
    int32_t LingerCounter = 0;
    // 1 once the animation has shown its last frame.
    uint8_t Ended = 0;
    // "sound_player_death", started by the copy; null when the stage lacks it.
    Quarrow::Sound* DeathSound = nullptr;

    // The sprite stays this many frames once its animation has ended.
    static constexpr int32_t kLingerFrames = 90;
    static constexpr float kDeathSoundVolume = 1.0f;

protected:
    BossDeath() = default;
    explicit BossDeath(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}
    // A live copy: plays the death sound, restarting it.
    BossDeath(const BossDeath& source);
};
