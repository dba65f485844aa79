#pragma once
// A render state captures one kind of fixed-function pipeline state. It
// pushes its values into a renderer (Apply), takes the renderer's current
// values (Fetch), falls back to its kind's defaults (Reset) and copies itself
// (Clone). The kind of a state is its dynamic class. States are never
// streamed. Assigning one state to another copies its values only: each
// keeps its own reference count.

#include "Core_Object.h"

namespace Renderer {

class IRenderer;

class State : public Core::Object {
public:
    State() = default;
    State(const State&) = default;
    State& operator=(const State&) = default;

    State* Clone() const override;
    virtual void Apply(IRenderer& renderer);
    virtual void Fetch(IRenderer& renderer);
    virtual void Reset();
};

}  // namespace Renderer
