#include "Velmora_Heal.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Heal, "Heal", "Velmora_Heal")

Heal::Heal(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Heal::Heal(const Heal& source) : BSprite(source) { SetName(ID_Heal); }

Heal* Heal::Clone() const { return new ("Velmora_Heal", __LINE__) Heal(*this); }
