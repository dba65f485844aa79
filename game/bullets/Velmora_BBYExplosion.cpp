/*
 * Plays a short burst that starts on copying, then loses 0.1 opacity and 0.02 scale each frame
 * until its animation ends.
 */
#include "Velmora_BBYExplosion.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BBYExplosion, "BBYExplosion", "Velmora_BBYExplosion")

BBYExplosion::BBYExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

BBYExplosion::BBYExplosion(const BBYExplosion& source) : BSprite(source) {
    SetName(ID_BBYExplosion);
    Play(true);
}

BBYExplosion* BBYExplosion::Clone() const {
    return new ("Velmora_BBYExplosion", __LINE__) BBYExplosion(*this);
}

void BBYExplosion::GameUpdate() {
    // Gone after one run of its animation; a sheet without frames ends at once.
    const uint32_t frames = GetFramesCount(GetCurrentAnimationIndex());
    // Frame indices count from zero, so with 8 frames the burst goes when index 7 is current.
    if (GetCurrentFrameIndex() + 1 >= frames)
        Destroy();
    SetOpacity(GetOpacity() - kFadeStep);
    SetScale(GetScaleX() - kShrinkStep, GetScaleY() - kShrinkStep);
}
