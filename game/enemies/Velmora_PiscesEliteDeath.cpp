/*
 * Plays a death animation once and then puts two Pisces2 in its place. As they are made in
 * Destroy, destroying the sprite early releases them too.
 */
#include "Velmora_PiscesEliteDeath.h"

#include "Velmora_Pisces2.h"
#include "Velmora_PiscesKinds.h"
#include "Velmora_SpriteDeath.h"

CORE_DEFINE_CLASS(PiscesEliteDeath, "PiscesEliteDeath", "Velmora_PiscesEliteDeath")

PiscesEliteDeath::PiscesEliteDeath(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : BSprite(animations) {}

PiscesEliteDeath::PiscesEliteDeath(const PiscesEliteDeath& source) : BSprite(source) {}

PiscesEliteDeath* PiscesEliteDeath::Clone() const {
    return new ("Velmora_PiscesEliteDeath", __LINE__) PiscesEliteDeath(*this);
}

void PiscesEliteDeath::OnStart() { SpriteDeath::StartPlaying(*this); }

void PiscesEliteDeath::GameUpdate() {
    if (SpriteDeath::HasEnded(*this))
        Destroy();
}

void PiscesEliteDeath::Destroy() {
    // A second call must not release another pair.
    if (IsDestroyRequested() || IsDestroyed())
        return;
    BSprite::Destroy();
    const float x = GetPositionX();
    const float y = GetPositionY();
    PiscesKinds::AddCloneOf<Pisces2>("Pisces2Instance", x, y);
    // Setting this after the clone is in the layer still works, because Pisces2 reads it when it
    // moves: the start leg becomes (-1, 1) instead of (1, -1).
    if (Pisces2* second = PiscesKinds::AddCloneOf<Pisces2>("Pisces2Instance", x, y))
        second->Clockwise = 0;
}
