#include "Renderer_StateList.h"

#include <typeinfo>

#include "Renderer_AlphaBlendingState.h"
#include "Renderer_AlphaTestingState.h"
#include "Renderer_CullingState.h"
#include "Renderer_CurrentColorState.h"
#include "Renderer_DepthBufferState.h"
#include "Renderer_IRenderer.h"
#include "Renderer_LightingState.h"
#include "Renderer_TexturingState.h"

namespace Renderer {

StateList::StateList(const StateList& other) {
    entries.reserve(other.entries.size());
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

int32_t StateList::Put(State* state) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // A state's kind is its dynamic class.
        if (typeid(*entries[i].state) == typeid(*state)) {
            entries[i].state = state;
            return static_cast<int32_t>(i);
        }
    }
    Append(state);
    return static_cast<int32_t>(entries.size()) - 1;
}

void StateList::Append(State* state) { entries.push_back(Entry{state, KindOf(*state)}); }

namespace {

// What applying and fetching do with each directly called kind: one overload
// per kind, so that the kind switch below is written once for both.
struct PushToRenderer {
    IRenderer& renderer;
    void operator()(CurrentColorState& state) const { renderer.SetCurrentColor(state.color); }
    void operator()(TexturingState& state) const { renderer.SetTextureUnit0State(state); }
    void operator()(DepthBufferState& state) const { renderer.SetDepthBufferState(state); }
    void operator()(AlphaBlendingState& state) const { renderer.SetAlphaBlendingState(state); }
    void operator()(AlphaTestingState& state) const { renderer.SetAlphaTestingState(state); }
    void operator()(LightingState& state) const { renderer.SetLightingState(state); }
    void operator()(CullingState& state) const { renderer.SetCullingState(state); }
    void operator()(State& state) const { state.Apply(renderer); }
};

struct PullFromRenderer {
    IRenderer& renderer;
    void operator()(CurrentColorState& state) const { state.color = renderer.GetCurrentColor(); }
    void operator()(TexturingState& state) const { renderer.GetTextureUnit0State(state); }
    void operator()(DepthBufferState& state) const { renderer.GetDepthBufferState(state); }
    void operator()(AlphaBlendingState& state) const { renderer.GetAlphaBlendingState(state); }
    void operator()(AlphaTestingState& state) const { renderer.GetAlphaTestingState(state); }
    void operator()(LightingState& state) const { renderer.GetLightingState(state); }
    void operator()(CullingState& state) const { renderer.GetCullingState(state); }
    void operator()(State& state) const { state.Fetch(renderer); }
};

}  // namespace

template <typename Action>
void StateList::ForEach(Action action) const {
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

void StateList::Apply(IRenderer& renderer) const { ForEach(PushToRenderer{renderer}); }

void StateList::Fetch(IRenderer& renderer) const { ForEach(PullFromRenderer{renderer}); }

}  // namespace Renderer
