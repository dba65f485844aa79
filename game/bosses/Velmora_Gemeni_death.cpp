/*
 * Makes live copies of a boss death animation from the template a level holds, leaving playback
 * and ending to BossDeath.
 */
#include "Velmora_Gemeni_death.h"

CORE_DEFINE_CLASS(Gemeni_death, "Gemeni_death", "Velmora_Gemeni_death")

Gemeni_death::Gemeni_death(const std::vector<Quarrow::SpriteAnimation*>& animations) : BossDeath(animations) {}

Gemeni_death::Gemeni_death(const Gemeni_death& source) : BossDeath(source) {}

Gemeni_death* Gemeni_death::Clone() const { return new ("Velmora_Gemeni_death", __LINE__) Gemeni_death(*this); }
