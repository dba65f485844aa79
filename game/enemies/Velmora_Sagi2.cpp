#include "Velmora_Sagi2.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Sagi2, "Sagi2", "Velmora_Sagi2")

Sagi2::Sagi2(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Sagi2::Sagi2(const Sagi2& source) : Enemy(source) { SetName(ID_Sagi2); }

Sagi2* Sagi2::Clone() const { return new ("Velmora_Sagi2", __LINE__) Sagi2(*this); }
