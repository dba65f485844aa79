// The narrow phase between two moving dynamic objects: the rectangle test of
// objects that collide by rectangle only, and the sweep of the circles of two
// moving objects within one sub-step.

#include <algorithm>
#include <cmath>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_SweepRules.h"
#include "Math_Line2D.h"

namespace Collision2D {

namespace {

void RecordRectangleHit(DynamicObject& object, const DynamicObject& partner, uint8_t layerIndex,
                        const QwRect& intersection, float t) {
    BRECT_C& hit = object.GetCollisionResults()->rectangleHits.GetNext();
    hit.rectangleIntersection = intersection;
    hit.id = static_cast<int32_t>(partner.GetObjectId(layerIndex));
    hit.contactPosition = object.GetSubStepPosition();
    hit.contactOrientation = object.GetOldOrientation() + object.GetRotationDelta() * t;
    hit.gameObject = partner.GetGameObject();
    object.GetCollisionResults()->CommitRectangleHit();
}

// A circle of one object in a sub-step: where it starts and ends, where its
// depth is measured from, and its element's user id.
struct MovingCircle {
    Math::Point2D start;
    Math::Point2D end;
    // The centre the depth of a contact within the travel is measured from.
    Math::Point2D depthCentre;
    // The centre at the old pose, for the depth of an overlap.
    Math::Point2D oldCentre;
    float radius;
    uint32_t userId;
};

// The sweep of `mover` against `target` standing still at the target's
// position, for the mover's side of the call.
void SweepCircle(SweepParticipant& side, const MovingCircle& mover, const Math::Point2D& target, float targetRadius,
                 uint32_t targetUserId) {
    Math::Vector2D toTarget(target.Subtract(mover.start));
    const float distance = toTarget.Length();
    Math::Vector2D travel(mover.end.Subtract(mover.start));
    const float travelLength = travel.Length();
    toTarget.Normalize();
    travel.Normalize();
    // Moving away from the target.
    if (toTarget.Dot(travel) < 0.0f)
        return;
    side.MarkApproach();

    // The point of the path nearest to the target; the start itself when
    // the circle does not travel.
    Math::Point2D nearest = mover.start;
    const float along = mover.start.DistanceToLineObject(Math::Line2D(target, Math::Vector2D(-travel.y, travel.x)), nearest);
    const float miss = target.Subtract(nearest).Length();
    const float reach = mover.radius + targetRadius;
    if (miss > reach)
        return;
    const float back = std::sqrt(reach * reach - miss * miss);
    const float touch = along - back;
    // Without travel only an overlap can touch.
    if (touch > travelLength || (touch >= 0.0f && travelLength == 0.0f))
        return;

    const Math::Point2D centreAtContact = nearest.Subtract(Math::Point2D(travel.Scale(back)));
    Math::Vector2D normal(centreAtContact.Subtract(target));
    normal.Normalize();
    ElementContact contact;
    contact.contactPoint[0] = target.Add(Math::Point2D(normal.Scale(targetRadius)));
    contact.normal[0] = normal;
    contact.userId = targetUserId;
    contact.ownUserId = static_cast<int32_t>(mover.userId);

    float time = 0.0f;
    Math::Point2D depthCentre = mover.depthCentre;
    if (touch >= 0.0f) {
        time = touch / travelLength;
    } else {
        if (!side.AcceptOverlap(reach - distance))
            return;
        depthCentre = mover.oldCentre;
    }
    const Math::Vector2D surface(depthCentre.Subtract(Math::Point2D(normal.Scale(mover.radius))).Subtract(contact.contactPoint[0]));
    contact.penetrationDistance = std::max(0.0f, -normal.Dot(surface));
    side.RecordContact(time, ElementKind::kCircle, ElementKind::kCircle, contact);
}

}  // namespace

void DynamicObject::TestBoundingRectangles(DynamicObject& partner, uint8_t layerIndex) {
    stepRectangle = oldWorldRectangle;
    partner.stepRectangle = partner.oldWorldRectangle;
    const int32_t count = std::max(steps, partner.steps);
    if (count < 1)
        return;
    const float dt = 1.0f / static_cast<float>(count);
    for (int32_t i = 1; i <= count; ++i) {
        const float t = static_cast<float>(i) * dt;
        subStepPosition = PointAtTime(Math::Point2D(), t);
        partner.subStepPosition = partner.PointAtTime(Math::Point2D(), t);
        QwRect ownStep;
        QwRect partnerStep;
        PlaceRectangle(stepRectangle, ownStep, Math::Point2D(stepVector), stepAngle);
        PlaceRectangle(partner.stepRectangle, partnerStep, Math::Point2D(partner.stepVector), partner.stepAngle);
        QwRect intersection;
        if (IntersectRectangles(ownStep, partnerStep, intersection)) {
            RecordRectangleHit(*this, partner, layerIndex, intersection, t);
            RecordRectangleHit(partner, *this, layerIndex, intersection, t);
            return;
        }
        stepRectangle = ownStep;
        partner.stepRectangle = partnerStep;
    }
}

void DynamicObject::SweepCirclesAgainstCircles(DynamicObject& partner, [[maybe_unused]] uint8_t layerIndex, float dt, float k,
                                               float& bestTime, float& partnerBestTime, bool& hit,
                                               bool& partnerHit) {
    SweepCirclesInSubStep(partner, dt, k, bestTime, partnerBestTime, hit, partnerHit, nullptr, nullptr);
}

void DynamicObject::CircleTrack::Advance(size_t count) {
    known = std::min(count, kCircles);
    std::copy(ends, ends + known, starts);
}

void DynamicObject::SweepCirclesInSubStep(DynamicObject& partner, float dt, float k, float& bestTime,
                                          float& partnerBestTime, bool& hit, bool& partnerHit, CircleTrack* ownTrack,
                                          CircleTrack* partnerTrack) {
    SweepParticipant own(*this, bestTime);
    SweepParticipant other(partner, partnerBestTime);
    const float startTime = (k - 1.0f) * dt;
    const float endTime = k * dt;

    // A circle of an object over the sub-step; its end is kept in the step list.
    // A tracked centre starts where the previous sub-step ended it.
    const auto moveCircle = [&](DynamicObject& object, size_t i, CircleTrack* track) {
        const Math::Circle2D& local = *object.selectedCircles[i];
        const Math::Point2D oldCentre = object.oldCircles[i].center;
        const Math::Point2D startCentre =
            track && i < track->known ? track->starts[i] : object.PointAtTime(local.center, startTime);
        MovingCircle circle{k == 1.0f ? oldCentre : startCentre, object.PointAtTime(local.center, endTime),
                            startCentre, oldCentre, local.radius, object.currentFrame->GetCircles()[i]->userId};
        if (track && i < CircleTrack::kCircles)
            track->ends[i] = circle.end;
        object.stepCircles[i] = Math::Circle2D(circle.end, local.radius);
        return circle;
    };
    const auto circleCount = [](const DynamicObject& object) -> size_t {
        if (!object.currentFrame)
            return 0;
        return std::min({object.currentFrame->GetCircles().size(), object.selectedCircles.size(),
                         object.oldCircles.size(), object.stepCircles.size()});
    };

    const size_t ownCount = circleCount(*this);
    // Without circles of its own the call finds nothing.
    if (ownCount == 0) {
        hit = false;
        partnerHit = false;
        return;
    }
    const size_t partnerCount = circleCount(partner);
    for (size_t i = 0; i < ownCount; ++i) {
        MovingCircle a = moveCircle(*this, i, ownTrack);
        for (size_t j = 0; j < partnerCount; ++j) {
            MovingCircle b = moveCircle(partner, j, partnerTrack);
            SweepCircle(own, a, b.start, b.radius, b.userId);
            // The partner's sweep, towards this circle where it ends, counts
            // only while this object has touched nothing in the call; its
            // depth is measured from where the partner's circle ends.
            if (!own.HasHit()) {
                b.depthCentre = b.end;
                SweepCircle(other, b, a.end, a.radius, a.userId);
            }
        }
    }
    if (ownTrack)
        ownTrack->Advance(ownCount);
    if (partnerTrack)
        partnerTrack->Advance(partnerCount);
    FinishSweep(own, other);
    hit = own.HasHit();
    partnerHit = other.HasHit();
}

}  // namespace Collision2D
