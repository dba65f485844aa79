#include "Velmora_ComboCircle1.h"

CORE_DEFINE_CLASS(ComboCircle1, "ComboCircle1", "Velmora_ComboCircle1")

ComboCircle1::ComboCircle1(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

ComboCircle1::ComboCircle1(const ComboCircle1& source) : BSprite(source) {}

ComboCircle1* ComboCircle1::Clone() const {
    return new ("Velmora_ComboCircle1", __LINE__) ComboCircle1(*this);
}
