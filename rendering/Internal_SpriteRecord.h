#pragma once
// What one render of a subtree at rest submitted: its sprites, in order.
// While the subtree stays at rest, what its render submits depends only on
// the frustum it is culled by and on the sprites' animations, so later
// renders from the same frustum submit the record again instead of walking
// the subtree. Everything else a render reads of the subtree's nodes
// unsettles them when it changes (see Node::IsAtRest).

#include <cstdint>
#include <vector>

#include "Engine_SpriteAnimation.h"
#include "Internal_RenderQueue.h"
#include "Math_Color.h"
#include "Math_Matrix4x4.h"

namespace Engine {

class SceneGraph;

// Queues the drawing of the animation's cell for the frame, in the tint: how
// a sprite node submits, and so how a record repeats it. Inlined by force,
// as every sprite a frame draws comes through it.
inline __attribute__((always_inline)) void SubmitSpriteCell(RenderQueue& queue, const Math::Matrix4x4& drawing, const Math::Color& tint,
                             const SpriteAnimation& animation, uint32_t frameIndex, bool overlay, bool shortForm) {
    SpriteSubmission sprite;
    sprite.world = &drawing;
    sprite.textureMatrix = &animation.GetCellMatrix(frameIndex);
    sprite.color = &tint;
    sprite.texture = animation.PeekTexture();
    sprite.overlay = overlay;
    sprite.shortForm = shortForm;
    queue.SubmitSprite(sprite);
}

class SpriteRecord {
public:
    // The record a render is making, if any: each sprite rendered meanwhile
    // adds what it submits.
    static SpriteRecord* Making() { return making; }

    // Starts over, for renders culled by the scene graph's frustum (none
    // without a scene graph).
    void Begin(const SceneGraph* sceneGraph);
    // Ends the making; says whether the record is whole: no node it walked
    // did anything it cannot repeat.
    bool End();
    // A node rendered something other than a sprite a record can repeat.
    void Abandon() { whole = false; }
    void Add(const Math::Matrix4x4& drawing, const Math::Color& tint, const SpriteAnimation& animation,
             uint32_t frameIndex, bool shortForm);

    // Whether a render culled by the scene graph's frustum would submit what
    // the record holds: the same frustum, and no animation loaded since.
    bool Fits(const SceneGraph* sceneGraph) const;
    // Submits the sprites as they were submitted, each with its animation's
    // current cell and sheet.
    void Replay(RenderQueue& queue) const;

private:
    struct Entry {
        Math::Matrix4x4 drawing;
        Math::Color tint;
        const SpriteAnimation* animation;
        uint32_t frameIndex;
        bool shortForm;
    };

    static SpriteRecord* making;

    std::vector<Entry> entries;
    const SceneGraph* sceneGraph = nullptr;
    uint64_t frustumGeneration = 0;
    uint64_t animationLoads = 0;
    bool whole = false;
};

}  // namespace Engine
