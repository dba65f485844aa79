#pragma once
// A screen item holding a laid-out line (or lines) of text: one textured quad
// per visible glyph, all sharing one effect, texture, colour and depth. The
// GUI refills it in place every frame its control draws, so a text of
// unchanged length allocates nothing after its first frame.
//
// Quads are indexed with 16 bits: one item holds at most kMaxQuads glyphs.

#include <cstdint>
#include <vector>

#include "Engine_ScreenObject.h"
#include "Math_Vector3D.h"

namespace Engine {

class StringRenderContext : public ScreenObject {
public:
    static constexpr int32_t kMaxQuads = 16384;

    StringRenderContext() = default;

    // Nothing of the item is stored.
    void Save(Core::File&) const override {}
    void Load(Core::File&) override {}

    int32_t GetType() const override { return kTypeString; }
    Core::SmartPointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::SmartPointer<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4x4* GetWorldMatrix() const override { return &worldMatrix; }
    const Math::Matrix4x4* GetTextureMatrix() const override { return &textureMatrix; }
    const float* GetVertices() const override { return vertices.empty() ? nullptr : &vertices[0].x; }
    const float* GetTexCoords() const override { return texCoords.empty() ? nullptr : texCoords.data(); }
    void GetColor(Math::Color& out) const override { out = color; }
    const uint16_t* GetIndices() const override { return indices.empty() ? nullptr : indices.data(); }
    int32_t GetIndexCount() const override { return static_cast<int32_t>(indices.size()); }
    float GetZ() const override { return z; }
    void Reset() override;
    bool IsVisible() const override { return visible; }
    bool IsRenderable() const override { return effect.Get() != nullptr && texture.Get() != nullptr; }
    void Prepare() override {}
    int32_t GetPrimitiveType() const override { return 4; }

    int32_t GetQuadCount() const { return static_cast<int32_t>(vertices.size() / 4); }
    // Empties the geometry; effect, texture, colour and depth stay.
    void ClearGeometry();
    // Appends a quad: corners bottom-left, bottom-right, top-right, top-left
    // and their (u, v) pairs. False, with nothing added, when the item is full.
    bool AddQuad(float left, float bottom, float right, float top, const float texCoords8[8]);
    void Reserve(size_t quadCount);

    Core::SmartPointer<Renderer::Effect> effect;
    Core::SmartPointer<Renderer::ITexture> texture;
    Math::Matrix4x4 worldMatrix;
    Math::Matrix4x4 textureMatrix;
    std::vector<Math::Vector3D> vertices;
    // (u, v) pairs, four per quad.
    std::vector<float> texCoords;
    Math::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<uint16_t> indices;
    float z = 0.0f;
    // Cleared when the text lies wholly outside its clip rectangle.
    bool visible = true;
};

}  // namespace Engine
