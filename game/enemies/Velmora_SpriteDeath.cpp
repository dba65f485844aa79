#include "Velmora_SpriteDeath.h"

CORE_DEFINE_CLASS(SpriteDeath, "SpriteDeath", "Velmora_SpriteDeath")

SpriteDeath::SpriteDeath(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

SpriteDeath::SpriteDeath(const SpriteDeath& source) : BSprite(source) {}

SpriteDeath* SpriteDeath::Clone() const { return new ("Velmora_SpriteDeath", __LINE__) SpriteDeath(*this); }
