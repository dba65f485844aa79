/*
 * Keeps an ordered list of states, each stored with a kind worked out once on insertion, so that
 * walking the list needs no type lookup. Apply and Fetch hand the whole list to the renderer,
 * while ApplyEach and FetchEach walk it here through ForEach.
 */
#include "Renderer_StateList.h"

#include <typeinfo>

#include "Renderer_IRenderer.h"

namespace Renderer {

StateList::StateList(const StateList& other) {
    entries.reserve(other.entries.size());
    // The kind is copied, not worked out again, which relies on Clone returning the same dynamic
    // class.
    for (const Entry& entry : other.entries)
        entries.push_back(Entry{entry.state->Clone(), entry.kind});
}

// Only the exact class counts: a class derived from one of these kinds may
// apply itself differently.
StateList::Kind StateList::KindOf(const State& state) {
    const std::type_info& type = typeid(state);
    if (type == typeid(CurrentColorState))
        return Kind::kCurrentColor;
    if (type == typeid(TextureUnit0State))
        return Kind::kTextureUnit0;
    if (type == typeid(DepthBufferState))
        return Kind::kDepthBuffer;
    if (type == typeid(AlphaBlendingState))
        return Kind::kAlphaBlending;
    if (type == typeid(AlphaTestingState))
        return Kind::kAlphaTesting;
    if (type == typeid(LightingState))
        return Kind::kLighting;
    if (type == typeid(CullingState))
        return Kind::kCulling;
    return Kind::kOther;
}

// The state must not be null, since its dynamic class is read. If Append has left several states
// of one class, only the first is replaced.
int32_t StateList::Put(State* state) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // A state's kind is its dynamic class.
        const State& held = *entries[i].state;
        if (typeid(held) == typeid(*state)) {
            // The stored kind stays valid because both states have the same dynamic class.
            entries[i].state = state;
            return static_cast<int32_t>(i);
        }
    }
    Append(state);
    return static_cast<int32_t>(entries.size()) - 1;
}

void StateList::Append(State* state) { entries.push_back(Entry{state, KindOf(*state)}); }

void StateList::Apply(IRenderer& renderer) const { renderer.ApplyStates(*this); }

void StateList::Fetch(IRenderer& renderer) const { renderer.FetchStates(*this); }

void StateList::ApplyEach(IRenderer& renderer) const { ForEach(StatePusher<IRenderer>{renderer}); }

void StateList::FetchEach(IRenderer& renderer) const { ForEach(StatePuller<IRenderer>{renderer}); }

}  // namespace Renderer
