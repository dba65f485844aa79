#pragma once
// The second boss's arrow: fades in, waits, then speeds up.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletBossArrow : public Bullet {
    CORE_DECLARE_CLASS(BulletBossArrow)
public:
    // The registry's factory: no animations until loaded.
    BulletBossArrow() = default;
    // The template the level content builds.
    explicit BulletBossArrow(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletBossArrow(const BulletBossArrow& source);

    BulletBossArrow* Clone() const override;
    // Starts invisible and fades in.
    void OnStart() override;
    // Fades in where placed for 15 frames, then flies faster every frame;
    // a shield it reaches takes its damage as hits.
    void GameUpdate() override;

    // Frames since the arrow started.
    int FrameCounter = 0;

private:
    static constexpr int kWaitFrames = 15;
    static constexpr float kFadeStep = 1.0f / 15.0f;
    static constexpr float kAcceleration = 0.3f;
};
