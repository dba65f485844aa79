#include "Velmora_MenuButton.h"

#include <string>

#include "Gui_HUD.h"
#include "Velmora_LevelMainMenu.h"
#include "Velmora_UI_LoadingScreen.h"
#include "Velmora_UI_OptionMenu.h"
#include "Velmora_UI_PauseMenu.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(MenuButton, "MenuButton", "Velmora_MenuButton")

namespace {

// Pixels the clickable area stays inside the frame at the bottom and the top.
constexpr int32_t kHitInset = 10;

Quarrow::Level* CurrentLevel() {
    const Velmora* game = Velmora::GetGame();
    return game ? game->GetCurrentLevel() : nullptr;
}

// The object of that name and class in the current level's layer 1.
template <class T>
T* FindInObjectLayer(const std::string& name) {
    const Quarrow::Level* level = CurrentLevel();
    const Quarrow::Layer* layer = level ? level->GetLayer(1) : nullptr;
    return layer ? layer->FindGameObject<T>(name) : nullptr;
}

// Without a black screen a fade request does nothing.
void FadeTo(const std::string& levelName) {
    if (UI_LoadingScreen* blackScreen = FindInObjectLayer<UI_LoadingScreen>("UI_BlackScreen"))
        blackScreen->FadeTo(levelName);
}

UI_OptionMenu* OptionPage() { return FindInObjectLayer<UI_OptionMenu>("OptionScreen"); }
UI_PauseMenu* PauseMenu() { return FindInObjectLayer<UI_PauseMenu>("UI_PauseMenu"); }

// The main menu's page operations act only when the main menu is current.
LevelMainMenu* MainMenu() { return dynamic_cast<LevelMainMenu*>(CurrentLevel()); }

void ShowOptionPage() {
    if (UI_OptionMenu* page = OptionPage())
        page->Show();
}

void ResumeFromPause() {
    if (UI_PauseMenu* pause = PauseMenu()) {
        pause->IsOpen = 0;
        pause->SetPaused(false);
    }
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(false);
}

void CloseOptionPage() {
    if (UI_OptionMenu* page = OptionPage())
        page->Hide();
    // The main menu has no pause menu.
    if (UI_PauseMenu* pause = PauseMenu())
        pause->EnableButtons();
}

void OpenOptionsFromPause() {
    ShowOptionPage();
    if (UI_PauseMenu* pause = PauseMenu())
        pause->DisableButtons();
}

void QuitVelmora() {
    if (Velmora* game = Velmora::GetGame())
        game->Quit();
}

void ReplayCurrentLevel() {
    if (const Quarrow::Level* level = CurrentLevel())
        FadeTo(level->GetName());
}

// After a won stage: the next stage, or the menu after the last one.
void GoToNextStage() {
    const Quarrow::Level* level = CurrentLevel();
    if (!level)
        return;
    static const struct {
        const char* stage;
        const char* next;
    } kNextStage[] = {{"Level1", "Level2"}, {"Level2", "Level3"}, {"Level3", "LevelMainMenu"}};
    for (const auto& row : kNextStage) {
        if (level->GetName() == row.stage) {
            FadeTo(row.next);
            return;
        }
    }
}

template <void (LevelMainMenu::*Page)()>
void OnMainMenu() {
    if (LevelMainMenu* menu = MainMenu())
        (menu->*Page)();
}

struct ButtonAction {
    const char* name;
    void (*act)();
};

// Every button name that acts, in the order names are matched.
const ButtonAction kActions[] = {
    {"BtnStart", [] { FadeTo("Level1"); }},
    {"BtnOptions", ShowOptionPage},
    {"PauseBtnOption", OpenOptionsFromPause},
    {"BtnCredits", OnMainMenu<&LevelMainMenu::ShowCredits>},
    {"BtnHelp", OnMainMenu<&LevelMainMenu::ShowHelp>},
    {"BtnExit", QuitVelmora},
    {"BtnMainMenu", OnMainMenu<&LevelMainMenu::HideHelp>},
    {"BtnNext", OnMainMenu<&LevelMainMenu::NextHelpPage>},
    {"BtnPrevious", OnMainMenu<&LevelMainMenu::PreviousHelpPage>},
    {"BtnBack", OnMainMenu<&LevelMainMenu::HideCredits>},
    {"BtnOk", CloseOptionPage},
    {"PauseBtnResume", ResumeFromPause},
    {"UI_ScoreWinBtnMenu", [] { FadeTo("LevelMainMenu"); }},
    {"UI_ScoreLoseBtnMenu", [] { FadeTo("LevelMainMenu"); }},
    {"PauseBtnMenu", [] { FadeTo("LevelMainMenu"); }},
    {"UI_ScoreLoseBtnReplay", ReplayCurrentLevel},
    {"UI_ScoreWinBtnNext", GoToNextStage},
};

}  // namespace

MenuButton::MenuButton(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

MenuButton::MenuButton(const MenuButton& source) : Sprite(source) {}

MenuButton* MenuButton::Clone() const { return new ("Velmora_MenuButton", __LINE__) MenuButton(*this); }

void MenuButton::OnStart() {
    // Computed once: a button moved or rescaled later keeps its first area.
    HitArea = ScreenRectangle::AroundSprite(*this, GetScaleX(), GetScaleY(), kHitInset);
    HoldHighlight = 0;
}

void MenuButton::Update(float) {
    if (!GetVisible() || IgnoreClicks == 1)
        return;
    int32_t x = 0;
    int32_t y = 0;
    MouseFromScreenCentre(x, y);
    if (!HitArea.Contains(x, y)) {
        if (HoldHighlight != 1)
            SetCurrentFrameIndex(0, false);
        return;
    }
    HoldHighlight = 0;
    // The mouse takes over from the main menu's keyboard selection.
    const Quarrow::Level* level = CurrentLevel();
    if (level && level->GetName() == "LevelMainMenu") {
        if (LevelMainMenu* menu = MainMenu())
            menu->Selection = -1;
    }
    SetCurrentFrameIndex(1, false);
    if (LeftButtonPressed())
        PerformAction();
}

void MenuButton::PerformAction() const {
    for (const ButtonAction& action : kActions) {
        if (GetName() == action.name) {
            action.act();
            return;
        }
    }
}
