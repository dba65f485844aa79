#pragma once
// How long a start-up logo stays, worked out by the logo's own rule, for
// tests that follow the start-up level frame by frame.

#include "Velmora_Logo.h"

namespace VelmoraTest {

// A logo's updates from its first to the one that destroys it, by the logo's
// rule in the game's float arithmetic: 120 steps up from 0.01, then down
// until it is below 0.01. The opacity it peaks at goes to peak when asked.
inline int LogoLifetimeUpdates(float* peak = nullptr) {
    float opacity = Logo::kFaintest;
    int shown = 0;
    for (int update = 1;; ++update) {
        if (shown >= Logo::kFramesFadingIn) {
            opacity = opacity - Logo::kOpacityStep;
            if (opacity < Logo::kFaintest)
                return update;
        } else {
            opacity = opacity + Logo::kOpacityStep;
            if (++shown == Logo::kFramesFadingIn && peak)
                *peak = opacity;
        }
    }
}

}  // namespace VelmoraTest
