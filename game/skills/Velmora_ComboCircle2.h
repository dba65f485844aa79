#pragma once
// The indicator of the second held card, circling the ship opposite the first.
// A copy keeps its name.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class ComboCircle2 : public BSprite {
    CORE_DECLARE_CLASS(ComboCircle2)
public:
    // The registry's factory: no animations until loaded.
    ComboCircle2() = default;
    // The template the level content builds.
    explicit ComboCircle2(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source; its orbit starts afresh.
    ComboCircle2(const ComboCircle2& source);

    ComboCircle2* Clone() const override;
    // Bypasses the gameplay gate: the indicators act while paused.
    void Update(float dt) override;

    // Radians; the indicator stands opposite this angle on the circle.
    float OrbitAngle = 0.0f;
};
