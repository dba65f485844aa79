#include "Renderer_State.h"

namespace Renderer {

State* State::Clone() const { return new ("Renderer_State", __LINE__) State(*this); }

// The base state carries no pipeline values.
void State::Apply(IRenderer&) {}

void State::Fetch(IRenderer&) {}

void State::Reset() {}

}  // namespace Renderer
