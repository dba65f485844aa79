#include "Velmora_BossGemeni.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BossGemeni, "BossGemeni", "Velmora_BossGemeni")

BossGemeni::BossGemeni(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

BossGemeni::BossGemeni(const BossGemeni& source) : Enemy(source) { SetName(ID_BossGemeni); }

BossGemeni* BossGemeni::Clone() const { return new ("Velmora_BossGemeni", __LINE__) BossGemeni(*this); }
