#include "Velmora_Flame.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Flame, "Flame", "Velmora_Flame")

Flame::Flame(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Flame::Flame(const Flame& source) : BSprite(source) { SetName(ID_Flame); }

Flame* Flame::Clone() const { return new ("Velmora_Flame", __LINE__) Flame(*this); }
