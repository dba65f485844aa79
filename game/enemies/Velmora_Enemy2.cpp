#include "Velmora_Enemy2.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Enemy2, "Enemy2", "Velmora_Enemy2")

Enemy2::Enemy2(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Enemy2::Enemy2(const Enemy2& source) : Enemy(source) { SetName(ID_Enemy2); }

Enemy2* Enemy2::Clone() const { return new ("Velmora_Enemy2", __LINE__) Enemy2(*this); }
