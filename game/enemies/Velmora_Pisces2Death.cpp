/*
 * Plays a death animation once and then puts two Pisces1 in its place. The offspring are made in
 * Destroy, not in the update, so destroying the sprite early releases them too.
 */
#include "Velmora_Pisces2Death.h"

#include "Velmora_Pisces1.h"
#include "Velmora_PiscesKinds.h"
#include "Velmora_SpriteDeath.h"

CORE_DEFINE_CLASS(Pisces2Death, "Pisces2Death", "Velmora_Pisces2Death")

Pisces2Death::Pisces2Death(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Pisces2Death::Pisces2Death(const Pisces2Death& source) : BSprite(source) {}

Pisces2Death* Pisces2Death::Clone() const {
    return new ("Velmora_Pisces2Death", __LINE__) Pisces2Death(*this);
}

void Pisces2Death::OnStart() { SpriteDeath::StartPlaying(*this); }

void Pisces2Death::GameUpdate() {
    if (SpriteDeath::HasEnded(*this))
        Destroy();
}

void Pisces2Death::Destroy() {
    // Without this check a second call would release another pair.
    if (IsDestroyRequested() || IsDestroyed())
        return;
    BSprite::Destroy();
    const float x = GetPositionX();
    const float y = GetPositionY();
    PiscesKinds::AddCloneOf<Pisces1>("Pisces1Instance", x, y);
    // Both fish start at the same point; the differing flag is what parts them.
    if (Pisces1* second = PiscesKinds::AddCloneOf<Pisces1>("Pisces1Instance", x, y))
        second->MovingDown = 1;
}
