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

void StateList::Apply(IRenderer& renderer) const {
    for (const Entry& entry : entries) {
        State& state = *entry.state;
        switch (entry.kind) {
            case Kind::kCurrentColor:
                renderer.SetCurrentColor(static_cast<const CurrentColorState&>(state).color);
                break;
            case Kind::kTextureUnit0:
                renderer.SetTextureUnit0State(static_cast<const TexturingState&>(state));
                break;
            case Kind::kDepthBuffer:
                renderer.SetDepthBufferState(static_cast<const DepthBufferState&>(state));
                break;
            case Kind::kAlphaBlending:
                renderer.SetAlphaBlendingState(static_cast<const AlphaBlendingState&>(state));
                break;
            case Kind::kAlphaTesting:
                renderer.SetAlphaTestingState(static_cast<const AlphaTestingState&>(state));
                break;
            case Kind::kLighting:
                renderer.SetLightingState(static_cast<const LightingState&>(state));
                break;
            case Kind::kCulling:
                renderer.SetCullingState(static_cast<const CullingState&>(state));
                break;
            case Kind::kOther:
                state.Apply(renderer);
                break;
        }
    }
}

void StateList::Fetch(IRenderer& renderer) const {
    for (const Entry& entry : entries) {
        State& state = *entry.state;
        switch (entry.kind) {
            case Kind::kCurrentColor:
                static_cast<CurrentColorState&>(state).color = renderer.GetCurrentColor();
                break;
            case Kind::kTextureUnit0:
                renderer.GetTextureUnit0State(static_cast<TexturingState&>(state));
                break;
            case Kind::kDepthBuffer:
                renderer.GetDepthBufferState(static_cast<DepthBufferState&>(state));
                break;
            case Kind::kAlphaBlending:
                renderer.GetAlphaBlendingState(static_cast<AlphaBlendingState&>(state));
                break;
            case Kind::kAlphaTesting:
                renderer.GetAlphaTestingState(static_cast<AlphaTestingState&>(state));
                break;
            case Kind::kLighting:
                renderer.GetLightingState(static_cast<LightingState&>(state));
                break;
            case Kind::kCulling:
                renderer.GetCullingState(static_cast<CullingState&>(state));
                break;
            case Kind::kOther:
                state.Fetch(renderer);
                break;
        }
    }
}

}  // namespace Renderer
