#pragma once
// The current vertex colour, used where no colour array is set.

#include "Math_Color.h"
#include "Renderer_State.h"

namespace Renderer {

class CurrentColorState : public State {
public:
    CurrentColorState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const CurrentColorState& other) const {
        return color.r == other.color.r && color.g == other.color.g && color.b == other.color.b && color.a == other.color.a;
    }

    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Renderer
