#include "Velmora_Ice.h"

CORE_DEFINE_CLASS(Ice, "Ice", "Velmora_Ice")

Ice::Ice(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

// Unlike every other kind, an ice block keeps its template's name.
Ice::Ice(const Ice& source) : BSprite(source) {}

Ice* Ice::Clone() const { return new ("Velmora_Ice", __LINE__) Ice(*this); }
