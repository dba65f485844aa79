#include "Velmora_FireBomb.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(FireBomb, "FireBomb", "Velmora_FireBomb")

FireBomb::FireBomb(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

FireBomb::FireBomb(const FireBomb& source) : BSprite(source) { SetName(ID_FireBomb); }

FireBomb* FireBomb::Clone() const { return new ("Velmora_FireBomb", __LINE__) FireBomb(*this); }
