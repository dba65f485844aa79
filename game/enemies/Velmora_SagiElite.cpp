#include "Velmora_SagiElite.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(SagiElite, "SagiElite", "Velmora_SagiElite")

SagiElite::SagiElite(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

SagiElite::SagiElite(const SagiElite& source) : Enemy(source) { SetName(ID_SagiElite); }

SagiElite* SagiElite::Clone() const { return new ("Velmora_SagiElite", __LINE__) SagiElite(*this); }
