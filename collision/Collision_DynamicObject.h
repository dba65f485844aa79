#pragma once
// The collision body of one moving game object: its pose at the end of the
// previous collision pass and now, the collision actor whose shapes it uses
// and the frame and mirror variant shown, those shapes placed in the world,
// the rectangles of the broad phase, the groups it may touch, and the hits of
// the last pass.
//
// Positions handed in are game-object positions: the collision offset is
// subtracted from each, so position, oldPosition and subStepPosition are
// positions of the collision body. Orientations are degrees, counter-clockwise.
//
// Stream form (little-endian; points and vectors x, y float32; rectangles
// top, left, right, bottom float32; flags one byte, 0 or 1):
//   int32 kind (0)                 int32 animationIndex
//   int32 frameIndex               int32 the engine's maximum interpolation value
//   int32 index                    uint8 zCollision
//   oldPosition, position, subStepPosition
//   float32 oldOrientation, float32 orientation
//   reserved vector, float32 reserved angle
//   motionDelta, float32 rotationDelta, stepVector, float32 stepAngle
//   uint8 updateOnIdle
//   int32 entries of the selected segment, circle and hot-spot lists (three)
//   localRectangle, uint8 horizontalFlip, uint8 verticalFlip, uint8 moved
//   int32 steps                    255 bytes canCollide, entry 0 first
//   int32 firstColumn, lastColumn, firstRow, lastRow
//   int32 candidate capacity, int32 candidate count, count int32 slots
//   uint8 collisionType, float32 collisionThickness
//   the collision results (Collision_Results.h), uint8 boundingRectangleCheckingTileMap
// Neither the actor nor any shape is stored: a loaded object gets its shapes
// again from its actor (SetCollisionActor).

#include <cstddef>
#include <cstdint>

#include <lua5.1/lua.hpp>

#include "Collision_Containers.h"
#include "Collision_ObjectId.h"
#include "Collision_QwRect.h"
#include "Collision_Results.h"
#include "Core_Script.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Matrix3x3.h"
#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Quarrow {
class ScriptObject;
}

namespace Collision2D {

class CollisionActor;
class CollisionFrame;
class DynamicCollisionCircle;
class DynamicCollisionHotSpot;
class DynamicCollisionLineSegment;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
struct SubStep;

// The greatest number of sub-steps of a dynamic object's motion, one value
// for the whole program (initially 20).
int32_t GetMaximumInterpolationValue();
// Values below 2 are refused: one sub-step is the least a motion needs, and
// the step count divides by the value. Values above kMaxInterpolationValue
// are refused too: every moving object runs that many sub-steps a pass.
constexpr int32_t kMaxInterpolationValue = 1000;
bool SetMaximumInterpolationValue(int32_t value);

// Slots of the partners the broad phase found this pass, each once. The
// capacity is kept as a number: it grows by 5 whenever an insertion fills it,
// so there is always room for one more, and it is stored with the object.
class CandidateList {
public:
    int32_t GetCapacity() const { return capacity; }
    int32_t GetCount() const { return static_cast<int32_t>(items.size()); }
    int32_t operator[](int32_t index) const { return items[static_cast<size_t>(index)]; }

    // A slot already listed changes nothing.
    void Add(int32_t slot);
    // Keeps the storage for the next pass.
    void Clear() { items.clear(); }

    void Save(Core::File& file) const;
    bool Load(Core::File& file);

private:
    int32_t capacity = 5;
    PoolVector<int32_t> items;
};

class DynamicObject final : public MainCollisionObject {
public:
    static constexpr const char* kScriptName = "DynamicObject";
    static const ScriptMethodEntry scriptMethods[];
    // Z groups run from 0 to 254; 255 is never stored.
    static constexpr int kCanCollideEntries = 255;

    DynamicObject();
    // The copy shares the source's actor and builds its own shapes from it; it
    // shows animation 0, frame 0 until its next preparation selects the
    // source's frame. Its slot and results start empty.
    DynamicObject(const DynamicObject& source);
    DynamicObject& operator=(const DynamicObject&) = delete;
    ~DynamicObject();

    DynamicObject* Clone() const;

    virtual Quarrow::ScriptObject* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);

