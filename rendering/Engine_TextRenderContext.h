#pragma once
// The engine's one concrete screen object: a single textured quad of four
// corners and six indices with a depth. Used by value as well as through
// counted references: the render queue keeps copies of background quads.

#include <cstdint>

#include "Engine_ScreenObject.h"
#include "Math_Vector3D.h"

namespace Engine {

class TextRenderContext : public ScreenObject {
public:
    static constexpr int32_t kCornerCount = 4;
    static constexpr int32_t kIndexCount = 6;

    TextRenderContext() = default;

    int32_t GetType() const override { return kTypeTextRenderContext; }
    Core::SmartPointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::SmartPointer<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4x4* GetWorldMatrix() const override { return &worldMatrix; }
    const Math::Matrix4x4* GetTextureMatrix() const override { return &textureMatrix; }
    const float* GetVertices() const override { return &corners[0].x; }
    const float* GetTexCoords() const override { return texCoords; }
    void GetColor(Math::Color& out) const override { out = color; }
    const uint16_t* GetIndices() const override { return indices; }
    int32_t GetIndexCount() const override { return kIndexCount; }
    float GetZ() const override { return z; }
    void Reset() override;
    bool IsVisible() const override { return visible; }
    // Only a quad with an effect is drawn.
    bool IsRenderable() const override { return effect.Get() != nullptr; }
    void Prepare() override {}
    int32_t GetPrimitiveType() const override { return primitiveType; }

    // Filled directly by the callers.
    Core::SmartPointer<Renderer::Effect> effect;
    Core::SmartPointer<Renderer::ITexture> texture;
    Math::Matrix4x4 worldMatrix;
    Math::Matrix4x4 textureMatrix;
    // Screen pixels.
    Math::Vector3D corners[kCornerCount];
    // (u, v) of each corner, in corner order.
    float texCoords[2 * kCornerCount] = {};
    Math::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    uint16_t indices[kIndexCount] = {0, 1, 2, 0, 2, 3};
    float z = 0.0f;
    // Set by the GUI when the item meets its clipping rectangle.
    bool visible = true;
    int32_t primitiveType = 4;
};

}  // namespace Engine
