#pragma once
// The settings of one texture unit: environment, filtering, wrapping, the
// enabled target and coordinate generation. Each unit has a class of its own
// so that a state's kind names its unit.

#include <cstdint>

#include "Renderer_State.h"
#include "Renderer_StateCodes.h"

namespace Renderer {

class TexturingState : public State {
public:
    void Apply(IRenderer& renderer) override = 0;
    void Fetch(IRenderer& renderer) override = 0;
    // Every value back to its default except coordinate generation and the
    // one-dimensional target, which stay.
    void Reset() override;

    bool operator==(const TexturingState& other) const {
        return environmentMode == other.environmentMode && filter == other.filter && wrapS == other.wrapS &&
               wrapT == other.wrapT && enabled == other.enabled &&
               coordinateGeneration == other.coordinateGeneration && oneDimensional == other.oneDimensional;
    }

    // TextureEnvironment code.
    int32_t environmentMode = kEnvironmentDecal;
    // TextureFilter code.
    int32_t filter = kFilterNearest;
    // TextureWrap codes.
    int32_t wrapS = kWrapRepeat;
    int32_t wrapT = kWrapRepeat;
    bool enabled = false;
    // 1 generates coordinates; any other value does not.
    uint8_t coordinateGeneration = 0;
    // The 1D target instead of the 2D one.
    bool oneDimensional = false;
};

template <int Unit>
class TextureUnitState final : public TexturingState {
public:
    static_assert(Unit >= 0 && Unit < 8, "eight texture units have states");

    TextureUnitState* Clone() const override {
        return new ("Renderer_TexturingState", __LINE__) TextureUnitState(*this);
    }
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
};

using TextureUnit0State = TextureUnitState<0>;
using TextureUnit1State = TextureUnitState<1>;
using TextureUnit2State = TextureUnitState<2>;
using TextureUnit3State = TextureUnitState<3>;
using TextureUnit4State = TextureUnitState<4>;
using TextureUnit5State = TextureUnitState<5>;
using TextureUnit6State = TextureUnitState<6>;
using TextureUnit7State = TextureUnitState<7>;

extern template class TextureUnitState<0>;
extern template class TextureUnitState<1>;
extern template class TextureUnitState<2>;
extern template class TextureUnitState<3>;
extern template class TextureUnitState<4>;
extern template class TextureUnitState<5>;
extern template class TextureUnitState<6>;
extern template class TextureUnitState<7>;

}  // namespace Renderer
