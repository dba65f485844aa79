#pragma once
// A stage's pause menu: the panel "UI_PauseMenu" with its three buttons
// "PauseBtnResume", "PauseBtnOption" and "PauseBtnMenu". Escape opens and
// closes it. While it is open both pause switches are set (the gameplay
// sprites' and the stage's), the master volume is halved and the cursor is
// shown; the menu and the other screen objects run on, as they are no
// gameplay sprites.

#include <cstdint>
#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

class MenuButton;

class UI_PauseMenu : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(UI_PauseMenu)
public:
    // The registry's factory: no animations until loaded.
    UI_PauseMenu() = default;
    // The object the level content builds.
    explicit UI_PauseMenu(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy, keeping the name of its source; it finds its buttons when it
    // starts.
    UI_PauseMenu(const UI_PauseMenu& source);

    UI_PauseMenu* Clone() const override;
    // Finds the buttons and starts closed: hidden, both switches clear and
    // full volume, whatever an earlier level left behind. No script hooks.
    void OnStart() override;
    void OnEnd() override {}
    // Each press of Escape opens or closes the menu.
    void Update(float dt) override;

    // Shows or hides the menu and its buttons and sets both pause switches,
    // the buttons' clicks and the master volume to match. Leaves IsOpen to
    // the caller.
    void SetPaused(bool paused);
    // The pause buttons stop or go on taking clicks while the option page is open.
    void DisableButtons();
    void EnableButtons();

    // The master volume while paused and while playing.
    static constexpr float kPausedVolume = 0.5f;
    static constexpr float kPlayingVolume = 1.0f;

    // Set while the pause menu is open.
    uint8_t IsOpen = 0;
    // The three buttons in layer 1, null where one is missing.
    MenuButton* ResumeButton = nullptr;
    MenuButton* OptionsButton = nullptr;
    MenuButton* MenuBackButton = nullptr;

private:
    void SetButtonsIgnoreClicks(uint8_t ignore);
};
