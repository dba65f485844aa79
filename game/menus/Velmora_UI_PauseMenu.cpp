#include "Velmora_UI_PauseMenu.h"

#include "Gui_HUD.h"
#include "Input_Keyboard.h"
#include "Velmora_BSprite.h"
#include "Velmora_LevelBase.h"
#include "Velmora_MenuButton.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(UI_PauseMenu, "UI_PauseMenu", "Velmora_UI_PauseMenu")

namespace {

// Both switches always hold the same value.
void SetPauseSwitches(uint8_t paused) {
    BSprite::Paused = paused;
    LevelBase::Paused = paused;
}

void SetMasterVolume(float volume) {
    if (Velmora* game = Velmora::GetGame())
        game->SetMasterVolume(volume);
}

}  // namespace

UI_PauseMenu::UI_PauseMenu(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

UI_PauseMenu::UI_PauseMenu(const UI_PauseMenu& source) : Sprite(source), IsOpen(source.IsOpen) {}

UI_PauseMenu* UI_PauseMenu::Clone() const {
    return new ("Velmora_UI_PauseMenu", __LINE__) UI_PauseMenu(*this);
}

void UI_PauseMenu::OnStart() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Quarrow::Layer* layer = level ? level->GetLayer(1) : nullptr;
    const auto find = [layer](const char* name) { return layer ? layer->FindGameObject<MenuButton>(name) : nullptr; };
    ResumeButton = find("PauseBtnResume");
    OptionsButton = find("PauseBtnOption");
    MenuBackButton = find("PauseBtnMenu");
    SetVisible(false);
    for (MenuButton* button : {ResumeButton, OptionsButton, MenuBackButton}) {
        if (button)
            button->SetVisible(false);
    }
    SetPauseSwitches(0);
    SetButtonsIgnoreClicks(1);
    SetMasterVolume(kPlayingVolume);
}

void UI_PauseMenu::Update(float) {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    if (!keyboard || !keyboard->IsTriggered(Input::kKeyEscape))
        return;
    IsOpen = IsOpen ? 0 : 1;
    SetPaused(IsOpen == 1);
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(IsOpen == 1);
}

void UI_PauseMenu::SetPaused(bool paused) {
    SetVisible(paused);
    for (MenuButton* button : {ResumeButton, OptionsButton, MenuBackButton}) {
        if (button)
            button->SetVisible(paused);
    }
    SetPauseSwitches(paused ? 1 : 0);
    SetButtonsIgnoreClicks(paused ? 0 : 1);
    SetMasterVolume(paused ? kPausedVolume : kPlayingVolume);
}

void UI_PauseMenu::DisableButtons() { SetButtonsIgnoreClicks(1); }

void UI_PauseMenu::EnableButtons() { SetButtonsIgnoreClicks(0); }

void UI_PauseMenu::SetButtonsIgnoreClicks(uint8_t ignore) {
    for (MenuButton* button : {ResumeButton, OptionsButton, MenuBackButton}) {
        if (button)
            button->IgnoreClicks = ignore;
    }
}
