// The shapes of a dynamic object's elements within the sub-steps of a sweep.

#include <algorithm>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"

namespace Collision2D {

// The smallest size makes each index below the count valid in all five lists. The frame's own list
// also keeps out entries left by an earlier frame: 2 segments in the frame and 4 in the other
// lists give 2.
size_t DynamicObject::GetSweptLineSegmentCount() const {
    if (!currentFrame)
        return 0;
    return std::min({currentFrame->GetLineSegments().size(), selectedLineSegments.size(), oldLineSegments.size(),
                     currentLineSegments.size(), stepLineSegments.size()});
}

size_t DynamicObject::GetSweptCircleCount() const {
    if (!currentFrame)
        return 0;
    return std::min({currentFrame->GetCircles().size(), selectedCircles.size(), oldCircles.size(),
                     currentCircles.size(), stepCircles.size()});
}

// Checks neither frame nor index: i must be below GetSweptLineSegmentCount, which is 0 without a
// frame.
int32_t DynamicObject::GetLineSegmentUserId(size_t i) const {
    return static_cast<int32_t>(currentFrame->GetLineSegments()[i]->userId);
}

int32_t DynamicObject::GetCircleUserId(size_t i) const {
    return static_cast<int32_t>(currentFrame->GetCircles()[i]->userId);
}

Math::LineSegment2D DynamicObject::LineSegmentAtStart(size_t i, float k, float t0) const {
    // The first sub-step starts at the old pose, which PlaceShapes has already placed, so t0 is
    // not used then.
    if (k == 1.0f)
        return oldLineSegments[i];
    const Math::LineSegment2D& local = *selectedLineSegments[i];
    return Math::LineSegment2D(PointAtTime(local.pointA, t0), PointAtTime(local.pointB, t0));
}

Math::Circle2D DynamicObject::CircleAtStart(size_t i, float k, float t0) const {
    const Math::Circle2D& local = *selectedCircles[i];
    // Only the centre comes from the old circle; the radius is the selected circle's in both
    // branches.
    if (k == 1.0f)
        return Math::Circle2D(oldCircles[i].center, local.radius);
    return Math::Circle2D(PointAtTime(local.center, t0), local.radius);
}

// The returned reference points into the step list, so the next placement of the same i overwrites
// it.
const Math::LineSegment2D& DynamicObject::PlaceLineSegmentAtEnd(size_t i, float t1) {
    const Math::LineSegment2D& local = *selectedLineSegments[i];
    stepLineSegments[i] = Math::LineSegment2D(PointAtTime(local.pointA, t1), PointAtTime(local.pointB, t1));
    return stepLineSegments[i];
}

const Math::Circle2D& DynamicObject::PlaceCircleAtEnd(size_t i, float t1) {
    const Math::Circle2D& local = *selectedCircles[i];
    stepCircles[i] = Math::Circle2D(PointAtTime(local.center, t1), local.radius);
    return stepCircles[i];
}

}  // namespace Collision2D
