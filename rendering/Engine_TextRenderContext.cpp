/*
 * Blanks a quad for reuse; with its effect cleared, IsRenderable stays false until a caller sets
 * one.
 */
#include "Engine_TextRenderContext.h"

namespace Engine {

// GetVertices hands out the address of the first x, so padding would shift every corner after the
// first.
static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float), "corners are read as packed floats");

void TextRenderContext::Reset() {
    static const uint16_t kQuadIndices[kIndexCount] = {0, 1, 2, 0, 2, 3};
    for (int32_t i = 0; i < kIndexCount; ++i)
        indices[i] = kQuadIndices[i];
    effect = nullptr;
    texture = nullptr;
    z = 0.0f;
    for (Math::Vector3D& corner : corners)
        corner.Set(0.0f, 0.0f, 0.0f);
    for (float& coordinate : texCoords)
        coordinate = 0.0f;
    color = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    visible = true;
    primitiveType = 4;
    worldMatrix.SetIdentity();
    textureMatrix.SetIdentity();
}

}  // namespace Engine
