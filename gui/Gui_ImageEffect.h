#pragma once
// The render states every GUI screen item is drawn under: modulated,
// clamped texturing with a filter chosen per draw, depth tested but never
// written, alpha blending, fully transparent fragments discarded, no
// lighting. GUI items are therefore ordered by the render queue's z sort,
// not by the depth buffer.

#include <cstdint>

#include "Renderer_Effect.h"
#include "Renderer_TexturingState.h"

namespace GUI {

class ImageEffect : public Renderer::Effect {
public:
    enum Filter : int32_t { kNearest = 0, kLinear = 1 };

    ImageEffect();

    // Copies the filter into the texture state before a draw.
    void Prepare() override;

    void SetFilter(int32_t value) { filter = value; }
    int32_t GetFilter() const { return filter; }
    const Renderer::TextureUnit0State& GetTextureState() const { return *textureState; }

private:
    int32_t filter = kNearest;
    Core::SmartPointer<Renderer::TextureUnit0State> textureState;
};

}  // namespace GUI
