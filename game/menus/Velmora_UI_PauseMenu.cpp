#include "Velmora_UI_PauseMenu.h"

CORE_DEFINE_CLASS(UI_PauseMenu, "UI_PauseMenu", "Velmora_UI_PauseMenu")

UI_PauseMenu::UI_PauseMenu(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

UI_PauseMenu::UI_PauseMenu(const UI_PauseMenu& source) : Sprite(source), IsOpen(source.IsOpen) {}

UI_PauseMenu* UI_PauseMenu::Clone() const {
    return new ("Velmora_UI_PauseMenu", __LINE__) UI_PauseMenu(*this);
}
