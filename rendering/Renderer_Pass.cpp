/*
 * Collects render states into a pass and applies them to the current renderer.
 */
#include "Renderer_Pass.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

Pass::Pass(const Pass& other) : Core::Object(other), states(other.states) {}

Pass* Pass::Clone() const { return new ("Renderer_Pass", __LINE__) Pass(*this); }

int32_t Pass::AddState(State* state) {
    if (!state)
        return -1;
    return states.Put(state);
}

void Pass::Apply() const {
    IRenderer* renderer = IRenderer::GetCurrent();
    // With no current renderer, no state is applied and nothing is reported.
    if (!renderer)
        return;
    states.Apply(*renderer);
}

}  // namespace Renderer
