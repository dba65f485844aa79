#pragma once
// A radio button of the options page. Its frame is its state (1 marked,
// 0 not); a press inside its unscaled frame writes the game's switch of its
// pair, marks it and unmarks its partner. There is no hover frame.

#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_ScreenRectangle.h"

class OptionButton : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(OptionButton)
public:
    // The registry's factory: no animations until loaded.
    OptionButton() = default;
    // The object the level content builds.
    explicit OptionButton(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy of the sprite, keeping the name of its source; its area is
    // computed when it starts.
    OptionButton(const OptionButton& source);

    OptionButton* Clone() const override;
    // Computes the area and hides the button until the page opens. No
    // script hooks.
    void OnStart() override;
    void OnEnd() override {}
    void Update(float dt) override;

    // The clickable area: the frame around the position, neither scaled
    // nor inset.
    ScreenRectangle HitArea;
};
