#include "Renderer_Technique.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>

#include "Renderer_IRenderer.h"

namespace Renderer {

Technique::Technique(const Technique& other) : Core::Object(other) {
    passes.reserve(other.passes.size());
    for (const Core::SmartPointer<Pass>& pass : other.passes)
        passes.emplace_back(pass->Clone());
    savedStates.reserve(other.savedStates.size());
    for (const Core::SmartPointer<State>& state : other.savedStates)
        savedStates.emplace_back(state->Clone());
}

Technique* Technique::Clone() const { return new ("Renderer_Technique", __LINE__) Technique(*this); }

void Technique::AddPass(Pass* pass) { passes.emplace_back(pass); }

bool Technique::StateKindLess(const Core::SmartPointer<State>& a, const Core::SmartPointer<State>& b) {
    return std::type_index(typeid(*a)) < std::type_index(typeid(*b));
}

bool Technique::StateKindEqual(const Core::SmartPointer<State>& a, const Core::SmartPointer<State>& b) {
    return typeid(*a) == typeid(*b);
}

void Technique::CollectDefaultStates() {
    for (const Core::SmartPointer<Pass>& pass : passes) {
        for (int32_t i = 0; i < pass->GetStateCount(); ++i) {
            Core::SmartPointer<State> saved = pass->GetState(i)->Clone();
            saved->Reset();
            savedStates.push_back(saved);
            // The sort is stable, so of two states of one kind the one added
            // earlier comes first and is the one kept.
            std::stable_sort(savedStates.begin(), savedStates.end(), StateKindLess);
            savedStates.erase(std::unique(savedStates.begin(), savedStates.end(), StateKindEqual),
                              savedStates.end());
        }
    }
}

void Technique::SaveStates() const {
    const Core::SmartPointer<IRenderer> renderer = IRenderer::GetInstance();
    if (!renderer)
        return;
    for (const Core::SmartPointer<State>& state : savedStates)
        state->Fetch(*renderer);
}

void Technique::RestoreStates() const {
    const Core::SmartPointer<IRenderer> renderer = IRenderer::GetInstance();
    if (!renderer)
        return;
    for (const Core::SmartPointer<State>& state : savedStates)
        state->Apply(*renderer);
}

}  // namespace Renderer
