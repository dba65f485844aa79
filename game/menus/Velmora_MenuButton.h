#pragma once
// A button of the menus and result screens. It acts where the level places it,
// so it is no template.

#include <cstdint>
#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

class MenuButton : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(MenuButton)
public:
    // The registry's factory: no animations until loaded.
    MenuButton() = default;
    // The object the level content builds.
    explicit MenuButton(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy, keeping the name of its source.
    MenuButton(const MenuButton& source);

    MenuButton* Clone() const override;

    // While set the button neither highlights nor acts.
    uint8_t IgnoreClicks = 0;
    // While set the button keeps its frame when the mouse is outside.
    uint8_t HoldHighlight = 0;
};
