#include "Velmora_OptionButton.h"

CORE_DEFINE_CLASS(OptionButton, "OptionButton", "Velmora_OptionButton")

OptionButton::OptionButton(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

OptionButton::OptionButton(const OptionButton& source) : Sprite(source) {}

OptionButton* OptionButton::Clone() const {
    return new ("Velmora_OptionButton", __LINE__) OptionButton(*this);
}
