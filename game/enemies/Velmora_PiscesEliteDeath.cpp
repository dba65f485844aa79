#include "Velmora_PiscesEliteDeath.h"

CORE_DEFINE_CLASS(PiscesEliteDeath, "PiscesEliteDeath", "Velmora_PiscesEliteDeath")

PiscesEliteDeath::PiscesEliteDeath(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : BSprite(animations) {}

PiscesEliteDeath::PiscesEliteDeath(const PiscesEliteDeath& source) : BSprite(source) {}

PiscesEliteDeath* PiscesEliteDeath::Clone() const {
    return new ("Velmora_PiscesEliteDeath", __LINE__) PiscesEliteDeath(*this);
}
