#include "Velmora_Shield.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Shield, "Shield", "Velmora_Shield")

Shield::Shield(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Shield::Shield(const Shield& source) : BSprite(source) { SetName(ID_Shield); }

Shield* Shield::Clone() const { return new ("Velmora_Shield", __LINE__) Shield(*this); }
