#include "Velmora_ScorpioElite.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(ScorpioElite, "ScorpioElite", "Velmora_ScorpioElite")

ScorpioElite::ScorpioElite(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

ScorpioElite::ScorpioElite(const ScorpioElite& source) : Enemy(source) { SetName(ID_ScorpioElite); }

ScorpioElite* ScorpioElite::Clone() const {
    return new ("Velmora_ScorpioElite", __LINE__) ScorpioElite(*this);
}
