/*
 * Plays a death animation once: OnStart starts it through SpriteDeath, and the update destroys the
 * sprite when SpriteDeath reports the end, leaving nothing behind.
 */
#include "Velmora_Pisces1Death.h"

#include "Velmora_SpriteDeath.h"

CORE_DEFINE_CLASS(Pisces1Death, "Pisces1Death", "Velmora_Pisces1Death")

Pisces1Death::Pisces1Death(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Pisces1Death::Pisces1Death(const Pisces1Death& source) : BSprite(source) {}

Pisces1Death* Pisces1Death::Clone() const {
    return new ("Velmora_Pisces1Death", __LINE__) Pisces1Death(*this);
}

void Pisces1Death::OnStart() { SpriteDeath::StartPlaying(*this); }

void Pisces1Death::GameUpdate() {
    if (SpriteDeath::HasEnded(*this))
        Destroy();
}
