#include "Velmora_MenuButton.h"

CORE_DEFINE_CLASS(MenuButton, "MenuButton", "Velmora_MenuButton")

MenuButton::MenuButton(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

MenuButton::MenuButton(const MenuButton& source)
    : Sprite(source),
      IgnoreClicks(source.IgnoreClicks),
      HoldHighlight(source.HoldHighlight) {}

MenuButton* MenuButton::Clone() const { return new ("Velmora_MenuButton", __LINE__) MenuButton(*this); }
