#include "Velmora_Enemy1Elite.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Enemy1Elite, "Enemy1Elite", "Velmora_Enemy1Elite")

Enemy1Elite::Enemy1Elite(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

Enemy1Elite::Enemy1Elite(const Enemy1Elite& source) : Enemy(source) { SetName(ID_Enemy1Elite); }

Enemy1Elite* Enemy1Elite::Clone() const { return new ("Velmora_Enemy1Elite", __LINE__) Enemy1Elite(*this); }
