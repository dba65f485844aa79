#include "Velmora_LeoElite.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(LeoElite, "LeoElite", "Velmora_LeoElite")

LeoElite::LeoElite(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

LeoElite::LeoElite(const LeoElite& source) : Enemy(source) { SetName(ID_LeoElite); }

LeoElite* LeoElite::Clone() const { return new ("Velmora_LeoElite", __LINE__) LeoElite(*this); }
