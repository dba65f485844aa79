#pragma once
// The root group of the scene. It owns the render queue, keeps the renderer
// it draws with and a copy of the view frustum of the viewport being
// rendered, and is the process-wide current scene graph through which
// drawable nodes reach the frustum and the queue reaches the viewport count.
//
// A frame: UpdateAsCurrent; ClearScreen; for each viewport the framework sets
// the viewport count and index, then RenderFromCamera; after all viewports
// the head-up display has the queue render the screen objects.
//
// The scene graph is not registered: it reports the group's class name and
// saves and loads nothing.

#include <cstdint>

#include "Engine_Group.h"
#include "Internal_RenderQueue.h"
#include "Math_Color.h"
#include "Math_Frustum.h"
#include "Renderer_Effect.h"

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Camera;
class Viewport;

class SceneGraph : public Group {
public:
    // Makes its queue the current queue (drawing with the renderer) and
    // itself the current scene graph.
    explicit SceneGraph(Renderer::IRenderer* renderer);
    // Deep like a group, with a new queue; the copy becomes current.
    SceneGraph(const SceneGraph& other);
    // A destroyed scene graph is no longer current.
    ~SceneGraph() override;

    // The scene graph made or updated last; null when it is gone.
    static SceneGraph* GetCurrent();

    SceneGraph* Clone() const override;
    void Save(Core::File&) const override {}
    void Load(Core::File&) override {}

    int32_t GetNodeType() const override { return kTypeSceneGraph; }
    // Callback, controllers, its own box, then the children; it has no
    // parent to take a matrix from or to merge into.
    void Update(float dt) override;
    // Submits the debug box when it is shown.
    void Render() override;

    // Flush, then Clear, on the current queue.
    virtual void FlushRenderQueue();
    // Becomes the current scene graph, then updates the tree.
    virtual void UpdateAsCurrent(float dt);

    // Clears the colour buffer of the whole screen; viewport and scissor are
    // back afterwards.
    void ClearScreen(const Math::Color& color);
    // Renders the tree as the camera sees it into the viewport.
    void RenderFromCamera(Camera* camera, Viewport* viewport);

    const Math::Frustum& GetFrustum() const { return frustum; }
    // The frustum's planes for a quick first look at a box.
    const Math::FrustumLanes& GetFrustumLanes() const { return frustumLanes; }
    // Changes whenever the frustum's planes do, and no two scene graphs share
    // a value: a node may keep its culling answer while this stays the same.
    uint64_t GetFrustumGeneration() const { return frustumGeneration; }
    Renderer::IRenderer* GetRenderer() const { return renderer; }
    RenderQueue& GetRenderQueue() { return renderQueue; }

    // Written by the framework before each viewport renders; overlay items
    // are accepted only while the index is the last one.
    void SetViewportCount(int32_t count) { viewportCount = count; }
    int32_t GetViewportCount() const { return viewportCount; }
    void SetCurrentViewportIndex(int32_t index) { currentViewportIndex = index; }
    int32_t GetCurrentViewportIndex() const { return currentViewportIndex; }

private:
    Math::Frustum frustum;
    Math::FrustumLanes frustumLanes;
    uint64_t frustumGeneration = NewStamp();
    // Not counted: the rendering application holds the renderer.
    Renderer::IRenderer* renderer;
    int32_t viewportCount = 0;
    int32_t currentViewportIndex = 0;
    Core::SmartPointer<Renderer::Effect> debugEffect;
    RenderQueue renderQueue;
};

}  // namespace Engine
