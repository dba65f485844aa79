#pragma once
// The states a pass applies or a technique saves and restores, in order.
// The kinds drawing sets back and forth for every element are pushed and
// fetched with a direct call on the renderer: one indirect call each instead
// of two, and each kind from a call site of its own, which the processor
// predicts far better than one site jumping to a different state each time.
// Every other kind goes through the state's own virtual functions. Either
// way the renderer receives exactly the same calls. A renderer may take a
// whole list at once (IRenderer::ApplyStates) and make those calls without
// going through its own table of virtual functions.

#include <cstdint>
#include <vector>

#include "Core_Object.h"
#include "Renderer_AlphaBlendingState.h"
#include "Renderer_AlphaTestingState.h"
#include "Renderer_CullingState.h"
#include "Renderer_CurrentColorState.h"
#include "Renderer_DepthBufferState.h"
#include "Renderer_LightingState.h"
#include "Renderer_State.h"
#include "Renderer_TexturingState.h"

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

    // Applies (or fetches) every state, in list order, through the
    // renderer's ApplyStates (FetchStates).
    void Apply(IRenderer& renderer) const;
    void Fetch(IRenderer& renderer) const;
    // The same, one virtual call on the renderer or the state for each state.
    void ApplyEach(IRenderer& renderer) const;
    void FetchEach(IRenderer& renderer) const;

    // Calls the action with every state, as its directly called kind where it
    // is one (a CurrentColorState, TexturingState of unit 0, DepthBufferState,
    // AlphaBlendingState, AlphaTestingState, LightingState or CullingState),
    // else as a State, in list order.
    template <typename Action>
    void ForEach(Action&& action) const;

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

    std::vector<Entry> entries;
};

// What applying and fetching do with each directly called kind, for a
// renderer of class R: one overload per kind, so that the kind switch is
// written once for both. Through a final class R the calls are direct.
template <typename R>
struct StatePusher {
    R& renderer;
    void operator()(CurrentColorState& state) const { renderer.SetCurrentColor(state.color); }
    void operator()(TexturingState& state) const { renderer.SetTextureUnit0State(state); }
    void operator()(DepthBufferState& state) const { renderer.SetDepthBufferState(state); }
    void operator()(AlphaBlendingState& state) const { renderer.SetAlphaBlendingState(state); }
    void operator()(AlphaTestingState& state) const { renderer.SetAlphaTestingState(state); }
    void operator()(LightingState& state) const { renderer.SetLightingState(state); }
    void operator()(CullingState& state) const { renderer.SetCullingState(state); }
    void operator()(State& state) const { state.Apply(renderer); }
};

template <typename R>
struct StatePuller {
    R& renderer;
    void operator()(CurrentColorState& state) const { state.color = renderer.GetCurrentColor(); }
    void operator()(TexturingState& state) const { renderer.GetTextureUnit0State(state); }
    void operator()(DepthBufferState& state) const { renderer.GetDepthBufferState(state); }
    void operator()(AlphaBlendingState& state) const { renderer.GetAlphaBlendingState(state); }
    void operator()(AlphaTestingState& state) const { renderer.GetAlphaTestingState(state); }
    void operator()(LightingState& state) const { renderer.GetLightingState(state); }
    void operator()(CullingState& state) const { renderer.GetCullingState(state); }
    void operator()(State& state) const { state.Fetch(renderer); }
};

template <typename Action>
void StateList::ForEach(Action&& action) const {
    for (const Entry& entry : entries) {
        State& state = *entry.state;
        switch (entry.kind) {
            case Kind::kCurrentColor:
                action(static_cast<CurrentColorState&>(state));
                break;
            case Kind::kTextureUnit0:
                action(static_cast<TexturingState&>(state));
                break;
            case Kind::kDepthBuffer:
                action(static_cast<DepthBufferState&>(state));
                break;
            case Kind::kAlphaBlending:
                action(static_cast<AlphaBlendingState&>(state));
                break;
            case Kind::kAlphaTesting:
                action(static_cast<AlphaTestingState&>(state));
                break;
            case Kind::kLighting:
                action(static_cast<LightingState&>(state));
                break;
            case Kind::kCulling:
                action(static_cast<CullingState&>(state));
                break;
            case Kind::kOther:
                action(state);
                break;
        }
    }
}

}  // namespace Renderer
