#pragma once
// A logo of the start-up level, fading in and out in turn with the others.

#include <cstdint>
#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

class Logo : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(Logo)
public:
    // The registry's factory: no animations until loaded.
    Logo() = default;
    // The object the level content builds.
    explicit Logo(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy, keeping the name of its source.
    Logo(const Logo& source);

    Logo* Clone() const override;

    // The logo is fading in.
    uint8_t Running = 0;
    // Frames of fading in done so far.
    int FramesShown = 0;
};
