// Construction, submission and clearing of the render queue; the drawing
// passes are in Internal_RenderQueuePasses.cpp.

#include "Internal_RenderQueue.h"

#include <functional>

#include "Engine_Camera.h"
#include "Engine_SceneGraph.h"

namespace Engine {

namespace {

// The z of the item's translation: where its origin lands in the world. Only
// the z row of Math::Matrix4x4::TransformPoint at the origin, with the same
// operations in the same order, so the bits are the same (a zero times an
// infinite or NaN entry stays NaN, -0 + 0 stays +0). A sprite's short copy
// takes this depth from m14 alone (ShortForm::FitsAtWorldDepth).
float WorldDepthOf(const Math::Matrix4x4& world) {
    const float* m = world.m;
    const float x = 0.0f;
    const float y = 0.0f;
    const float z = 0.0f;
    return m[2] * x + m[6] * y + m[10] * z + m[14];
}

}  // namespace

RenderQueue* RenderQueue::current = nullptr;

RenderQueue::RenderQueue() {
    current = this;
    lineEffect = Renderer::Effect::CreateLineEffect();
    pointEffect = Renderer::Effect::CreatePointEffect();
    spriteEffect = Renderer::Effect::CreateSpriteEffect();
    quadEffect = Renderer::Effect::CreateQuadEffect();
    particleEffect = static_cast<Renderer::ParticleEffect*>(Renderer::Effect::CreateParticleEffect().Get());
    BuildBatchingMesh();
    blendedItems.ShareSpritesWith(spriteEffect.Get(), batchingMesh.Get());
}

// A queue that is gone is no longer current, so nothing submits to freed
// memory.
RenderQueue::~RenderQueue() {
    if (current == this)
        current = nullptr;
}

void RenderQueue::SetCamera(Camera* newCamera) { camera = newCamera; }

Core::SmartPointer<Camera> RenderQueue::GetCamera() const { return camera; }

// The unit quad every sprite is drawn with: size, place and rotation come
// from the item's world matrix, the picture from its texture.
void RenderQueue::BuildBatchingMesh() {
    batchingMesh = new ("Internal_RenderQueue", __LINE__) Mesh();
    MeshPart part;
    part.firstIndex = 0;
    part.lastIndex = 5;
    part.reserved = -1;
    part.blended = true;
    batchingMesh->AddPart(part);

    const Math::Vector3D corners[6] = {
        {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f},
        {0.5f, 0.5f, 0.0f},   {-0.5f, 0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f},
    };
    const TexCoord coordinates[6] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f},
                                     {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
    for (const Math::Vector3D& corner : corners)
        batchingMesh->AddVertex(corner);
    for (uint32_t index = 0; index < 6; ++index)
        batchingMesh->AddIndex(index);
    for (const TexCoord& coordinate : coordinates)
        batchingMesh->AddTexCoord(coordinate);
}

bool RenderQueue::IsLastViewport() {
    const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
    if (!sceneGraph || sceneGraph->GetViewportCount() <= 0)
        return true;
    return sceneGraph->GetCurrentViewportIndex() == sceneGraph->GetViewportCount() - 1;
}

// The blended and overlay lists are drawn by depth: each copy gets its depth
// as it is queued, while the item is at hand.
void RenderQueue::QueueByDepth(DepthOrderedItems& items, const RenderItem& item) {
    items.Queue(item, WorldDepthOf(item.worldMatrix));
}

void RenderQueue::SubmitItem(RenderItem& item) {
    if (item.batched) {
        item.effect = spriteEffect;
        item.mesh = batchingMesh;
        if (!item.overlay)
            QueueByDepth(blendedItems, item);
        else if (IsLastViewport())
            QueueByDepth(overlayItems, item);
        return;
    }

    if (item.overlay) {
        if (!IsLastViewport())
            return;
        if (item.particle)
            item.effect = particleEffect.Get();
        QueueByDepth(overlayItems, item);
        return;
    }

    if (item.mesh) {
        // The submitted effect decides, also for a particle item.
        const bool transparent = item.effect && item.effect->IsTransparent();
        if (item.particle)
            item.effect = particleEffect.Get();
        const MeshPart* part = item.mesh->GetPart(item.meshPart);
        const bool blendedPart = part && part->blended;
        if (!blendedPart && !transparent)
            opaqueItems.push_back(item);
        else
            QueueByDepth(blendedItems, item);
        return;
    }

    // Without a mesh only points and lines can be drawn.
    if (item.primitiveType == 0 || item.primitiveType == 1)
        QueueByDepth(blendedItems, item);
}

void RenderQueue::SubmitSpriteItem(SpriteSubmission sprite) {
    // A batched item: SubmitItem gives it the queue's effect and mesh.
    RenderItem item = sprite.ToItem();
    SubmitItem(item);
}

void RenderQueue::SubmitTextRenderContext(TextRenderContext& quad) {
    if (!quad.texture)
        return;
    quad.effect = quadEffect;
    backgroundQuads.push_back(quad);
}

void RenderQueue::SubmitScreenObject(ScreenObject* object) {
    if (object && object->IsRenderable())
        screenObjects.emplace_back(object);
}

void RenderQueue::ClearScreenObjects() { screenObjects.clear(); }

void RenderQueue::Clear() {
    opaqueItems.clear();
    opaqueOrder.clear();
    blendedItems.Clear();
    if (IsLastViewport())
        overlayItems.Clear();
    unit0SlotObject = nullptr;
    unit0SlotTexture = nullptr;
    sortedQuads.clear();
    backgroundQuads.clear();
    viewportScreenObjects.clear();
    lineItems.clear();
    pointItems.clear();
}

bool RenderQueue::CompareItemState(const RenderItem& a, const RenderItem& b) {
    // Identity order: an empty reference comes before any object.
    const std::less<const void*> before;
    if (a.effect.Get() != b.effect.Get())
        return before(a.effect.Get(), b.effect.Get());
    if (a.mesh.Get() != b.mesh.Get())
        return before(a.mesh.Get(), b.mesh.Get());
    // Unsigned, so the "no part" value -1 comes after every real part.
    return static_cast<uint32_t>(a.meshPart) < static_cast<uint32_t>(b.meshPart);
}

bool RenderQueue::CompareItemDepth(const RenderItem& a, const RenderItem& b) { return a.depth < b.depth; }

bool RenderQueue::CompareQuadDepth(const TextRenderContext& a, const TextRenderContext& b) { return a.z < b.z; }

bool RenderQueue::CompareScreenObjectZ(const Core::SmartPointer<ScreenObject>& a,
                                       const Core::SmartPointer<ScreenObject>& b) {
    return a->GetZ() < b->GetZ();
}

}  // namespace Engine
