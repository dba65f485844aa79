#pragma once
// A button of the menus and result screens. It acts where the level places it,
// so it is no template. It shows frame 0, frame 1 while the mouse is over it,
// and on a press of the left button performs the action its object name
// selects; a name without an action only highlights.

#include <cstdint>
#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_ScreenRectangle.h"

class MenuButton : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(MenuButton)
public:
    // The registry's factory: no animations until loaded.
    MenuButton() = default;
    // The object the level content builds.
    explicit MenuButton(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy of the sprite, keeping the name of its source; its own fields
    // start cleared.
    MenuButton(const MenuButton& source);

    MenuButton* Clone() const override;
    // No script hooks: the game gives no object a script.
    void OnStart() override;
    void OnEnd() override {}
    void Update(float dt) override;

    // The clickable area, computed once when the button starts: the scaled
    // frame, 10 pixels shorter at the bottom and at the top.
    ScreenRectangle HitArea;
    // While set the button neither highlights nor acts.
    uint8_t IgnoreClicks = 0;
    // While set the button keeps its frame when the mouse is outside.
    uint8_t HoldHighlight = 0;

private:
    // The action of the button's name; nothing for a name without one.
    void PerformAction() const;
};
