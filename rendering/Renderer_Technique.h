#pragma once
// A technique: the passes that draw with an effect, and one saved state per
// kind that any of its passes touches, so that drawing can put the
// renderer's values back afterwards.

#include <cstdint>
#include <vector>

#include "Core_Object.h"
#include "Renderer_Pass.h"
#include "Renderer_State.h"
#include "Renderer_StateList.h"

namespace Renderer {

class Technique : public Core::Object {
public:
    Technique() = default;
    // Passes and saved states are cloned, in order.
    Technique(const Technique& other);

    Technique* Clone() const override;

    void AddPass(Pass* pass);
    Core::SmartPointer<Pass> GetPass(int32_t index) const { return passes[index]; }
    int32_t GetPassCount() const { return static_cast<int32_t>(passes.size()); }

    // Builds the saved states: one default-valued state per distinct kind
    // among the states of all passes.
    void CollectDefaultStates();
    // Each saved state takes the current renderer's value of its kind.
    void SaveStates() const;
    // Each saved state is applied to the current renderer again.
    void RestoreStates() const;

    int32_t GetSavedStateCount() const { return savedStates.GetCount(); }
    Core::SmartPointer<State> GetSavedState(int32_t index) const { return savedStates.Get(index); }

    // A fixed total order on state kinds, and kind identity.
    static bool StateKindLess(const Core::SmartPointer<State>& a, const Core::SmartPointer<State>& b);
    static bool StateKindEqual(const Core::SmartPointer<State>& a, const Core::SmartPointer<State>& b);

private:
    std::vector<Core::SmartPointer<Pass>> passes;
    StateList savedStates;
};

}  // namespace Renderer
