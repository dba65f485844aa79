#pragma once
// The main menu: start, options, help, credits and exit, by mouse or by the
// arrow keys. The level shows one page at a time (main, help with three
// sub-pages, credits; the options page lies over the main page), keeps the
// keyboard selection over the five main buttons and plays the menu music.
// The buttons act by themselves and call back into the page operations.

#include <array>
#include <cstdint>
#include <string>

#include "Quarrow_Level.h"
#include "Quarrow_Sprite.h"

class MenuButton;

class LevelMainMenu : public Quarrow::Level {
    CORE_DECLARE_CLASS(LevelMainMenu)
public:
    LevelMainMenu() = default;

    // Finds the pages, shows the main page and starts the music. Runs
    // before the level's objects start.
    void OnStart() override;
    // The menu runs no script hooks.
    void OnEnd() override {}
    // The keyboard: selection, Return, Escape and the two stage jumps.
    void Update(float dt) override;

    void SelectNext();
    void SelectPrevious();

    void ShowHelp();
    void HideHelp();
    void NextHelpPage();
    void PreviousHelpPage();
    void ShowCredits();
    void HideCredits();
    // The background logo and the five main buttons; the options page keeps
    // them visible but deaf while it is open.
    void SetMainPage(bool visible, bool ignoreClicks);

    // The objects of layer 1 found at the start; null where one is missing.
    Quarrow::Sprite* StartButton = nullptr;
    Quarrow::Sprite* HelpButton = nullptr;
    Quarrow::Sprite* ExitButton = nullptr;
    Quarrow::Sprite* OptionsButton = nullptr;
    Quarrow::Sprite* CreditsButton = nullptr;
    // One frame per help page.
    Quarrow::Sprite* HelpSheet = nullptr;
    Quarrow::Sprite* NextPageButton = nullptr;
    Quarrow::Sprite* HelpBackButton = nullptr;
    Quarrow::Sprite* PreviousPageButton = nullptr;
    // The help page shown, 0 to 2.
    int32_t HelpPageIndex = 0;
    Quarrow::Sprite* BackgroundLogo = nullptr;
    Quarrow::Sprite* CreditsSheet = nullptr;
    Quarrow::Sprite* CreditsBackButton = nullptr;
    Quarrow::Sprite* OptionsPage = nullptr;

    // The main page's buttons in the order the keyboard selects them.
    std::array<std::string, 5> MenuButtonNames = {"BtnStart", "BtnOptions", "BtnHelp", "BtnCredits", "BtnExit"};
    // Index into MenuButtonNames of the button the keyboard selected; -1 for none.
    int32_t Selection = -1;

private:
    // Steps the keyboard selection by +1 or -1 with wrap-around.
    void MoveSelection(int32_t step);
    // Return on the selected button.
    void ActivateSelection();
    void StartMusic();
    MenuButton* FindMenuButton(const std::string& name) const;
    // The main page's five buttons: start, help, options, credits, exit.
    std::array<Quarrow::Sprite*, 5> MainPageButtons() const;
};
