#include "Velmora_UI_PauseMenu.h"

CORE_DEFINE_CLASS(UI_PauseMenu, "UI_PauseMenu", "Velmora_UI_PauseMenu")

UI_PauseMenu::UI_PauseMenu(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

UI_PauseMenu::UI_PauseMenu(const UI_PauseMenu& source) : Sprite(source), IsOpen(source.IsOpen) {}

void UI_PauseMenu::SetPaused(bool) {}

void UI_PauseMenu::DisableButtons() {}

void UI_PauseMenu::EnableButtons() {}

UI_PauseMenu* UI_PauseMenu::Clone() const {
    return new ("Velmora_UI_PauseMenu", __LINE__) UI_PauseMenu(*this);
}
