#include "Velmora_Sagi.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Sagi, "Sagi", "Velmora_Sagi")

Sagi::Sagi(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Sagi::Sagi(const Sagi& source) : Enemy(source) { SetName(ID_Sagi); }

Sagi* Sagi::Clone() const { return new ("Velmora_Sagi", __LINE__) Sagi(*this); }
