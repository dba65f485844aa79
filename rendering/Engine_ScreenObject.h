#pragma once
// One item drawn in screen space, outside the scene graph: a textured quad of
// the head-up display, a GUI picture or a line of GUI text. The render queue
// asks each item for everything it draws with.

#include <cstdint>

#include "Core_Object.h"
#include "Math_Color.h"
#include "Math_Matrix4x4.h"
#include "Renderer_Effect.h"
#include "Renderer_ITexture.h"

namespace Engine {

class ScreenObject : public Core::Object {
public:
    // Item kinds.
    enum Type : int32_t {
        kTypeTextRenderContext = 0,
        kTypeString = 1,
        kTypeLines = 2,
    };

    // Line stippling of a kind-2 item.
    struct LineStipple {
        uint16_t pattern = 0xFFFF;
        int32_t factor = 1;
    };

    virtual int32_t GetType() const = 0;
    virtual Core::SmartPointer<Renderer::Effect> GetEffect() const = 0;
    virtual Core::SmartPointer<Renderer::ITexture> GetTexture() const = 0;
    virtual const Math::Matrix4x4* GetWorldMatrix() const = 0;
    virtual const Math::Matrix4x4* GetTextureMatrix() const = 0;
    // Positions, 3 floats each; null when the item has none.
    virtual const float* GetVertices() const = 0;
    // Texture coordinates, 2 floats each; null when the item has none.
    virtual const float* GetTexCoords() const = 0;
    virtual void GetColor(Math::Color& color) const = 0;
    // 16-bit indices; null when the item has none.
    virtual const uint16_t* GetIndices() const = 0;
    virtual int32_t GetIndexCount() const = 0;
    // Screen items are drawn by ascending depth.
    virtual float GetZ() const = 0;
    // Back to the constructed state.
    virtual void Reset() = 0;
    virtual bool IsVisible() const = 0;
    // Whether the render queue accepts the item.
    virtual bool IsRenderable() const = 0;
    // Called just before the item is drawn.
    virtual void Prepare() = 0;
    virtual int32_t GetPrimitiveType() const = 0;
    // Read for kind-2 items only; null draws them without stippling.
    virtual const LineStipple* GetLineStipple() const { return nullptr; }
};

}  // namespace Engine
