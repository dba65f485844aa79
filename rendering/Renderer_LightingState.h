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

    bool operator==(const LightingState& other) const {
        return enabled == other.enabled && localViewer == other.localViewer && modelAmbient.r == other.modelAmbient.r &&
               modelAmbient.g == other.modelAmbient.g && modelAmbient.b == other.modelAmbient.b &&
               modelAmbient.a == other.modelAmbient.a;
    }

    Math::Color modelAmbient{0.2f, 0.2f, 0.2f, 1.0f};
    bool localViewer = true;
    bool enabled = false;
};

}  // namespace Renderer
