#pragma once
// Fixed-function lighting: on or off, the light model's ambient colour and
// whether specular highlights are computed from the viewer's position.

#include "Math_Color.h"
#include "Renderer_State.h"

namespace Renderer {

class LightingState : public State {
public:
    LightingState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const LightingState& other) const;

    Math::Color modelAmbient{0.2f, 0.2f, 0.2f, 1.0f};
    bool localViewer = true;
    bool enabled = false;
};

}  // namespace Renderer
