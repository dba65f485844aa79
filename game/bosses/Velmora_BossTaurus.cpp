#include "Velmora_BossTaurus.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BossTaurus, "BossTaurus", "Velmora_BossTaurus")

BossTaurus::BossTaurus(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

BossTaurus::BossTaurus(const BossTaurus& source) : Enemy(source) { SetName(ID_TaurusBoss); }

BossTaurus* BossTaurus::Clone() const { return new ("Velmora_BossTaurus", __LINE__) BossTaurus(*this); }
