#pragma once
// A stage's pause menu.

#include <cstdint>
#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

class UI_PauseMenu : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(UI_PauseMenu)
public:
    // The registry's factory: no animations until loaded.
    UI_PauseMenu() = default;
    // The object the level content builds.
    explicit UI_PauseMenu(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy, keeping the name of its source.
    UI_PauseMenu(const UI_PauseMenu& source);

    UI_PauseMenu* Clone() const override;

    // Sets both pause switches and the master volume for a pause or its end.
    void SetPaused(bool paused);
    // The pause buttons stop or go on taking clicks while the option page is open.
    void DisableButtons();
    void EnableButtons();

    // Set while the pause menu is open.
    uint8_t IsOpen = 0;
};
