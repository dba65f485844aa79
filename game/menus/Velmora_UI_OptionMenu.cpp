#include "Velmora_UI_OptionMenu.h"

CORE_DEFINE_CLASS(UI_OptionMenu, "UI_OptionMenu", "Velmora_UI_OptionMenu")

UI_OptionMenu::UI_OptionMenu(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

UI_OptionMenu::UI_OptionMenu(const UI_OptionMenu& source) : Sprite(source) {}

UI_OptionMenu* UI_OptionMenu::Clone() const {
    return new ("Velmora_UI_OptionMenu", __LINE__) UI_OptionMenu(*this);
}
