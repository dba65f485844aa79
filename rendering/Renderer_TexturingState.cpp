/*
 * Connects each texture unit's state class to the renderer's functions for that unit. The
 * template's Unit number picks an entry from two tables of member pointers, so one definition of
 * Apply and Fetch serves all eight units.
 */
#include "Renderer_TexturingState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

namespace {

using Setter = void (IRenderer::*)(const TexturingState&);
using Getter = void (IRenderer::*)(TexturingState&) const;

// Entry i must be unit i's function, since Unit is used directly as the index; kGetters follows
// the same order.
constexpr Setter kSetters[8] = {
    &IRenderer::SetTextureUnit0State, &IRenderer::SetTextureUnit1State, &IRenderer::SetTextureUnit2State,
    &IRenderer::SetTextureUnit3State, &IRenderer::SetTextureUnit4State, &IRenderer::SetTextureUnit5State,
    &IRenderer::SetTextureUnit6State, &IRenderer::SetTextureUnit7State,
};

constexpr Getter kGetters[8] = {
    &IRenderer::GetTextureUnit0State, &IRenderer::GetTextureUnit1State, &IRenderer::GetTextureUnit2State,
    &IRenderer::GetTextureUnit3State, &IRenderer::GetTextureUnit4State, &IRenderer::GetTextureUnit5State,
    &IRenderer::GetTextureUnit6State, &IRenderer::GetTextureUnit7State,
};

}  // namespace

void TexturingState::Reset() {
    environmentMode = kEnvironmentDecal;
    filter = kFilterNearest;
    wrapS = kWrapRepeat;
    wrapT = kWrapRepeat;
    enabled = false;
}

template <int Unit>
void TextureUnitState<Unit>::Apply(IRenderer& renderer) {
    (renderer.*kSetters[Unit])(*this);
}

template <int Unit>
void TextureUnitState<Unit>::Fetch(IRenderer& renderer) {
    (renderer.*kGetters[Unit])(*this);
}

// Apply and Fetch are defined only in this source, and the header declares these instantiations
// extern, so each unit needs its line here to link.
template class TextureUnitState<0>;
template class TextureUnitState<1>;
template class TextureUnitState<2>;
template class TextureUnitState<3>;
template class TextureUnitState<4>;
template class TextureUnitState<5>;
template class TextureUnitState<6>;
template class TextureUnitState<7>;

}  // namespace Renderer
