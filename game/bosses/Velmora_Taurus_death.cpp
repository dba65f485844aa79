/*
 * Lets a level's template of this boss death be cloned into play, while BossDeath carries out the
 * animation and its end.
 */
#include "Velmora_Taurus_death.h"

CORE_DEFINE_CLASS(Taurus_death, "Taurus_death", "Velmora_Taurus_death")

Taurus_death::Taurus_death(const std::vector<Quarrow::SpriteAnimation*>& animations) : BossDeath(animations) {}

Taurus_death::Taurus_death(const Taurus_death& source) : BossDeath(source) {}

Taurus_death* Taurus_death::Clone() const { return new ("Velmora_Taurus_death", __LINE__) Taurus_death(*this); }
