#include "Velmora_SpriteDeath.h"

CORE_DEFINE_CLASS(SpriteDeath, "SpriteDeath", "Velmora_SpriteDeath")

SpriteDeath::SpriteDeath(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

SpriteDeath::SpriteDeath(const SpriteDeath& source) : BSprite(source) {}

SpriteDeath* SpriteDeath::Clone() const { return new ("Velmora_SpriteDeath", __LINE__) SpriteDeath(*this); }

void SpriteDeath::OnStart() { StartPlaying(*this); }

// Without this removal every killed archer would leave its last frame in
// the layer until the stage ends.
void SpriteDeath::GameUpdate() {
    if (HasEnded(*this))
        Destroy();
}

void SpriteDeath::StartPlaying(BSprite& sprite) {
    if (sprite.IsTemplate == 0)
        sprite.Play(true);
}

bool SpriteDeath::HasEnded(const BSprite& sprite) {
    return sprite.GetFramesCount(sprite.GetCurrentAnimationIndex()) == 0 || sprite.IsEndOfAnimation();
}
