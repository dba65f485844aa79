/*
 * Holds one write flag for each channel; the flags are independent, so colour can be masked while
 * alpha is still written, and a default object masks nothing.
 */
#pragma once
// Which colour channels are written.

#include "Renderer_State.h"

namespace Renderer {

class ColorMaskState : public State {
public:
    ColorMaskState* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const ColorMaskState& other) const {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }

    bool red = true;
    bool green = true;
    bool blue = true;
    bool alpha = true;
};

}  // namespace Renderer
