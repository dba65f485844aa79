#include "Velmora_Pisces2.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Pisces2, "Pisces2", "Velmora_Pisces2")

Pisces2::Pisces2(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Pisces2::Pisces2(const Pisces2& source) : Enemy(source) { SetName(ID_Pisces2); }

Pisces2* Pisces2::Clone() const { return new ("Velmora_Pisces2", __LINE__) Pisces2(*this); }
