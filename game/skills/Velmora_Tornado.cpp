#include "Velmora_Tornado.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(Tornado, "Tornado", "Velmora_Tornado")

Tornado::Tornado(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Tornado::Tornado(const Tornado& source)
    : BSprite(source),
      Direction(source.Direction) { SetName(ID_Tornado); }

Tornado* Tornado::Clone() const { return new ("Velmora_Tornado", __LINE__) Tornado(*this); }
