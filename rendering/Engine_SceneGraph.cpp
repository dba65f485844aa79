/*
 * Turns the node tree into drawn viewports. An update runs the hooks, places the graph's own box
 * and descends to the children. A render copies the camera's frustum, lets the nodes fill the
 * queue, then clears the viewport and flushes. Nodes such as sprites find that frustum through the
 * file-wide current pointer, so the graph must be current before it renders.
 */
#include "Engine_SceneGraph.h"

#include <cstring>

#include "Engine_Camera.h"
#include "Engine_Viewport.h"
#include "Renderer_IRenderer.h"

namespace Engine {

namespace {

// Not counted: whoever made the scene graph holds it.
SceneGraph* g_currentSceneGraph = nullptr;

}  // namespace

SceneGraph::SceneGraph(Renderer::IRenderer* renderer)
    : renderer(renderer), debugEffect(Renderer::Effect::CreateTransparentEffect()) {
    RenderQueue::GetInstance()->SetRenderer(renderer);
    g_currentSceneGraph = this;
}

// The frustum and its generation are not copied: the new graph draws its own stamp.
SceneGraph::SceneGraph(const SceneGraph& other)
    : Group(other),
      renderer(other.renderer),
      viewportCount(other.viewportCount),
      currentViewportIndex(other.currentViewportIndex),
      debugEffect(Renderer::Effect::CreateTransparentEffect()) {
    RenderQueue::GetInstance()->SetRenderer(renderer);
    TraverseWithArgument(this);
    g_currentSceneGraph = this;
}

SceneGraph::~SceneGraph() {
    // A graph made or updated later may be current by now, and its pointer must survive this one.
    if (g_currentSceneGraph == this)
        g_currentSceneGraph = nullptr;
}

SceneGraph* SceneGraph::GetCurrent() { return g_currentSceneGraph; }

SceneGraph* SceneGraph::Clone() const { return new ("Engine_SceneGraph", __LINE__) SceneGraph(*this); }

void SceneGraph::Update(float dt) {
    RunUpdateHooks(dt);
    boundingVolume.Transform(worldMatrix);
    UpdateChildren(dt);
}

void SceneGraph::Render() {
    if (!showBoundingVolume)
        return;
    boundingVolume.UpdateDebugMesh();
    SubmitDebugBox(debugEffect);
}

void SceneGraph::FlushRenderQueue() {
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;
    queue->Flush();
    queue->Clear();
}

void SceneGraph::UpdateAsCurrent(float dt) {
    g_currentSceneGraph = this;
    Update(dt);
}

void SceneGraph::ClearScreen(const Math::Color& color) {
    if (!renderer)
        return;
    const Renderer::RendererSettings settings = renderer->GetSettings();
    Viewport screen(0, 0, settings.width, settings.height, 0);
    screen.Apply(*renderer);
    screen.SetBackgroundColor(color);
    screen.ClearColor(*renderer);
    screen.Restore(*renderer);
}

// Nothing is drawn before the flush: nodes only fill the queue, so the
// viewport's clear cannot erase them.
void SceneGraph::RenderFromCamera(Camera* camera, Viewport* viewport) {
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue || !renderer || !camera || !viewport)
        return;
    queue->SetCamera(camera);
    viewport->Apply(*renderer);
    camera->Apply(*renderer, viewport->GetWidth(), viewport->GetHeight());
    const Math::Frustum& seen = *camera->GetFrustum();
    // Compared before the copy below overwrites the old planes. An unmoved camera keeps the
    // generation, so a resting sprite reuses its culling answer; two viewports with different
    // planes change it at each render.
    if (std::memcmp(frustum.planes, seen.planes, sizeof frustum.planes) != 0)
        frustumGeneration = NewStamp();
    frustum = seen;
    frustumLanes.Set(frustum);
    // Sprites ignore this argument and read the stored frustum and lanes, so both must be set by
    // now.
    Draw(&frustum);
    viewport->Clear(*renderer);
    viewport->DrawBackground();
    FlushRenderQueue();
    // Undone in reverse order of the two Apply calls.
    camera->Restore(*renderer);
    viewport->Restore(*renderer);
}

}  // namespace Engine
