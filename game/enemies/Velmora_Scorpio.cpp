#include "Velmora_Scorpio.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Scorpio, "Scorpio", "Velmora_Scorpio")

Scorpio::Scorpio(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Scorpio::Scorpio(const Scorpio& source) : Enemy(source) { SetName(ID_SCORPIO); }

Scorpio* Scorpio::Clone() const { return new ("Velmora_Scorpio", __LINE__) Scorpio(*this); }
