/*
 * Between Begin and End the record can be reached through the static making pointer, so that
 * rendered sprites can be added to it, and Replay queues them again while Fits finds the graph,
 * its frustum generation and the animation load count unchanged.
 */
#include "Internal_SpriteRecord.h"

#include "Engine_SceneGraph.h"

namespace Engine {

SpriteRecord* SpriteRecord::making = nullptr;

namespace {

uint64_t FrustumGenerationOf(const SceneGraph* sceneGraph) {
    return sceneGraph ? sceneGraph->GetFrustumGeneration() : 0;
}

}  // namespace

void SpriteRecord::Begin(const SceneGraph* graph) {
    entries.clear();
    sceneGraph = graph;
    frustumGeneration = FrustumGenerationOf(graph);
    animationLoads = SpriteAnimation::GetLoadCount();
    whole = true;
    making = this;
}

bool SpriteRecord::End() {
    making = nullptr;
    return whole;
}

void SpriteRecord::Add(const Math::Matrix4x4& drawing, const Math::Color& tint, const SpriteAnimation& animation,
                       uint32_t frameIndex, bool shortForm) {
    // The matrix and tint are copied, but the animation is kept by address, so it must outlive the
    // last replay.
    entries.push_back(Entry{drawing, tint, &animation, frameIndex, shortForm});
}

bool SpriteRecord::Fits(const SceneGraph* graph) const {
    return graph == sceneGraph && FrustumGenerationOf(graph) == frustumGeneration &&
           SpriteAnimation::GetLoadCount() == animationLoads;
}

void SpriteRecord::Replay(RenderQueue& queue) const {
    for (const Entry& entry : entries)
        SubmitSpriteCell(queue, entry.drawing, entry.tint, *entry.animation, entry.frameIndex, false, entry.shortForm);
}

}  // namespace Engine
