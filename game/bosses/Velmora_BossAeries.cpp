#include "Velmora_BossAeries.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BossAeries, "BossAeries", "Velmora_BossAeries")

BossAeries::BossAeries(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

BossAeries::BossAeries(const BossAeries& source) : Enemy(source) { SetName(ID_AeriesBoss); }

BossAeries* BossAeries::Clone() const { return new ("Velmora_BossAeries", __LINE__) BossAeries(*this); }
