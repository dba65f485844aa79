#include "Renderer_Pass.h"

#include <typeinfo>

#include "Renderer_IRenderer.h"

namespace Renderer {

Pass::Pass(const Pass& other) : Core::Object(other) {
    states.reserve(other.states.size());
    for (const Core::SmartPointer<State>& state : other.states)
        states.emplace_back(state->Clone());
}

Pass* Pass::Clone() const { return new ("Renderer_Pass", __LINE__) Pass(*this); }

int32_t Pass::AddState(State* state) {
    if (!state)
        return -1;
    for (size_t i = 0; i < states.size(); ++i) {
        // A state's kind is its dynamic class.
        if (typeid(*states[i]) == typeid(*state)) {
            states[i] = state;
            return static_cast<int32_t>(i);
        }
    }
    states.emplace_back(state);
    return static_cast<int32_t>(states.size()) - 1;
}

void Pass::Apply() const {
    const Core::SmartPointer<IRenderer> renderer = IRenderer::GetInstance();
    if (!renderer)
        return;
    for (const Core::SmartPointer<State>& state : states)
        state->Apply(*renderer);
}

}  // namespace Renderer
