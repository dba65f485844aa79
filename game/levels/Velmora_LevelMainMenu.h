#pragma once
// The main menu: start, options, help, credits and exit, by mouse or by the
// arrow keys.

#include <array>
#include <cstdint>
#include <string>

#include "Quarrow_Level.h"

class LevelMainMenu : public Quarrow::Level {
    CORE_DECLARE_CLASS(LevelMainMenu)
public:
    LevelMainMenu() = default;

    // The menu runs no script hooks.
    void OnStart() override {}
    void OnEnd() override {}
    void Update(float) override {}

    // The main page's buttons in the order the keyboard selects them.
    std::array<std::string, 5> MenuButtonNames = {"BtnStart", "BtnOptions", "BtnHelp", "BtnCredits", "BtnExit"};
    // Index into MenuButtonNames of the button the keyboard selected; -1 for none.
    int32_t Selection = -1;
};
