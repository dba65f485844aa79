#pragma once
// The options page: music, effects and display. It keeps its six radio
// buttons and "BtnOk" and shows or hides them with itself; on the main menu
// the main page stays visible under it with its buttons deaf.

#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

class UI_OptionMenu : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(UI_OptionMenu)
public:
    // The registry's factory: no animations until loaded.
    UI_OptionMenu() = default;
    // The object the level content builds.
    explicit UI_OptionMenu(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy of the sprite, keeping the name of its source; it finds its
    // controls when it starts.
    UI_OptionMenu(const UI_OptionMenu& source);

    UI_OptionMenu* Clone() const override;
    // Finds the page's controls and closes the page. No script hooks.
    void OnStart() override;
    void OnEnd() override {}
    void Update(float) override {}

    void Show();
    void Hide();

    // The page's controls in layer 1, null where one is missing.
    Quarrow::Sprite* MusicOnRadio = nullptr;
    Quarrow::Sprite* MusicOffRadio = nullptr;
    Quarrow::Sprite* EffectsOnRadio = nullptr;
    Quarrow::Sprite* EffectsOffRadio = nullptr;
    Quarrow::Sprite* WindowRadio = nullptr;
    Quarrow::Sprite* FullScreenRadio = nullptr;
    Quarrow::Sprite* OkButton = nullptr;

private:
    // Shows or hides the controls, then the page; on the main menu the main
    // page takes clicks only while the options page is closed.
    void SetOpen(bool open);
};
