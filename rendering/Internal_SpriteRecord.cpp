#include "Internal_SpriteRecord.h"

#include "Engine_SceneGraph.h"
#include "Engine_SpriteAnimation.h"
#include "Internal_RenderQueue.h"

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
    entries.push_back(Entry{drawing, tint, &animation, frameIndex, shortForm});
}

bool SpriteRecord::Fits(const SceneGraph* graph) const {
    return graph == sceneGraph && FrustumGenerationOf(graph) == frustumGeneration &&
           SpriteAnimation::GetLoadCount() == animationLoads;
}

void SpriteRecord::Replay(RenderQueue& queue) const {
    for (const Entry& entry : entries) {
        SpriteSubmission sprite;
        sprite.world = &entry.drawing;
        sprite.textureMatrix = &entry.animation->GetCellMatrix(entry.frameIndex);
        sprite.color = &entry.tint;
        sprite.texture = entry.animation->PeekTexture();
        sprite.shortForm = entry.shortForm;
        queue.SubmitSprite(sprite);
    }
}

}  // namespace Engine
