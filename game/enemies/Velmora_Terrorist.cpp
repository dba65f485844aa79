#include "Velmora_Terrorist.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Terrorist, "Terrorist", "Velmora_Terrorist")

Terrorist::Terrorist(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Terrorist::Terrorist(const Terrorist& source) : Enemy(source) { SetName(ID_Terrorist); }

Terrorist* Terrorist::Clone() const { return new ("Velmora_Terrorist", __LINE__) Terrorist(*this); }
