#include "Velmora_Enemy1.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Enemy1, "Enemy1", "Velmora_Enemy1")

Enemy1::Enemy1(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Enemy1::Enemy1(const Enemy1& source) : Enemy(source) { SetName(ID_Enemy1); }

Enemy1* Enemy1::Clone() const { return new ("Velmora_Enemy1", __LINE__) Enemy1(*this); }