    // ---- Collision data -------------------------------------------------------
    // Uses the actor's frame at the two indices and sizes the world shape lists
    // for the actor's largest frames. False, changing nothing, when the actor
    // is null or the indices name no frame.
    bool AddCollisionData(CollisionActor* actor, int32_t animationIndex, int32_t frameIndex);
    // Drops the shapes and forgets the actor and frame.
    void ReleaseCollisionData();
    // Replaces the actor at run time. The stored animation and frame indices
    // are kept; the next preparation selects its frame by them.
    bool SetCollisionActor(CollisionActor* actor, int32_t animationIndex, int32_t frameIndex);
    // Takes effect in the next preparation.
    void SetCurrentCollisionFrame(int32_t animationIndex, int32_t frameIndex, bool horizontalFlip, bool verticalFlip);

    CollisionActor* GetCollisionActor() const { return collisionActor; }
    CollisionFrame* GetCurrentCollisionFrame() const { return currentFrame; }
    int32_t GetAnimationIndex() const { return animationIndex; }
    int32_t GetFrameIndex() const { return frameIndex; }
    bool GetHorizontalFlip() const { return horizontalFlip; }
    bool GetVerticalFlip() const { return verticalFlip; }

    // The current frame's own elements; null without a current frame.
    const PoolVector<DynamicCollisionLineSegment*>* GetLineSegments() const;
    const PoolVector<DynamicCollisionCircle*>* GetCircles() const;
    const PoolVector<DynamicCollisionHotSpot*>* GetHotSpots() const;

    // The frame's shapes in the selected variant, local coordinates.
    const PoolVector<const Math::LineSegment2D*>& GetSelectedLineSegments() const { return selectedLineSegments; }
    const PoolVector<const Math::Circle2D*>& GetSelectedCircles() const { return selectedCircles; }
    const PoolVector<const Math::Point2D*>& GetSelectedHotSpots() const { return selectedHotSpots; }

    // The shapes placed in the world at the old pose, the current pose and the
    // sub-step under test. Each list is as long as the actor's largest frame
    // of its kind needs.
    const PoolVector<Math::LineSegment2D>& GetOldLineSegments() const { return oldLineSegments; }
    const PoolVector<Math::LineSegment2D>& GetCurrentLineSegments() const { return currentLineSegments; }
    const PoolVector<Math::LineSegment2D>& GetStepLineSegments() const { return stepLineSegments; }
    const PoolVector<Math::Circle2D>& GetOldCircles() const { return oldCircles; }
    const PoolVector<Math::Circle2D>& GetCurrentCircles() const { return currentCircles; }
    const PoolVector<Math::Circle2D>& GetStepCircles() const { return stepCircles; }
    // Script values of the world shapes refer to them through it.
    const Core::ScriptAnchor& GetScriptAnchor() const { return scriptAnchor; }
    const PoolVector<Math::Point2D>& GetOldHotSpots() const { return oldHotSpots; }
    const PoolVector<Math::Point2D>& GetCurrentHotSpots() const { return currentHotSpots; }
    const PoolVector<Math::Point2D>& GetStepHotSpots() const { return stepHotSpots; }
    // The world hot spot at the index taken modulo 256; (0, 0) past the list.
    Math::Point2D GetCurrentHotSpot(int32_t index) const;

    // ---- Pose ---------------------------------------------------------------------
    void SetPosition(const Math::Point2D& point);
    void SetOldPosition(const Math::Point2D& point);
    // Keeps the game object's position: the body moves by the change of offset.
    void SetOffset(const Math::Point2D& point);
    void SetOrientation(float degrees) { orientation = degrees; }
    void SetOldOrientation(float degrees) { oldOrientation = degrees; }

    const Math::Point2D& GetPosition() const { return position; }
    const Math::Point2D& GetOldPosition() const { return oldPosition; }
    const Math::Point2D& GetSubStepPosition() const { return subStepPosition; }
    const Math::Point2D& GetOffset() const { return offset; }
    float GetOrientation() const { return orientation; }
    float GetOldOrientation() const { return oldOrientation; }

    // ---- Motion of the pass ---------------------------------------------------------
    // Readies the object for a collision pass (see Collision_DynamicObjectMotion.cpp).
    void PrepareUpdate();
    // Makes the current pose the old one and clears the motion; places the
    // current rectangle when there is a frame.
    void ResetMotion();
    // Ends a pass: the current pose becomes the old one.
    void CommitMotion();

