#pragma once
// One pass of a technique: the render states applied, in order, before the
// geometry is drawn. A pass holds at most one state of each kind.

#include <cstdint>
#include <vector>

#include "Core_Object.h"
#include "Renderer_State.h"
#include "Renderer_StateList.h"

namespace Renderer {

class Pass : public Core::Object {
public:
    Pass() = default;
    // Every state is cloned: the copy shares none of its source's states.
    Pass(const Pass& other);

    Pass* Clone() const override;

    // Replaces the state of the same kind in place, else appends; returns the
    // index at which the state stands (-1 for a null state, which is ignored).
    int32_t AddState(State* state);
    Core::SmartPointer<State> GetState(int32_t index) const { return states.Get(index); }
    int32_t GetStateCount() const { return states.GetCount(); }

    // Applies every state to the current renderer, in list order.
    void Apply() const;

private:
    StateList states;
};

}  // namespace Renderer
