#pragma once
// The render queue collects what the scene graph and the GUI want drawn,
// sorts it and draws it. Nodes submit render items while a viewport renders;
// the scene graph then flushes (draws) and clears the queue. Screen objects
// gather over the whole frame and are drawn once by RenderScreenObjects.
//
// One queue is embedded in the scene graph; constructing a queue makes it the
// current one.

#include <array>
#include <cstdint>
#include <vector>

#include "Core_Object.h"
#include "Engine_Mesh.h"
#include "Engine_RenderItem.h"
#include "Engine_ScreenObject.h"
#include "Engine_TextRenderContext.h"
#include "Internal_DepthOrderedItems.h"
#include "Internal_QueuedDraw.h"
#include "Internal_StableOrder.h"
#include "Renderer_Effect.h"
#include "Renderer_IRenderer.h"
#include "Renderer_ParticleEffect.h"

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Camera;

class RenderQueue {
public:
    using ItemList = std::vector<RenderItem>;
    using QuadList = std::vector<TextRenderContext>;
    using ScreenObjectList = std::vector<Core::SmartPointer<ScreenObject>>;

    // Builds the predefined effects and the batching mesh and becomes the
    // current queue.
    RenderQueue();
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // The queue constructed last; null when it is gone.
    static RenderQueue* GetInstance() { return current; }

    // Not counted: the renderer outlives the queue.
    void SetRenderer(Renderer::IRenderer* newRenderer) { renderer = newRenderer; }
    Renderer::IRenderer* GetRenderer() const { return renderer; }
    void SetCamera(Camera* newCamera);
    Core::SmartPointer<Camera> GetCamera() const;

    // Routes a copy of the item to the opaque, blended or overlay list, or
    // drops it. Batched and particle items get the queue's effect (and the
    // batching mesh) on the caller's own item first.
    void SubmitItem(RenderItem& item);
    // As SubmitItem with the sprite's item, which is built only when the
    // queue keeps more than a short copy of it. The sprite's effect and mesh
    // are the queue's own. Inlined by force into the submitter, so that the
    // submission it builds stays in registers.
    __attribute__((always_inline)) void SubmitSprite(const SpriteSubmission& sprite) {
        if (sprite.overlay || !blendedItems.QueueSprite(sprite))
            SubmitSpriteItem(sprite);
    }
    // A viewport background: ignored without a texture, else given the quad
    // effect (on the caller's quad) and queued.
    void SubmitTextRenderContext(TextRenderContext& quad);
    // Kept for RenderScreenObjects when the object is renderable.
    void SubmitScreenObject(ScreenObject* object);
    void ClearScreenObjects();

    // Lists that no engine class fills, with passes of their own.
    void SubmitLineItem(const RenderItem& item) { lineItems.push_back(item); }
    void SubmitPointItem(const RenderItem& item) { pointItems.push_back(item); }
    void SubmitSortedQuad(const TextRenderContext& quad) { sortedQuads.push_back(quad); }
    void SubmitViewportScreenObject(ScreenObject* object) { viewportScreenObjects.emplace_back(object); }

    // Draws the current viewport's lists.
    void Flush();
    // Empties the viewport's lists; the overlay list only in the last
    // viewport, the screen objects never.
    void Clear();
    // Draws the frame's screen objects over the whole screen, then empties
    // their list.
    void RenderScreenObjects();

    // Whether the viewport being rendered is the last of the frame; a queue
    // used without a viewport count treats its single viewport as the last.
    static bool IsLastViewport();

    // After a flush the lists read in the order they were drawn in.
    const ItemList& GetOpaqueItems() const { return Settled(opaqueItems, opaqueOrder); }
    const ItemList& GetBlendedItems() const { return blendedItems.Settled(); }
    const ItemList& GetOverlayItems() const { return overlayItems.Settled(); }
    const QuadList& GetBackgroundQuads() const { return backgroundQuads; }
    const ScreenObjectList& GetScreenObjects() const { return screenObjects; }

    Core::SmartPointer<Renderer::Effect> GetLineEffect() const { return lineEffect; }
    Core::SmartPointer<Renderer::Effect> GetPointEffect() const { return pointEffect; }
    Core::SmartPointer<Renderer::Effect> GetSpriteEffect() const { return spriteEffect; }
    Core::SmartPointer<Renderer::Effect> GetQuadEffect() const { return quadEffect; }
    Core::SmartPointer<Renderer::ParticleEffect> GetParticleEffect() const { return particleEffect; }
    Core::SmartPointer<Mesh> GetBatchingMesh() const { return batchingMesh; }

