#pragma once
// A logo of the start-up level, fading in and out in turn with the others.

#include <cstdint>
#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

class Logo : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(Logo)
public:
    // Frames of fading in, and the opacity step of each frame in and out.
    static constexpr int kFramesFadingIn = 120;
    static constexpr float kOpacityStep = 0.03f;
    // Waiting logos sit at this opacity, and a fading logo below it is gone.
    static constexpr float kFaintest = 0.01f;

    // The registry's factory: no animations until loaded.
    Logo();
    // The object the level content builds.
    explicit Logo(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy of the picture only: it waits.
    Logo(const Logo& source);

    Logo* Clone() const override;
    // Leaves the layer and hands over to the next logo, or after the last
    // one to the main menu.
    void Destroy() override;
    void OnStart() override;
    void Update(float dt) override;

    // The logo is fading in.
    uint8_t Running = 0;
    // Frames of fading in done so far.
    int FramesShown = 0;

private:
    void HandOver() const;
};
