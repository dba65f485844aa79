#include "Velmora_PiscesElite.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(PiscesElite, "PiscesElite", "Velmora_PiscesElite")

PiscesElite::PiscesElite(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

PiscesElite::PiscesElite(const PiscesElite& source) : Enemy(source) { SetName(ID_PiscesElite); }

PiscesElite* PiscesElite::Clone() const { return new ("Velmora_PiscesElite", __LINE__) PiscesElite(*this); }
