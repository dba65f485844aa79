#pragma once
// The record every drawing node hands to the render queue. The queue keeps
// copies; copying adds a reference to the effect, the mesh and the texture.

#include <cstdint>

#include "Core_Object.h"
#include "Engine_Mesh.h"
#include "Math_Color.h"
#include "Math_Matrix4x4.h"
#include "Renderer_Effect.h"
#include "Renderer_ITexture.h"
#include "Renderer_StateCodes.h"

namespace Engine {

struct RenderItem {
    Math::Matrix4x4 worldMatrix;
    // Texture-coordinate transform of unit 0.
    Math::Matrix4x4 textureMatrix;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Core::SmartPointer<Renderer::Effect> effect;
    // Null for items that bring their own vertex array.
    Core::SmartPointer<Mesh> mesh;
    // The unit-0 texture of batched and particle items.
    Core::SmartPointer<Renderer::ITexture> texture;
    // Renderer primitive code: 0 points, 1 lines, 4 triangles.
    int32_t primitiveType = 4;
    // Per-vertex colours, 4 floats each: point items only.
    const float* colorArray = nullptr;
    // Positions, 3 floats each, of items without a mesh. The memory must stay
    // alive until the queue is flushed.
    const float* vertexArray = nullptr;
    // Sort key of the blended and overlay lists, written as the item is
    // queued in one.
    float depth = 0.0f;
    int32_t meshPart = -1;
    int32_t vertexCount = 0;
    // Blend factors of a particle item (BlendFactor codes).
    int32_t blendSource = Renderer::kBlendSourceAlpha;
    int32_t blendDestination = Renderer::kBlendOneMinusSourceAlpha;
    // Drawn with the identity view matrix.
    bool identityView = false;
    // A textured unit quad drawn with the queue's sprite effect.
    bool batched = false;
    // Drawn over everything in the last viewport.
    bool overlay = false;
    // Drawn with the queue's particle effect and this item's blend factors.
    bool particle = false;
};

// A sprite node's draw, handed to the queue without a whole item: most are
// kept as short copies, and building and copying the whole item for each
// would cost more than the copy itself. The queue fills in the effect and
// the mesh.
struct SpriteSubmission {
    const Math::Matrix4x4* world = nullptr;
    const Math::Matrix4x4* textureMatrix = nullptr;
    const Math::Color* color = nullptr;
    Renderer::ITexture* texture = nullptr;
    Renderer::Effect* effect = nullptr;
    Mesh* mesh = nullptr;
    bool overlay = false;
    // Set by a submitter that knows both matrices have the form a short copy
    // keeps (ShortForm::FitsAtWorldDepth), from when it made them; the queue
    // then need not look. Left clear, the queue finds out itself.
    bool shortForm = false;

    // The item a sprite node submits: a batched unit quad.
    RenderItem ToItem() const {
        RenderItem item;
        item.worldMatrix = *world;
        item.textureMatrix = *textureMatrix;
        item.color = *color;
        item.effect = effect;
        item.mesh = mesh;
        item.texture = texture;
        item.primitiveType = 4;
        item.meshPart = 0;
        item.batched = true;
        item.overlay = overlay;
        return item;
    }

    // Whether a whole item holds what ToItem gives but the effect, the mesh,
    // the texture, the overlay flag, the colour and the matrices (and the
    // depth): a sprite's short copy may share it when those first four are
    // the sprite's own.
    static bool IsSpriteItem(const RenderItem& whole) {
        return whole.meshPart == 0 && whole.primitiveType == 4 && whole.colorArray == nullptr &&
               whole.vertexArray == nullptr && whole.vertexCount == 0 && whole.blendSource == Renderer::kBlendSourceAlpha &&
               whole.blendDestination == Renderer::kBlendOneMinusSourceAlpha && !whole.identityView && whole.batched &&
               !whole.particle;
    }
};

}  // namespace Engine
