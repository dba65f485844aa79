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

    bool operator==(const CurrentColorState& other) const;

    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Renderer
