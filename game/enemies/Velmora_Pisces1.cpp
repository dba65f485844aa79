#include "Velmora_Pisces1.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Pisces1, "Pisces1", "Velmora_Pisces1")

Pisces1::Pisces1(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Pisces1::Pisces1(const Pisces1& source) : Enemy(source) { SetName(ID_Pisces1); }

Pisces1* Pisces1::Clone() const { return new ("Velmora_Pisces1", __LINE__) Pisces1(*this); }
