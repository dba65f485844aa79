#include "Velmora_ExplodingArrow.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(ExplodingArrow, "ExplodingArrow", "Velmora_ExplodingArrow")

ExplodingArrow::ExplodingArrow(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

ExplodingArrow::ExplodingArrow(const ExplodingArrow& source) : Bullet(source) { SetName(ID_ExplodingArrow); }

ExplodingArrow* ExplodingArrow::Clone() const {
    return new ("Velmora_ExplodingArrow", __LINE__) ExplodingArrow(*this);
}
