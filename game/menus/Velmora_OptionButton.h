#pragma once
// A radio or OK button of the options page.

#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

class OptionButton : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(OptionButton)
public:
    // The registry's factory: no animations until loaded.
    OptionButton() = default;
    // The object the level content builds.
    explicit OptionButton(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy, keeping the name of its source.
    OptionButton(const OptionButton& source);

    OptionButton* Clone() const override;
};
