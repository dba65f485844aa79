#pragma once
// Collision actors: the collision shapes of one kind of sprite, one animation
// per sprite animation and one frame per animation frame. A frame holds its
// bounding rectangle and its line segments, circles and hot spots, each in
// four mirror variants, in the frame's local coordinates.
//
// Stream form of an actor (little-endian, no header):
//   int32 number of animations, then per animation:
//     int32 number of frames, then each frame's record
// Stream form of a frame:
//   16 float32: top, left, right, bottom of the unmirrored rectangle, then of
//               the rectangles mirrored both ways, horizontally, vertically
//   int32 number of line segments, then each segment element's record
//   int32 number of circles, then each circle element's record
//   int32 number of hot spots, then each hot-spot element's record
// (element records: Collision_GeometricCollision.h)
//
// Ownership: a frame owns its elements. Animations and actors only list what
// was appended to them; whoever holds an actor deletes it with
// DeleteCollisionActor, which takes the frames and animations with it.

#include <cstdint>

#include <lua5.1/lua.hpp>

#include "Collision_Containers.h"
#include "Collision_GeometricCollision.h"
#include "Collision_QwRect.h"
#include "Core_Object.h"
#include "Core_Script.h"
#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Collision2D {

class CollisionFrame final : public Core::Base {
public:
    static constexpr const char* kScriptName = "CollisionFrame";
    // Methods "AddCollisionData", "SetBoundingRectangle".
    static const ScriptMethodEntry scriptMethods[];

    QwRect boundingRectangle;
    QwRect boundingRectangleHVFlip;
    QwRect boundingRectangleHFlip;
    QwRect boundingRectangleVFlip;

    CollisionFrame() = default;
    CollisionFrame(const CollisionFrame&) = delete;
    CollisionFrame& operator=(const CollisionFrame&) = delete;
    ~CollisionFrame();

    // Without mirrors every variant is a copy of the rectangle.
    void SetBoundingRectangle(const QwRect& rectangle, bool buildMirrors);
    // Mirrored segments run the other way, so that their one-sided normals
    // still face out of the mirrored shape.
    void AddLineSegment(const Math::Point2D& first, const Math::Point2D& second, int32_t userId, bool buildMirrors);
    void AddCircle(const Math::Point2D& centre, float radius, int32_t userId, bool buildMirrors);
    void AddHotSpot(const Math::Point2D& point, bool buildMirrors);

    const QwRect& GetBoundingRectangle(MirrorVariant variant) const;
    const PoolVector<DynamicCollisionLineSegment*>& GetLineSegments() const { return lineSegments; }
    const PoolVector<DynamicCollisionCircle*>& GetCircles() const { return circles; }
    const PoolVector<DynamicCollisionHotSpot*>& GetHotSpots() const { return hotSpots; }

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const;
    // Appends the stored elements. False when a count does not fit in the
    // stream or the stream ran out.
    bool Load(Core::File& file);

private:
    static int ScriptAddCollisionData(CollisionFrame* self, lua_State* state);
    static int ScriptSetBoundingRectangle(CollisionFrame* self, lua_State* state);

    PoolVector<DynamicCollisionLineSegment*> lineSegments;
    PoolVector<DynamicCollisionCircle*> circles;
    PoolVector<DynamicCollisionHotSpot*> hotSpots;
};

class CollisionAnimation final : public Core::Base {
public:
    static constexpr const char* kScriptName = "CollisionAnimation";
    // Method "AddCollisionFrame".
    static const ScriptMethodEntry scriptMethods[];

    CollisionAnimation() = default;
    CollisionAnimation(const CollisionAnimation&) = delete;
    CollisionAnimation& operator=(const CollisionAnimation&) = delete;
    ~CollisionAnimation() = default;

    // Ignores null and a frame already listed (it would be deleted twice).
    bool AddCollisionFrame(CollisionFrame* frame);
    const PoolVector<CollisionFrame*>& GetFrames() const { return frames; }
    // Null when the index names no frame.
    CollisionFrame* GetFrame(int32_t index) const;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const;
    // Appends the stored frames.
    bool Load(Core::File& file);

private:
    static int ScriptAddCollisionFrame(CollisionAnimation* self, lua_State* state);

    PoolVector<CollisionFrame*> frames;
};

class CollisionActor final : public Core::Base {
public:
    static constexpr const char* kScriptName = "CollisionActor";
    // Method "AddCollisionAnimation".
    static const ScriptMethodEntry scriptMethods[];

    CollisionActor() = default;
    CollisionActor(const CollisionActor&) = delete;
    CollisionActor& operator=(const CollisionActor&) = delete;
    ~CollisionActor() = default;

    // Ignores null and an animation already listed.
    bool AddCollisionAnimation(CollisionAnimation* animation);
    const PoolVector<CollisionAnimation*>& GetAnimations() const { return animations; }
    // The frame at the two indices, or null when they name none.
    CollisionFrame* GetFrame(int32_t animationIndex, int32_t frameIndex) const;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const;
    // Appends the stored animations; on failure what was read stays listed
    // and goes with the actor.
    bool Load(Core::File& file);

private:
    static int ScriptAddCollisionAnimation(CollisionActor* self, lua_State* state);

    PoolVector<CollisionAnimation*> animations;
};

// Deletes the actor, its animations and their frames, each once even when
// listed in several places.
void DeleteCollisionActor(CollisionActor* actor);

}  // namespace Collision2D
