#pragma once
// The states a pass applies or a technique saves and restores, in order.
// The kinds drawing sets back and forth for every element are pushed and
// fetched with a direct call on the renderer: one indirect call each instead
// of two, and each kind from a call site of its own, which the processor
// predicts far better than one site jumping to a different state each time.
// Every other kind goes through the state's own virtual functions. Either
// way the renderer receives exactly the same calls.

#include <cstdint>
#include <vector>

#include "Core_Object.h"
#include "Renderer_State.h"

namespace Renderer {

class IRenderer;

class StateList {
public:
    StateList() = default;
    // Every state is cloned: the copy shares none of its source's states.
    StateList(const StateList& other);
    StateList& operator=(const StateList&) = delete;

    // Replaces the state of the same kind in place, else appends; returns the
    // index at which the state stands.
    int32_t Put(State* state);
    // Appends without looking for a state of the same kind.
    void Append(State* state);
    void Clear() { entries.clear(); }

    State* Get(int32_t index) const { return entries[index].state.Get(); }
    int32_t GetCount() const { return static_cast<int32_t>(entries.size()); }

    // Applies (or fetches) every state, in list order.
    void Apply(IRenderer& renderer) const;
    void Fetch(IRenderer& renderer) const;

private:
    // The kinds called directly; kOther is any other dynamic class.
    enum class Kind : uint8_t {
        kOther,
        kCurrentColor,
        kTextureUnit0,
        kDepthBuffer,
        kAlphaBlending,
        kAlphaTesting,
        kLighting,
        kCulling,
    };

    struct Entry {
        Core::SmartPointer<State> state;
        Kind kind;
    };

    static Kind KindOf(const State& state);
    // Calls the action with every state, as its directly called kind where it
    // is one, in list order.
    template <typename Action>
    void ForEach(Action action) const;

    std::vector<Entry> entries;
};

}  // namespace Renderer
