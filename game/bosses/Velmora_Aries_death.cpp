/*
 * Ties the first boss's death to BossDeath, adding no behaviour: the copy made by Clone starts the
 * death sound.
 */
#include "Velmora_Aries_death.h"

CORE_DEFINE_CLASS(Aries_death, "Aries_death", "Velmora_Aries_death")

Aries_death::Aries_death(const std::vector<Quarrow::SpriteAnimation*>& animations) : BossDeath(animations) {}

Aries_death::Aries_death(const Aries_death& source) : BossDeath(source) {}

Aries_death* Aries_death::Clone() const { return new ("Velmora_Aries_death", __LINE__) Aries_death(*this); }