    bool HasMoved() const { return moved; }
    int32_t GetSteps() const { return steps; }
    const Math::Vector2D& GetMotionDelta() const { return motionDelta; }
    float GetRotationDelta() const { return rotationDelta; }
    const Math::Vector2D& GetStepVector() const { return stepVector; }
    float GetStepAngle() const { return stepAngle; }

    // A local point at time t of the frame's motion (0 the old pose, 1 the
    // current one): turned about the local origin, then moved.
    Math::Point2D PointAtTime(const Math::Point2D& point, float t) const;
    // A point carried forward or back by the motion of s frames.
    Math::Point2D AdvancePoint(const Math::Point2D& point, float s) const;
    Math::Point2D RewindPoint(const Math::Point2D& point, float s) const;

    // ---- Rectangles ----------------------------------------------------------------
    const QwRect& GetLocalRectangle() const { return localRectangle; }
    void SetLocalRectangle(const QwRect& rectangle) { localRectangle = rectangle; }
    const QwRect& GetOldWorldRectangle() const { return oldWorldRectangle; }
    QwRect GetCurrentBoundingRectangle() const { return worldRectangle; }
    const QwRect& GetSweptRectangle() const { return sweptRectangle; }
    const QwRect& GetStepRectangle() const { return stepRectangle; }

    // ---- Rules of contact -------------------------------------------------------------
    // 255 is stored as 254.
    void SetZCollision(uint8_t z);
    uint8_t GetZCollision() const { return zCollision; }
    // Entry z modulo 256; entry 255 does not exist: setting it does nothing
    // and reading it answers false.
    void SetCanCollid(int32_t z, bool flag);
    bool GetCanCollid(int32_t z) const;
    void SetUpdateOnIdle(bool flag) { updateOnIdle = flag; }
    bool GetUpdateOnIdle() const { return updateOnIdle; }
    // False: bounding rectangle only; true: segments and circles.
    void SetCollisionType(bool geometry) { collisionType = geometry; }
    bool GetCollisionType() const { return collisionType; }
    // The deepest overlap at the start of a sub-step that still counts as a contact.
    void SetCollisionThickness(float thickness) { collisionThickness = thickness; }
    float GetCollisionThickness() const { return collisionThickness; }
    void SetBoundingRectangleCheckingTileMap(bool flag) { boundingRectangleCheckingTileMap = flag; }
    bool GetBoundingRectangleCheckingTileMap() const { return boundingRectangleCheckingTileMap; }

    // ---- Layer bookkeeping ---------------------------------------------------------------
    int32_t GetIndex() const { return index; }
    void SetIndex(int32_t slot) { index = slot; }
    // The identifier under which the layer hands out this object.
    ObjectId GetObjectId(uint8_t layerIndex) const;
    void SetGridBounds(int32_t first, int32_t last, int32_t firstRowIndex, int32_t lastRowIndex);
    int32_t GetFirstColumn() const { return firstColumn; }
    int32_t GetLastColumn() const { return lastColumn; }
    int32_t GetFirstRow() const { return firstRow; }
    int32_t GetLastRow() const { return lastRow; }
    void AddCandidate(int32_t slot) { candidates.Add(slot); }
    const CandidateList& GetCandidates() const { return candidates; }

    CollisionResults* GetCollisionResults() { return &collisionResults; }
    const CollisionResults* GetCollisionResults() const { return &collisionResults; }

    // ---- Tests between two dynamic objects (Collision_DynamicSweep.cpp) ----------------------
    // For pairs of which at least one collides by rectangle only: the first
    // sub-step in which the two rectangles overlap by a unit or more gives
    // both objects a rectangle hit.
    void TestBoundingRectangles(DynamicObject& partner, uint8_t layerIndex);
    // Sub-step k (1 to n, dt = 1/n) of two moving objects' circles. The best
    // times (2 for none yet) are lowered to the earliest contact found within
    // the sub-step; the flags tell which object touched.
    void SweepCirclesAgainstCircles(DynamicObject& partner, uint8_t layerIndex, float dt, float k,
                                    float& bestTime, float& partnerBestTime, bool& hit, bool& partnerHit);

