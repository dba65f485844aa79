// Preparing a dynamic object for a collision pass: the frame and mirror
// variant shown, the motion since the last pass and its sub-steps, the
// rectangles of the broad phase and the frame's shapes placed at both poses.

#include <algorithm>
#include <cmath>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"

namespace Collision2D {

namespace {

// A unit of travel and a degree of turn count alike; the count is rounded
// half up, at least 1 and at most the maximum interpolation value.
int32_t CountSteps(const Math::Vector2D& motion, float turn) {
    const int32_t maximum = GetMaximumInterpolationValue();
    const float distance = motion.Length() + 0.5f;
    const float degrees = std::fabs(turn) + 0.5f;
    const float larger = std::max(distance, degrees);
    // Also catches NaN and values beyond the integer range.
    if (!(larger < static_cast<float>(maximum)))
        return maximum;
    return std::max(static_cast<int32_t>(larger), 1);
}

template <class Element, class Shape>
void SelectVariants(const PoolVector<Element*>& elements, PoolVector<const Shape*>& selected, MirrorVariant variant) {
    if (selected.size() < elements.size())
        selected.resize(elements.size(), nullptr);
    for (size_t i = 0; i < elements.size(); ++i)
        selected[i] = &elements[i]->GetVariant(variant);
}

Math::Point2D Transformed(const Math::Matrix3x3& transform, const Math::Point2D& point) {
    Math::Point2D placed;
    Math::Matrix3x3::TransformPoint(placed, transform, point);
    return placed;
}

}  // namespace

void DynamicObject::PrepareUpdate() {
    // An object whose indices name no frame sits out the pass and keeps the
    // results of the last one.
    currentFrame = collisionActor ? collisionActor->GetFrame(animationIndex, frameIndex) : nullptr;
    if (!currentFrame)
        return;
    collisionResults.Reset();

    // NaN orientations count as a turn.
    moved = position.x != oldPosition.x || position.y != oldPosition.y || orientation != oldOrientation;
    motionDelta = Math::Vector2D(position.Subtract(oldPosition));
    rotationDelta = orientation - oldOrientation;
    steps = CountSteps(motionDelta, rotationDelta);
    const float fraction = 1.0f / static_cast<float>(steps);
    stepVector = motionDelta.Scale(fraction);
    stepAngle = rotationDelta * fraction;

    SelectShapes(*currentFrame);
    PlaceRectangle(localRectangle, oldWorldRectangle, oldPosition, oldOrientation);
    PlaceRectangle(localRectangle, worldRectangle, position, orientation);
    UniteRectangles(oldWorldRectangle, worldRectangle, sweptRectangle);
    PlaceShapes();
    candidates.Clear();
}

void DynamicObject::SelectShapes(const CollisionFrame& frame) {
    const MirrorVariant variant = SelectMirrorVariant(horizontalFlip, verticalFlip);
    SelectVariants(frame.GetLineSegments(), selectedLineSegments, variant);
    SelectVariants(frame.GetCircles(), selectedCircles, variant);
    SelectVariants(frame.GetHotSpots(), selectedHotSpots, variant);
    localRectangle = frame.GetBoundingRectangle(variant);
}

// Every selected shape, also those an earlier frame left beyond the current
// frame's count, at the old and at the current pose.
void DynamicObject::PlaceShapes() {
    const Math::Matrix3x3 oldPose = PoseTransform(oldPosition, oldOrientation);
    const Math::Matrix3x3 currentPose = PoseTransform(position, orientation);

    const size_t segmentCount = std::min({selectedLineSegments.size(), oldLineSegments.size(), currentLineSegments.size()});
    for (size_t i = 0; i < segmentCount; ++i) {
        if (const Math::LineSegment2D* local = selectedLineSegments[i]) {
            oldLineSegments[i] = Math::LineSegment2D(Transformed(oldPose, local->pointA), Transformed(oldPose, local->pointB));
            currentLineSegments[i] =
                Math::LineSegment2D(Transformed(currentPose, local->pointA), Transformed(currentPose, local->pointB));
        }
    }

    const size_t circleCount = std::min({selectedCircles.size(), oldCircles.size(), currentCircles.size()});
    for (size_t i = 0; i < circleCount; ++i) {
        if (const Math::Circle2D* local = selectedCircles[i]) {
            oldCircles[i] = Math::Circle2D(Transformed(oldPose, local->center), local->radius);
            currentCircles[i] = Math::Circle2D(Transformed(currentPose, local->center), local->radius);
        }
    }

    // The hot spots' current pose is the old one carried by the motion; it
    // equals the current pose up to rounding.
    const Math::Matrix3x3 carriedPose =
        PoseTransform(oldPosition.Add(Math::Point2D(motionDelta)), oldOrientation + rotationDelta);
    const size_t hotSpotCount = std::min({selectedHotSpots.size(), oldHotSpots.size(), currentHotSpots.size()});
    for (size_t i = 0; i < hotSpotCount; ++i) {
        if (const Math::Point2D* local = selectedHotSpots[i]) {
            oldHotSpots[i] = Transformed(oldPose, *local);
            currentHotSpots[i] = Transformed(carriedPose, *local);
        }
    }
}

bool DynamicObject::SetCollisionActor(CollisionActor* actor, int32_t animation, int32_t frame) {
    if (!actor || !actor->GetFrame(animation, frame))
        return false;
    ClearWorldShapes();
    return AddCollisionData(actor, animation, frame);
}

}  // namespace Collision2D
