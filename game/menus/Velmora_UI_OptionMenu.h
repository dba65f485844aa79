#pragma once
// The options page: music, effects and display.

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
    // A copy, keeping the name of its source.
    UI_OptionMenu(const UI_OptionMenu& source);

    UI_OptionMenu* Clone() const override;
};