    // The geometry test of a pair that both collide by geometry. The receiver
    // is the moving object when only one moves, the one testing on idle when
    // neither does; each contact commits one geometry record on both sides.
    void TestDynamicObject(DynamicObject& partner, uint8_t layerIndex);
    // Sub-step k of n (dt = 1/n) of two moving objects: this object's
    // segments against the partner's segments, and against its circles.
    void SweepLineSegmentsAgainstLineSegments(DynamicObject& partner, uint8_t layerIndex, float dt, float k,
                                              float& bestTime, float& partnerBestTime, int32_t n, bool& hit,
                                              bool& partnerHit);
    void SweepLineSegmentsAgainstCircles(DynamicObject& partner, uint8_t layerIndex, float dt, float k,
                                         float& bestTime, float& partnerBestTime, int32_t n, bool& hit,
                                         bool& partnerHit);

    // ---- Tests against a still partner (Collision_StillPartnerSweep.cpp) ------------------------
    // Sub-step k of this object's motion against the partner at its old
    // pose; true when a contact was found (recorded or not).
    bool SweepLineSegmentsAgainstStillLineSegments(DynamicObject& partner, uint8_t layerIndex, float dt, float k,
                                                   float& bestTime);
    bool SweepLineSegmentsAgainstStillCircles(DynamicObject& partner, uint8_t layerIndex, float dt, float k,
                                              float& bestTime);
    bool SweepCirclesAgainstStillLineSegments(DynamicObject& partner, uint8_t layerIndex, float dt, float k,
                                              float& bestTime);
    bool SweepCirclesAgainstStillCircles(DynamicObject& partner, uint8_t layerIndex, float dt, float k,
                                         float& bestTime);

    // ---- Tests of still objects (Collision_StillTests.cpp) ---------------------------------------
    // Every touching pair of elements at the old poses gives one entry on
    // each side; true when any pair touched.
    bool TestStillLineSegmentsAgainstLineSegments(DynamicObject& partner, uint8_t layerIndex);
    bool TestStillLineSegmentsAgainstCircles(DynamicObject& partner, uint8_t layerIndex);
    bool TestStillCirclesAgainstLineSegments(DynamicObject& partner, uint8_t layerIndex);
    bool TestStillCirclesAgainstCircles(DynamicObject& partner, uint8_t layerIndex);
    // A still object against static geometry: at most one committed hit record.
    void TestStillAgainstStaticLineSegment(const StaticCollisionLineSegment& segment, uint8_t layerIndex);
    void TestStillAgainstStaticCircle(const StaticCollisionCircle& circle, uint8_t layerIndex);

    // ---- Sweeps against static geometry (Collision_StaticSweep.cpp) -------------------------------
    // Follows the motion to the first sub-step that touches the element and
    // commits one hit record with the contacts of its earliest time.
    void SweepAgainstStaticLineSegment(const StaticCollisionLineSegment& segment, uint8_t layerIndex);
    void SweepAgainstStaticCircle(const StaticCollisionCircle& circle, uint8_t layerIndex);

    // ---- Element shapes within a sub-step --------------------------------------------------------
    // The current frame's elements that have world shapes of every pose.
    size_t GetSweptLineSegmentCount() const;
    size_t GetSweptCircleCount() const;
    int32_t GetLineSegmentUserId(size_t i) const;
    int32_t GetCircleUserId(size_t i) const;
    // Element i at the start t0 of sub-step k (the old pose in sub-step 1).
    Math::LineSegment2D LineSegmentAtStart(size_t i, float k, float t0) const;
    Math::Circle2D CircleAtStart(size_t i, float k, float t0) const;
    // Element i at the end t1 of a sub-step, kept in the step list.
    const Math::LineSegment2D& PlaceLineSegmentAtEnd(size_t i, float t1);
    const Math::Circle2D& PlaceCircleAtEnd(size_t i, float t1);
    // Element i at the end of the frame.
    Math::Point2D LocalPointAtEnd(const Math::Point2D& local) const { return PointAtTime(local, 1.0f); }
    void SetSubStepPosition(const Math::Point2D& point) { subStepPosition = point; }

