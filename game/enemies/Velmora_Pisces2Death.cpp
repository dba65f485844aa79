#include "Velmora_Pisces2Death.h"

CORE_DEFINE_CLASS(Pisces2Death, "Pisces2Death", "Velmora_Pisces2Death")

Pisces2Death::Pisces2Death(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Pisces2Death::Pisces2Death(const Pisces2Death& source) : BSprite(source) {}

Pisces2Death* Pisces2Death::Clone() const {
    return new ("Velmora_Pisces2Death", __LINE__) Pisces2Death(*this);
}
