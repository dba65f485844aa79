/*
 * Keeps a technique's passes together with the states needed to put the renderer back after
 * drawing. CollectDefaultStates derives the saved states from the passes, so it has to run after
 * the passes are added. SaveStates then fills them from the current renderer before drawing, and
 * RestoreStates applies them afterwards.
 */
#include "Renderer_Technique.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>

#include "Renderer_IRenderer.h"

namespace Renderer {

Technique::Technique(const Technique& other) : Core::Object(other), savedStates(other.savedStates) {
    passes.reserve(other.passes.size());
    for (const Core::SmartPointer<Pass>& pass : other.passes)
        passes.emplace_back(pass->Clone());
}

Technique* Technique::Clone() const { return new ("Renderer_Technique", __LINE__) Technique(*this); }

void Technique::AddPass(Pass* pass) { passes.emplace_back(pass); }

bool Technique::StateKindLess(const Core::SmartPointer<State>& a, const Core::SmartPointer<State>& b) {
    // typeid of a reference to a polymorphic object gives the object's own class, whereas the
    // smart pointers all have one type. The resulting order holds within one run of the program.
    const State& first = *a;
    const State& second = *b;
    return std::type_index(typeid(first)) < std::type_index(typeid(second));
}

bool Technique::StateKindEqual(const Core::SmartPointer<State>& a, const Core::SmartPointer<State>& b) {
    const State& first = *a;
    const State& second = *b;
    return typeid(first) == typeid(second);
}

void Technique::CollectDefaultStates() {
    std::vector<Core::SmartPointer<State>> collected;
    // States saved earlier go in first, so on a repeated call they win over new ones of their
    // kind.
    for (int32_t i = 0; i < savedStates.GetCount(); ++i)
        collected.emplace_back(savedStates.Get(i));
    for (const Core::SmartPointer<Pass>& pass : passes) {
        for (int32_t i = 0; i < pass->GetStateCount(); ++i) {
            // Reset works on a clone, so the pass keeps its own values.
            Core::SmartPointer<State> saved = pass->GetState(i)->Clone();
            saved->Reset();
            collected.push_back(saved);
            // The sort is stable, so of two states of one kind the one added
            // earlier comes first and is the one kept.
            std::stable_sort(collected.begin(), collected.end(), StateKindLess);
            // std::unique drops only adjacent equals, hence the sort before it. Passes with states
            // A, B and then A leave one A and one B.
            collected.erase(std::unique(collected.begin(), collected.end(), StateKindEqual), collected.end());
        }
    }
    savedStates.Clear();
    for (const Core::SmartPointer<State>& state : collected)
        savedStates.Append(state);
}

void Technique::SaveStates() const {
    IRenderer* renderer = IRenderer::GetCurrent();
    if (!renderer)
        return;
    savedStates.Fetch(*renderer);
}

// Without a SaveStates before it, this applies whatever values the saved states hold, such as the
// defaults.
void Technique::RestoreStates() const {
    IRenderer* renderer = IRenderer::GetCurrent();
    if (!renderer)
        return;
    savedStates.Apply(*renderer);
}

}  // namespace Renderer