    // ---- Streams ----------------------------------------------------------------------------
    void Save(Core::File& file) const;
    // Reads into a freshly constructed object. False when the stream ran out
    // or holds values the object cannot take; the object is then unusable
    // and is deleted by the caller.
    bool Load(Core::File& file);

private:
    // The world transform of a local point of the frame at a pose: turned
    // about the local point `offset`, the local origin landing on the position.
    Math::Matrix3x3 PoseTransform(const Math::Point2D& pose, float angle) const;
    Math::Matrix3x3 MotionTransform(const Math::Point2D& translation, float angle) const;
    // A local point through MotionTransform(translation, angle), with the same bits.
    Math::Point2D MovePoint(const Math::Point2D& translation, float angle, const Math::Point2D& point) const;
    struct CachedRotation {
        // The angle's bits with bit 32 set; 0 for an empty entry.
        uint64_t key = 0;
        float cosine = 1.0f;
        float sine = 0.0f;
        float minusSine = 0.0f;
    };
    const CachedRotation& RotationFor(float angle) const;
    // The centres of an object's first circles where a sweep's previous
    // sub-step ended them, which is where the next one starts them.
    struct CircleTrack {
        static constexpr size_t kCircles = 8;
        size_t known = 0;
        Math::Point2D starts[kCircles];
        Math::Point2D ends[kCircles];
        // The ends of the first `count` circles become the next starts.
        void Advance(size_t count);
    };
    void SweepCirclesInSubStep(DynamicObject& partner, float dt, float k, float& bestTime, float& partnerBestTime,
                               bool& hit, bool& partnerHit, CircleTrack* ownTrack, CircleTrack* partnerTrack);
    // The two-mover sweeps of one sub-step, both objects' places in it given.
    void SweepSegmentsAgainstSegments(DynamicObject& partner, const SubStep& ownStep, const SubStep& otherStep,
                                      float& bestTime, float& partnerBestTime, bool& hit, bool& partnerHit);
    void SweepSegmentsAgainstCircles(DynamicObject& partner, const SubStep& ownStep, const SubStep& otherStep,
                                     float& bestTime, float& partnerBestTime, bool& hit, bool& partnerHit);
    void BuildWorldShapes(const CollisionActor& actor);
    void ClearWorldShapes();
    void SelectShapes(const CollisionFrame& frame);
    void PlaceShapes();

    int32_t index = 0;
    uint8_t zCollision = 0;
    Math::Point2D oldPosition;
    Math::Point2D position;
    Math::Point2D subStepPosition;
    Math::Point2D offset;
    float oldOrientation = 0.0f;
    float orientation = 0.0f;
    // Carried in copies and streams; nothing reads them.
    Math::Vector2D reservedVector;
    float reservedAngle = 0.0f;
    Math::Vector2D motionDelta;
    float rotationDelta = 0.0f;
    Math::Vector2D stepVector;
    float stepAngle = 0.0f;
    bool updateOnIdle = false;

    CollisionActor* collisionActor = nullptr;
    CollisionFrame* currentFrame = nullptr;
    // Entries past the current frame's count keep what an earlier frame of
    // the same actor left there.
    PoolVector<const Math::LineSegment2D*> selectedLineSegments;
    PoolVector<const Math::Circle2D*> selectedCircles;
    PoolVector<const Math::Point2D*> selectedHotSpots;
    QwRect localRectangle;
    int32_t animationIndex = 0;
    int32_t frameIndex = 0;
    bool horizontalFlip = false;
    bool verticalFlip = false;

    QwRect oldWorldRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    QwRect worldRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    QwRect sweptRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    QwRect stepRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    PoolVector<Math::LineSegment2D> oldLineSegments;
    PoolVector<Math::LineSegment2D> currentLineSegments;
    PoolVector<Math::LineSegment2D> stepLineSegments;
    PoolVector<Math::Circle2D> oldCircles;
    PoolVector<Math::Circle2D> currentCircles;
    Core::ScriptAnchor scriptAnchor;
    PoolVector<Math::Circle2D> stepCircles;
    PoolVector<Math::Point2D> oldHotSpots;
    PoolVector<Math::Point2D> currentHotSpots;
    PoolVector<Math::Point2D> stepHotSpots;

    bool moved = false;
    int32_t steps = 10;
    uint8_t canCollide[kCanCollideEntries] = {};
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    int32_t firstRow = 0;
    int32_t lastRow = 0;
    CandidateList candidates;
    bool collisionType = false;
    float collisionThickness = 0.0f;
    CollisionResults collisionResults;
    bool boundingRectangleCheckingTileMap = true;

    // The rotations of the last two angles moved by. Each is a pure function
    // of its angle: copies start without them.
    mutable CachedRotation rotations[2];
    mutable int32_t nextRotation = 0;
};

}  // namespace Collision2D