    // Sort keys; every sort is stable.
    static bool CompareItemState(const RenderItem& a, const RenderItem& b);
    static bool CompareItemDepth(const RenderItem& a, const RenderItem& b);
    static bool CompareQuadDepth(const TextRenderContext& a, const TextRenderContext& b);
    static bool CompareScreenObjectZ(const Core::SmartPointer<ScreenObject>& a,
                                     const Core::SmartPointer<ScreenObject>& b);

private:
    // SubmitSprite's item, for a sprite the blended list does not keep
    // short. A copy of the submission, as for QueueSpriteMakingRoom.
    void SubmitSpriteItem(SpriteSubmission sprite);
    // Sprites of a run handed to the renderer in one call.
    static constexpr size_t kSpritesPerCall = 64;
    // Technique 0 and its pass 0 of the effect drawn last, kept through a pass.
    struct EffectPassCache;

    void BuildBatchingMesh();
    static void QueueByDepth(DepthOrderedItems& items, const RenderItem& item);
    // Puts the list into its drawing order (the items the order covers, in
    // front of any submitted since) and forgets the order.
    static ItemList& Settled(ItemList& items, Order& order);
    // The texture in the effect's unit-0 slot, if that object is one.
    Renderer::ITexture* Unit0TextureOf(const Renderer::Effect& effect);

    // The passes of Flush, in drawing order.
    void DrawBackgroundQuads();
    // Draws the items listed, in the order listed.
    void DrawItems(const DrawList& items);
    // One item is drawn as BeginItem, DrawItemGeometry, EndItem; a run of like
    // sprites shares the first and the last, and DrawSpriteRun draws them.
    bool BeginItem(const RenderItem& item, EffectPassCache& cache);
    // The item, or its short copy when values are given.
    void DrawItemGeometry(const RenderItem& item, const ShortCopy* values);
    void EndItem(const RenderItem& item, const EffectPassCache& cache);
    static bool CanShareRun(const RenderItem& item);
    static bool LikeSprites(const QueuedDraw& first, const QueuedDraw& other);
    size_t DrawSpriteRun(const DrawList& items, size_t first);
    void DrawLineItems();
    void DrawPointItems();
    void DrawSimpleItems(const ItemList& items, Renderer::Effect& effect, int32_t primitiveType);
    void DrawSortedQuads();
    void DrawViewportScreenObjects();
    void DrawOverlay();
    // One screen object with its own effect, texture and primitive type.
    void DrawScreenObject(ScreenObject& object);
    // The matrices, arrays and draw of a screen-space element; its arrays are
    // left empty afterwards.
    void DrawScreenObjectGeometry(const ScreenObject& object, int32_t primitiveType,
                                  const ScreenObject::LineStipple* stipple);

    static RenderQueue* current;

    Renderer::IRenderer* renderer = nullptr;
    Core::SmartPointer<Camera> camera;
    // Reordered when read after a flush.
    mutable ItemList opaqueItems;
    mutable Order opaqueOrder;
    mutable DepthOrderedItems blendedItems;
    mutable DepthOrderedItems overlayItems;
    Order sortScratch;
    // The items of the pass being drawn, in drawing order.
    DrawList drawList;
    // The matrices of a short copy drawn on its own.
    Math::Matrix4x4 expandedWorld;
    Math::Matrix4x4 expandedTexture;
    // The object last found in an effect's unit-0 slot, held so that its
    // address names no other object while the answer is kept.
    Core::SmartPointer<Core::Object> unit0SlotObject;
    Renderer::ITexture* unit0SlotTexture = nullptr;
    ItemList lineItems;
    ItemList pointItems;
    QuadList sortedQuads;
    ScreenObjectList viewportScreenObjects;
    ScreenObjectList screenObjects;
    QuadList backgroundQuads;
    Core::SmartPointer<Renderer::Effect> lineEffect;
    Core::SmartPointer<Renderer::Effect> pointEffect;
    Core::SmartPointer<Renderer::Effect> spriteEffect;
    Core::SmartPointer<Renderer::Effect> quadEffect;
    Core::SmartPointer<Renderer::ParticleEffect> particleEffect;
    Core::SmartPointer<Mesh> batchingMesh;
};

}  // namespace Engine
