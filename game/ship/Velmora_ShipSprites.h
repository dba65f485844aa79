#pragma once
// Small steps the ship's effect and death sprites share.

#include "Quarrow_Sprite.h"

namespace ShipSprites {

// True on the current animation's last frame, and for an animation without
// frames, so that such a sprite removes itself rather than living on.
inline bool OnLastFrame(const Quarrow::Sprite& sprite) {
    const uint32_t frames = sprite.GetFramesCount(sprite.GetCurrentAnimationIndex());
    return frames == 0 || sprite.GetCurrentFrameIndex() + 1 >= frames;
}

// 1 / the current animation's frame count; 0 without frames.
inline double GrowStepOverOneRun(const Quarrow::Sprite& sprite) {
    const uint32_t frames = sprite.GetFramesCount(sprite.GetCurrentAnimationIndex());
    return frames == 0 ? 0.0 : 1.0 / static_cast<double>(frames);
}

inline void Grow(Quarrow::Sprite& sprite, double step) {
    sprite.SetScale(static_cast<float>(sprite.GetScaleX() + step), static_cast<float>(sprite.GetScaleY() + step));
}

}  // namespace ShipSprites
