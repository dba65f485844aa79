/*
 * Keeps the state of a moving collision object: its old and current pose, the motion between them,
 * its contact rules and working copies of its actor's shapes. AddCollisionData attaches an actor
 * and sizes the working copies, while SetCurrentCollisionFrame merely records which frame is
 * wanted next. Positions are stored less the offset, and PoseTransform adds it back. Points are
 * moved through a small rotation cache that must give the same bits as the matrices. Save and Load
 * share one untagged field order, and the interpolation limit, a single value for all objects,
 * travels in each record.
 */
#include "Collision_DynamicObject.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Collision_Actor.h"
#include "Collision_ScriptSupport.h"
#include "Collision_StreamSupport.h"
#include "Core_File.h"

namespace Collision2D {

namespace {

// Shared by all dynamic objects: changing it for one changes it for the rest, and loading an
// object can change it too.
int32_t g_maximumInterpolationValue = 20;

// Bounds for a loaded record: a candidate list cannot name more partners than
// a layer has slots, and no sane frame has more shapes of a kind.
constexpr int32_t kMaxCandidateCapacity = 65536;
constexpr int32_t kMaxSelectedShapes = 1024;
// The largest slot whose identifier still fits in 16 bits.
constexpr int32_t kMaxDynamicSlot = 65535 - static_cast<int32_t>(kDynamicObjectBase);

// One byte on every platform, whatever the size of bool.
void WriteBool(Core::File& file, bool value) {
    file << static_cast<uint8_t>(value ? 1 : 0);
}

// Any byte but 0 counts as true, so a stored 2 loads as true and is saved again as 1.
bool ReadBool(Core::File& file) {
    uint8_t value = 0;
    file >> value;
    return value != 0;
}

}  // namespace

int32_t GetMaximumInterpolationValue() { return g_maximumInterpolationValue; }

// A refused value leaves the current setting alone. The lower limit is inclusive: 2 is taken, 1 is
// not.
bool SetMaximumInterpolationValue(int32_t value) {
    if (value < 2 || value > kMaxInterpolationValue)
        return false;
    g_maximumInterpolationValue = value;
    return true;
}

// ---- Candidates ----------------------------------------------------------------------

void CandidateList::Add(int32_t slot) {
    // The search keeps each partner slot listed once, however often it is reported.
    for (int32_t listed : items) {
        if (listed == slot)
            return;
    }
    items.push_back(slot);
    // Keeps the count below the capacity after each add. With capacity 5, the fifth slot makes the
    // count 5 and the capacity 10. This number is the list's own bookkeeping, separate from the
    // vector's storage, and it is saved with the list.
    if (GetCount() >= capacity)
        capacity += 5;
}

void CandidateList::Save(Core::File& file) const {
    file << capacity << GetCount();
    for (int32_t slot : items)
        file << slot;
}

bool CandidateList::Load(Core::File& file) {
    int32_t storedCapacity = 0;
    file >> storedCapacity;
    int32_t count = 0;
    if (!ReadRecordCount(file, count, 4))
        return false;
    // The list always keeps room for one more.
    if (count >= storedCapacity || storedCapacity > kMaxCandidateCapacity) {
        // Marks the stream as well, so that code which checks only the stream's state also learns
        // of the failure. A capacity of 5 with 5 slots is refused; with 4 slots it passes.
        file.SetFailed();
        return false;
    }
    capacity = storedCapacity;
    // Resized only after the count has passed both checks, so the allocation stays bounded.
    items.resize(static_cast<size_t>(count));
    for (int32_t& slot : items)
        file >> slot;
    return !file.HasFailed();
}

// ---- Construction ----------------------------------------------------------------------

DynamicObject::DynamicObject() : MainCollisionObject(kDynamicObjectKind) {}

// Leaves out the local rectangle, the selected shapes and the collision results, which start at
// their defaults in the copy. The pose, motion, grid bounds, candidates and contact rules carry
// over.
DynamicObject::DynamicObject(const DynamicObject& source)
    : MainCollisionObject(source),
      zCollision(source.zCollision),
      oldPosition(source.oldPosition),
      position(source.position),
      subStepPosition(source.subStepPosition),
      offset(source.offset),
      oldOrientation(source.oldOrientation),
      orientation(source.orientation),
      reservedVector(source.reservedVector),
      reservedAngle(source.reservedAngle),
      motionDelta(source.motionDelta),
      rotationDelta(source.rotationDelta),
      stepVector(source.stepVector),
      stepAngle(source.stepAngle),
      updateOnIdle(source.updateOnIdle),
      moved(source.moved),
      steps(source.steps),
      firstColumn(source.firstColumn),
      lastColumn(source.lastColumn),
      firstRow(source.firstRow),
      lastRow(source.lastRow),
      candidates(source.candidates),
      collisionType(source.collisionType),
      collisionThickness(source.collisionThickness),
      boundingRectangleCheckingTileMap(source.boundingRectangleCheckingTileMap) {
    kind = kDynamicObjectKind;
    std::copy(std::begin(source.canCollide), std::end(source.canCollide), std::begin(canCollide));
    // The actor is shared, not duplicated, so it has to outlive both objects.
    if (source.collisionActor) {
        collisionActor = source.collisionActor;
        // The copy starts on the first frame of the first animation and takes its rectangles from
        // there, even though the indices copied further down may name another frame.
        currentFrame = collisionActor->GetFrame(0, 0);
        if (currentFrame) {
            const QwRect& rectangle = currentFrame->boundingRectangle;
            oldWorldRectangle = worldRectangle = sweptRectangle = stepRectangle = rectangle;
        }
        // The working shapes are built afresh from the actor, so the copy does not inherit shapes
        // the source has already moved.
        BuildWorldShapes(*collisionActor);
    }
    animationIndex = source.animationIndex;
    frameIndex = source.frameIndex;
    horizontalFlip = source.horizontalFlip;
    verticalFlip = source.verticalFlip;
}

// The actor itself is not deleted; it may serve other objects, and its holder frees it.
DynamicObject::~DynamicObject() { ReleaseCollisionData(); }

// The caller owns the new object.
DynamicObject* DynamicObject::Clone() const { return new DynamicObject(*this); }

void DynamicObject::PushToScript(lua_State* state) { PushScriptObject(state, this); }

// ---- Collision data ----------------------------------------------------------------------

bool DynamicObject::AddCollisionData(CollisionActor* actor, int32_t animation, int32_t frame) {
    // Looked up before anything changes, so a null actor or an index that names no frame leaves
    // the present data in place.
    CollisionFrame* selected = actor ? actor->GetFrame(animation, frame) : nullptr;
    if (!selected)
        return false;
    // The object only borrows the actor and the frame. The animation and frame indices are not set
    // here; SetCurrentCollisionFrame does that.
    collisionActor = actor;
    currentFrame = selected;
    const QwRect& rectangle = selected->boundingRectangle;
    oldWorldRectangle = worldRectangle = sweptRectangle = stepRectangle = rectangle;
    // The selection pointed into the frames of the earlier actor; the next
    // preparation fills it again.
    selectedLineSegments.clear();
    selectedCircles.clear();
    selectedHotSpots.clear();
    BuildWorldShapes(*actor);
    return true;
}

// Drops every pointer into the actor's frames, so the actor can be deleted afterwards. The
// rectangles keep their last values.
void DynamicObject::ReleaseCollisionData() {
    ClearWorldShapes();
    selectedLineSegments.clear();
    selectedCircles.clear();
    selectedHotSpots.clear();
    collisionActor = nullptr;
    currentFrame = nullptr;
}

void DynamicObject::ClearWorldShapes() {
    oldLineSegments.clear();
    currentLineSegments.clear();
    stepLineSegments.clear();
    oldCircles.clear();
    currentCircles.clear();
    stepCircles.clear();
    oldHotSpots.clear();
    currentHotSpots.clear();
    stepHotSpots.clear();
}

// Three working copies (old pose, current pose, sub-step) of every shape of
// the frame with the most shapes of each kind, the first such frame winning,
// so that any frame of the actor fits.
void DynamicObject::BuildWorldShapes(const CollisionActor& actor) {
    // Each kind is chosen on its own, so the segments may come from one frame and the circles from
    // another.
    const CollisionFrame* mostSegments = nullptr;
    const CollisionFrame* mostCircles = nullptr;
    const CollisionFrame* mostHotSpots = nullptr;
    size_t segmentCount = 0;
    size_t circleCount = 0;
    size_t hotSpotCount = 0;
    for (const CollisionAnimation* animation : actor.GetAnimations()) {
        for (const CollisionFrame* frame : animation->GetFrames()) {
            // The strict comparison keeps the earlier frame on a tie: with 2, 5 and 5 segments the
            // second frame is chosen. As the count starts at 0, a frame without segments is never
            // chosen and the pointer stays null.
            if (frame->GetLineSegments().size() > segmentCount) {
                mostSegments = frame;
                segmentCount = frame->GetLineSegments().size();
            }
            if (frame->GetCircles().size() > circleCount) {
                mostCircles = frame;
                circleCount = frame->GetCircles().size();
            }
            if (frame->GetHotSpots().size() > hotSpotCount) {
                mostHotSpots = frame;
                hotSpotCount = frame->GetHotSpots().size();
            }
        }
    }
    if (mostSegments) {
        for (const DynamicCollisionLineSegment* element : mostSegments->GetLineSegments()) {
            // The unmirrored shapes serve as starting values; all three lists grow together, so
            // one index means the same segment in each.
            oldLineSegments.push_back(element->lineSegmentNoFlip);
            currentLineSegments.push_back(element->lineSegmentNoFlip);
            stepLineSegments.push_back(element->lineSegmentNoFlip);
        }
    }
    if (mostCircles) {
        for (const DynamicCollisionCircle* element : mostCircles->GetCircles()) {
            oldCircles.push_back(element->circleNoFlip);
            currentCircles.push_back(element->circleNoFlip);
            stepCircles.push_back(element->circleNoFlip);
        }
    }
    if (mostHotSpots) {
        for (const DynamicCollisionHotSpot* element : mostHotSpots->GetHotSpots()) {
            oldHotSpots.push_back(element->hotSpotNoFlip);
            currentHotSpots.push_back(element->hotSpotNoFlip);
            stepHotSpots.push_back(element->hotSpotNoFlip);
        }
    }
}

// Records the request without checking it or touching currentFrame, so GetLineSegments and its
// siblings go on answering for the earlier frame.
void DynamicObject::SetCurrentCollisionFrame(int32_t animation, int32_t frame, bool horizontal, bool vertical) {
    animationIndex = animation;
    frameIndex = frame;
    horizontalFlip = horizontal;
    verticalFlip = vertical;
}

// Null means that no frame is attached, which differs from an empty list. The pointer leads into
// the frame and is valid only as long as that frame lives.
const PoolVector<DynamicCollisionLineSegment*>* DynamicObject::GetLineSegments() const {
    return currentFrame ? &currentFrame->GetLineSegments() : nullptr;
}

const PoolVector<DynamicCollisionCircle*>* DynamicObject::GetCircles() const {
    return currentFrame ? &currentFrame->GetCircles() : nullptr;
}

const PoolVector<DynamicCollisionHotSpot*>* DynamicObject::GetHotSpots() const {
    return currentFrame ? &currentFrame->GetHotSpots() : nullptr;
}

Math::Point2D DynamicObject::GetCurrentHotSpot(int32_t hotSpotIndex) const {
    // Only the low 8 bits of the index count, so 257 reads entry 1. The limit is the length of the
    // working list, which is sized for the actor's richest frame and not for the current one; past
    // it the result is a default point.
    const size_t entry = static_cast<uint8_t>(hotSpotIndex);
    return entry < currentHotSpots.size() ? currentHotSpots[entry] : Math::Point2D();
}

// ---- Pose -------------------------------------------------------------------------------

void DynamicObject::SetPosition(const Math::Point2D& point) { position = point.Subtract(offset); }

void DynamicObject::SetOldPosition(const Math::Point2D& point) { oldPosition = point.Subtract(offset); }

// Moves the pivot without moving the object, since position plus offset stays the same. With
// position 90 and offset 10, a new offset of 30 gives position 70, and both add up to 100.
void DynamicObject::SetOffset(const Math::Point2D& point) {
    position = position.Add(offset).Subtract(point);
    offset = point;
}

// The rotation is the right-hand factor, so a point is first turned about the origin and then
// shifted. The other order would turn the shift as well.
Math::Matrix3x3 DynamicObject::MotionTransform(const Math::Point2D& translation, float angle) const {
    Math::Matrix3x3 transform;
    Math::Matrix3x3::TranslationFromPoint(translation).Multiply(transform, Math::Matrix3x3::Rotation(angle));
    return transform;
}

// Turns the shape about its offset: the offset is moved to the origin, the rotation applied, and
// the result placed at pose plus offset. A local point equal to the offset therefore lands on pose
// plus offset at any angle.
Math::Matrix3x3 DynamicObject::PoseTransform(const Math::Point2D& pose, float angle) const {
    Math::Matrix3x3 transform = MotionTransform(pose.Add(offset), angle);
    transform.Multiply(transform, Math::Matrix3x3::Translation(-offset.x, -offset.y));
    return transform;
}

// A sweep moves every point of every shape in every sub-step, mostly at an
// unchanged angle: the rotation's sine and cosine are kept for the last two
// angles, keyed on their exact bits, and the motion transform is never built
// as a matrix.
const DynamicObject::CachedRotation& DynamicObject::RotationFor(float angle) const {
    // Comparing bits rather than floats keeps 0.0 and -0.0 apart and lets a NaN angle find its own
    // entry again, which a float comparison would never do.
    uint32_t bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    // Bit 32 is set in every key, so an entry whose key is 0 cannot be taken for the angle 0.0,
    // whose bits are all zero.
    const uint64_t key = (uint64_t{1} << 32) | bits;
    if (rotations[0].key == key)
        return rotations[0];
    if (rotations[1].key == key)
        return rotations[1];
    // The two entries are replaced in turn. This const method writes to the object, so two threads
    // must not move points of one object at the same time, and a returned reference is good only
    // until its entry is reused.
    CachedRotation& entry = rotations[nextRotation];
    nextRotation ^= 1;
    const Math::Matrix3x3 rotation = Math::Matrix3x3::Rotation(angle);
    // The matrix is stored row by row, three entries to a row, so index 3 starts the second row.
    // The cosine at index 4 equals the one at index 0 and is not kept.
    entry.cosine = rotation.m[0];
    entry.minusSine = rotation.m[1];
    entry.sine = rotation.m[3];
    entry.key = key;
    return entry;
}

// The point through TranslationFromPoint(translation) × Rotation(angle): the
// product's two upper rows are summed term by term in Matrix3x3::Multiply's
// order (the rotation's other entries are 0 and 1), so that the point has the
// same bits as through the two matrices, signed zeros and non-finite values
// included.
Math::Point2D DynamicObject::MovePoint(const Math::Point2D& translation, float angle, const Math::Point2D& point) const {
    const CachedRotation& r = RotationFor(angle);
    const float tx = translation.x;
    const float ty = translation.y;
    // The terms with zero look idle but are not: 0.0f + -0.0f gives +0.0f, and an infinite tx
    // makes tx * 0.0f NaN, which must reach m0 and m1. Simplifying them, or building with relaxed
    // floating-point rules, would change the resulting bits.
    const float m0 = ((0.0f + 1.0f * r.cosine) + 0.0f * r.sine) + tx * 0.0f;
    const float m1 = ((0.0f + 1.0f * r.minusSine) + 0.0f * r.cosine) + tx * 0.0f;
    const float m2 = ((0.0f + 1.0f * 0.0f) + 0.0f * 0.0f) + tx * 1.0f;
    const float m3 = ((0.0f + 0.0f * r.cosine) + 1.0f * r.sine) + ty * 0.0f;
    const float m4 = ((0.0f + 0.0f * r.minusSine) + 1.0f * r.cosine) + ty * 0.0f;
    const float m5 = ((0.0f + 0.0f * 0.0f) + 1.0f * 0.0f) + ty * 1.0f;
    return Math::Point2D(m0 * point.x + m1 * point.y + m2, m3 * point.x + m4 * point.y + m5);
}

// Time 0 gives the old pose and time 1 the old pose plus the whole motion. With oldPosition.x 100
// and motionDelta.x 10, t = 0.5 shifts by 105. The point must be in local coordinates, as the full
// pose is applied to it.
Math::Point2D DynamicObject::PointAtTime(const Math::Point2D& point, float t) const {
    const Math::Point2D translation(oldPosition.x + motionDelta.x * t, oldPosition.y + motionDelta.y * t);
    return MovePoint(translation, oldOrientation + rotationDelta * t, point);
}

// Applies only a share s of the motion, without the old pose, so it suits a point that has already
// been placed.
Math::Point2D DynamicObject::AdvancePoint(const Math::Point2D& point, float s) const {
    return MovePoint(Math::Point2D(motionDelta.Scale(s)), rotationDelta * s, point);
}

// Negates both the shift and the angle but still turns first and shifts second, as AdvancePoint
// does. When the motion has no rotation, the shift simply cancels that of AdvancePoint, apart from
// rounding.
Math::Point2D DynamicObject::RewindPoint(const Math::Point2D& point, float s) const {
    return MovePoint(Math::Point2D(motionDelta.Scale(-s)), -rotationDelta * s, point);
}

// The old pose is overwritten before the differences are taken, so both deltas come out as 0 for
// finite values: the object stands where it is, with no motion left to sweep.
void DynamicObject::ResetMotion() {
    oldPosition = position;
    oldOrientation = orientation;
    if (currentFrame)
        PlaceRectangle(currentFrame->boundingRectangle, worldRectangle, position, orientation);
    motionDelta = Math::Vector2D(position.Subtract(oldPosition));
    rotationDelta = orientation - oldOrientation;
}

// Makes the current pose the start of the next motion. Unlike ResetMotion, it leaves the deltas
// and the world rectangle as they were.
void DynamicObject::CommitMotion() {
    oldPosition = position;
    oldOrientation = orientation;
}

// ---- Rules of contact ----------------------------------------------------------------------

void DynamicObject::SetZCollision(uint8_t z) { zCollision = z == 255 ? 254 : z; }

void DynamicObject::SetCanCollid(int32_t z, bool flag) {
    // The cast keeps the low 8 bits, so -1 becomes 255. An entry beyond the table is ignored here
    // and reads as false in GetCanCollid.
    const uint8_t entry = static_cast<uint8_t>(z);
    if (entry < kCanCollideEntries)
        canCollide[entry] = flag ? 1 : 0;
}

bool DynamicObject::GetCanCollid(int32_t z) const {
    const uint8_t entry = static_cast<uint8_t>(z);
    // Tests for nonzero because Load fills the table with raw bytes, which need not be 0 or 1.
    return entry < kCanCollideEntries && canCollide[entry] != 0;
}

ObjectId DynamicObject::GetObjectId(uint8_t layerIndex) const {
    // The slot is shifted up by the dynamic base; Load holds it to kMaxDynamicSlot, so that the
    // sum does not pass 65535.
    return MakeObjectId(static_cast<uint32_t>(index) + kDynamicObjectBase, layerIndex, zCollision);
}

void DynamicObject::SetGridBounds(int32_t first, int32_t last, int32_t firstRowIndex, int32_t lastRowIndex) {
    firstColumn = first;
    lastColumn = last;
    firstRow = firstRowIndex;
    lastRow = lastRowIndex;
}

// ---- Streams --------------------------------------------------------------------------------

void DynamicObject::Save(Core::File& file) const {
    MainCollisionObject::Save(file);
    // The limit on sub-steps is a global setting, yet it is written into each object's record,
    // between the frame index and the slot.
    file << animationIndex << frameIndex << GetMaximumInterpolationValue() << index << zCollision;
    oldPosition.Save(file);
    position.Save(file);
    subStepPosition.Save(file);
    file << oldOrientation << orientation;
    reservedVector.Save(file);
    file << reservedAngle;
    motionDelta.Save(file);
    file << rotationDelta;
    stepVector.Save(file);
    file << stepAngle;
    WriteBool(file, updateOnIdle);
    // Only the lengths are written. The selection itself consists of pointers into the actor's
    // frames, which mean nothing in a stream.
    file << static_cast<int32_t>(selectedLineSegments.size()) << static_cast<int32_t>(selectedCircles.size())
         << static_cast<int32_t>(selectedHotSpots.size());
    localRectangle.Save(file);
    WriteBool(file, horizontalFlip);
    WriteBool(file, verticalFlip);
    WriteBool(file, moved);
    file << steps;
    // Written as one raw block, so a change to the table's size changes the length of the record.
    file.Write(canCollide, sizeof canCollide);
    file << firstColumn << lastColumn << firstRow << lastRow;
    candidates.Save(file);
    WriteBool(file, collisionType);
    file << collisionThickness;
    collisionResults.Save(file);
    WriteBool(file, boundingRectangleCheckingTileMap);
}

bool DynamicObject::Load(Core::File& file) {
    // Fields are read straight into the object, so after a false result it may hold a mixture of
    // old and new values and should not be used as it is.
    MainCollisionObject::Load(file);
    int32_t maximumInterpolationValue = 0;
    file >> animationIndex >> frameIndex >> maximumInterpolationValue >> index;
    uint8_t storedZ = 0;
    file >> storedZ;
    // Checked early, before the bulk of the record: a wrong kind or slot suggests that these bytes
    // are not a dynamic object at all.
    if (file.HasFailed() || kind != kDynamicObjectKind || index < 0 || index > kMaxDynamicSlot)
        return false;
    SetZCollision(storedZ);

    oldPosition.Load(file);
    position.Load(file);
    subStepPosition.Load(file);
    file >> oldOrientation >> orientation;
    reservedVector.Load(file);
    file >> reservedAngle;
    motionDelta.Load(file);
    file >> rotationDelta;
    stepVector.Load(file);
    file >> stepAngle;
    updateOnIdle = ReadBool(file);

    // The selection is made again by the next preparation; the stored
    // lengths only keep the record whole.
    int32_t selectedCounts[3] = {};
    file >> selectedCounts[0] >> selectedCounts[1] >> selectedCounts[2];
    for (int32_t count : selectedCounts) {
        if (count < 0 || count > kMaxSelectedShapes)
            return false;
    }
    // Null entries stand in for the shapes, so saving again before the next preparation writes the
    // same lengths. Until then the entries must not be followed.
    selectedLineSegments.assign(static_cast<size_t>(selectedCounts[0]), nullptr);
    selectedCircles.assign(static_cast<size_t>(selectedCounts[1]), nullptr);
    selectedHotSpots.assign(static_cast<size_t>(selectedCounts[2]), nullptr);

    localRectangle.Load(file);
    horizontalFlip = ReadBool(file);
    verticalFlip = ReadBool(file);
    moved = ReadBool(file);
    file >> steps;
    file.Read(canCollide, sizeof canCollide);
    file >> firstColumn >> lastColumn >> firstRow >> lastRow;
    // The stream is checked first, so that the candidate list is not read from a stream that has
    // already failed.
    if (file.HasFailed() || !candidates.Load(file))
        return false;
    collisionType = ReadBool(file);
    file >> collisionThickness;
    if (file.HasFailed() || !collisionResults.Load(file))
        return false;
    boundingRectangleCheckingTileMap = ReadBool(file);
    if (file.HasFailed())
        return false;
    // The stored value applies to every object, under the engine's own rule:
    // fewer than 2 sub-steps would switch the narrow phase off or divide by
    // zero, and a huge count would stall every later pass.
    SetMaximumInterpolationValue(maximumInterpolationValue);
    // The setter's answer is not used: a stored limit outside the range leaves the current one in
    // force, and the object still counts as loaded. As the limit is applied last, a record that
    // fails earlier cannot change it.
    return true;
}

}  // namespace Collision2D
