// The geometry test between two dynamic objects and the segment sweeps it
// runs in each sub-step: segments against segments and segments against
// circles, for two moving objects and for a mover and a still partner.

#include <algorithm>
#include <cmath>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_SweepGeometry.h"

namespace Collision2D {

namespace {

Math::Point2D Origin() { return Math::Point2D(); }

// Writes the contact pose of the pair's record for one object.
void SetContactPose(DynamicObject& object, const Math::Point2D& position, float orientation) {
    DGEO_C& record = object.GetCollisionResults()->geometryHits.GetNext();
    record.contactPosition = position;
    record.contactOrientation = orientation;
}

// Whether two points, one moving by `relative` against the other over the
// frame, stay further apart than the distance throughout, with room for
// rounding. NaN never counts as apart.
bool StayApart(const Math::Point2D& a, const Math::Point2D& b, const Math::Vector2D& relative, float distance) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double rx = relative.x;
    const double ry = relative.y;
    const double length = rx * rx + ry * ry;
    const double t = length > 0.0 ? std::clamp(-(dx * rx + dy * ry) / length, 0.0, 1.0) : 0.0;
    const double nearestX = dx + t * rx;
    const double nearestY = dy + t * ry;
    const double scale = 1.0 + std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y) + std::fabs(rx) +
                         std::fabs(ry) + std::fabs(distance);
    const double limit = distance + 1.0e-3 * scale;
    if (!(limit > 0.0))
        return false;
    return nearestX * nearestX + nearestY * nearestY > limit * limit;
}

void SetContactTime(DynamicObject& object, float t) {
    SetContactPose(object, object.PointAtTime(Origin(), t), object.GetOldOrientation() + object.GetRotationDelta() * t);
}

// Each side's record names the other, then both records count.
void FinishPair(DynamicObject& a, DynamicObject& b, uint8_t layerIndex) {
    DGEO_C& own = a.GetCollisionResults()->geometryHits.GetNext();
    own.id = static_cast<int32_t>(b.GetObjectId(layerIndex));
    own.gameObject = b.GetGameObject();
    DGEO_C& other = b.GetCollisionResults()->geometryHits.GetNext();
    other.id = static_cast<int32_t>(a.GetObjectId(layerIndex));
    other.gameObject = a.GetGameObject();
    a.GetCollisionResults()->CommitGeometryHit();
    b.GetCollisionResults()->CommitGeometryHit();
}

}  // namespace

void DynamicObject::TestDynamicObject(DynamicObject& partner, uint8_t layerIndex) {
    if (!moved) {
        // Two still objects: only one testing on idle meets its partner.
        if (!updateOnIdle)
            return;
        bool hit = TestStillLineSegmentsAgainstLineSegments(partner, layerIndex);
        hit |= TestStillLineSegmentsAgainstCircles(partner, layerIndex);
        hit |= TestStillCirclesAgainstLineSegments(partner, layerIndex);
        hit |= TestStillCirclesAgainstCircles(partner, layerIndex);
        if (!hit)
            return;
        SetContactPose(*this, oldPosition, oldOrientation);
        SetContactPose(partner, partner.oldPosition, partner.oldOrientation);
        FinishPair(*this, partner, layerIndex);
        return;
    }

    if (!partner.moved) {
        if (steps < 1)
            return;
        const float dt = 1.0f / static_cast<float>(steps);
        for (int32_t step = 1; step <= steps; ++step) {
            const float k = static_cast<float>(step);
            float best = 2.0f;
            bool hit = SweepLineSegmentsAgainstStillLineSegments(partner, layerIndex, dt, k, best);
            hit |= SweepLineSegmentsAgainstStillCircles(partner, layerIndex, dt, k, best);
            hit |= SweepCirclesAgainstStillLineSegments(partner, layerIndex, dt, k, best);
            hit |= SweepCirclesAgainstStillCircles(partner, layerIndex, dt, k, best);
            if (!hit)
                continue;
            SetContactTime(*this, (k - 1.0f) * dt + dt * best);
            SetContactPose(partner, partner.oldPosition, partner.oldOrientation);
            FinishPair(*this, partner, layerIndex);
            return;
        }
        return;
    }

    const int32_t count = std::max(steps, partner.steps);
    if (count < 1)
        return;
    const float dt = 1.0f / static_cast<float>(count);
    // A sweep of segments finds nothing for an object without any.
    const bool ownSegments = GetSweptLineSegmentCount() > 0;
    const bool partnerSegments = partner.GetSweptLineSegmentCount() > 0;
    // Each sub-step starts where the one before ended. Only segment sweeps
    // read the objects' places; without segments they are placed once the
    // sweep stops, where the last sub-step tested placed them.
    const bool places = ownSegments || partnerSegments;
    Math::Point2D ownStart = places ? PointAtTime(Origin(), 0.0f * dt) : Math::Point2D();
    Math::Point2D otherStart = places ? partner.PointAtTime(Origin(), 0.0f * dt) : Math::Point2D();
    CircleTrack ownCircles;
    CircleTrack partnerCircles;
    const auto placeAt = [&](float k) {
        subStepPosition = PointAtTime(Origin(), k * dt);
        partner.subStepPosition = partner.PointAtTime(Origin(), k * dt);
    };
    // The circles a sub-step sweeps, as the circle sweep counts them.
    const auto sweptCircles = [](const DynamicObject& object) -> size_t {
        if (!object.currentFrame)
            return 0;
        return std::min({object.currentFrame->GetCircles().size(), object.selectedCircles.size(),
                         object.oldCircles.size(), object.stepCircles.size()});
    };
    const size_t ownCircleCount = sweptCircles(*this);
    const size_t partnerCircleCount = sweptCircles(partner);
    // Without turns every circle moves in a straight line over the frame.
    // Each sweep of a sub-step meets the other circle where it stands at one
    // end of the sub-step, so two circles always further apart than their
    // radii and a sub-step's travel never touch.
    const auto circlesStayApart = [&] {
        if (rotationDelta != 0.0f || partner.rotationDelta != 0.0f)
            return false;
        const float stepTravel =
            std::max(motionDelta.Length(), partner.motionDelta.Length()) / static_cast<float>(count);
        const Math::Vector2D relative(motionDelta.x - partner.motionDelta.x, motionDelta.y - partner.motionDelta.y);
        for (size_t i = 0; i < ownCircleCount; ++i) {
            for (size_t j = 0; j < partnerCircleCount; ++j) {
                const float reach = selectedCircles[i]->radius + partner.selectedCircles[j]->radius;
                if (!StayApart(oldCircles[i].center, partner.oldCircles[j].center, relative, reach + stepTravel))
                    return false;
            }
        }
        return true;
    };
    if (!places && circlesStayApart()) {
        // Nothing can touch: the objects are left as the last sub-step leaves
        // them, their step circles where it ends them.
        const float k = static_cast<float>(count);
        const auto placeStepCircles = [k, dt](DynamicObject& object, size_t circles) {
            for (size_t i = 0; i < circles; ++i) {
                const Math::Circle2D& local = *object.selectedCircles[i];
                object.stepCircles[i] = Math::Circle2D(object.PointAtTime(local.center, k * dt), local.radius);
            }
        };
        if (ownCircleCount > 0) {
            placeStepCircles(*this, ownCircleCount);
            placeStepCircles(partner, partnerCircleCount);
        }
        placeAt(k);
        return;
    }
    for (int32_t step = 1; step <= count; ++step) {
        const float k = static_cast<float>(step);
        float best = 2.0f;
        float partnerBest = 2.0f;
        bool hit = false;
        bool partnerHit = false;
        const auto merge = [&](bool own, bool other) {
            hit |= own;
            partnerHit |= other;
        };
        bool own = false;
        bool other = false;
        if (places) {
            // Both objects' places in the sub-step, found once for its sweeps.
            const SubStep ownStep(*this, dt, k, count, ownStart);
            const SubStep otherStep(partner, dt, k, count, otherStart);
            ownStart = ownStep.end;
            otherStart = otherStep.end;
            subStepPosition = ownStep.end;
            partner.subStepPosition = otherStep.end;
            if (ownSegments) {
                SweepSegmentsAgainstSegments(partner, ownStep, otherStep, best, partnerBest, own, other);
                merge(own, other);
                SweepSegmentsAgainstCircles(partner, ownStep, otherStep, best, partnerBest, own, other);
                merge(own, other);
            }
            if (partnerSegments) {
                partner.SweepSegmentsAgainstCircles(*this, otherStep, ownStep, partnerBest, best, other, own);
                merge(own, other);
            }
        }
        SweepCirclesInSubStep(partner, dt, k, best, partnerBest, own, other, &ownCircles, &partnerCircles);
        merge(own, other);
        if (!hit && !partnerHit) {
            if (!places && step == count)
                placeAt(k);
            continue;
        }
        if (!places)
            placeAt(k);
        const float ownTime = (k - 1.0f) * dt + dt * best;
        const float partnerTime = (k - 1.0f) * dt + dt * partnerBest;
        SetContactTime(*this, hit ? ownTime : partnerTime);
        SetContactTime(partner, partnerHit ? partnerTime : ownTime);
        FinishPair(*this, partner, layerIndex);
        return;
    }
}

// ---- Segments against segments ---------------------------------------------------------------------

bool DynamicObject::SweepLineSegmentsAgainstStillLineSegments(DynamicObject& partner, uint8_t, float dt, float k,
                                                              float& bestTime) {
    SweepParticipant side(*this, bestTime);
    PartnerSink sink(side, ElementKind::kLineSegment);
    const SubStep step(*this, dt, k, steps);
    subStepPosition = step.end;
    SegmentSweepRules rules;
    rules.immediateAlongNormal = true;
    for (size_t i = 0; i < GetSweptLineSegmentCount(); ++i) {
        const Math::LineSegment2D start = LineSegmentAtStart(i, k, (k - 1.0f) * dt);
        const Math::LineSegment2D end = PlaceLineSegmentAtEnd(i, k * dt);
        for (size_t j = 0; j < partner.GetSweptLineSegmentCount(); ++j) {
            sink.partnerUserId = static_cast<uint32_t>(partner.GetLineSegmentUserId(j));
            SweepSegmentAgainstStillSegment(step, i, start, end, StillSegment(partner.oldLineSegments[j]), sink, rules);
        }
    }
    side.MirrorRecordedContactTo(partner);
    return side.HasHit();
}

void DynamicObject::SweepLineSegmentsAgainstLineSegments(DynamicObject& partner, uint8_t, float dt, float k,
                                                         float& bestTime, float& partnerBestTime, int32_t n,
                                                         bool& hit, bool& partnerHit) {
    SweepSegmentsAgainstSegments(partner, SubStep(*this, dt, k, n), SubStep(partner, dt, k, n), bestTime,
                                 partnerBestTime, hit, partnerHit);
}

void DynamicObject::SweepSegmentsAgainstSegments(DynamicObject& partner, const SubStep& ownStep,
                                                 const SubStep& otherStep, float& bestTime, float& partnerBestTime,
                                                 bool& hit, bool& partnerHit) {
    subStepPosition = ownStep.end;
    partner.subStepPosition = otherStep.end;
    const size_t ownCount = GetSweptLineSegmentCount();
    // Without segments of its own the call finds nothing.
    if (ownCount == 0) {
        hit = false;
        partnerHit = false;
        return;
    }
    SweepParticipant own(*this, bestTime);
    SweepParticipant other(partner, partnerBestTime);
    PartnerSink ownSink(own, ElementKind::kLineSegment);
    PartnerSink otherSink(other, ElementKind::kLineSegment);
    SegmentSweepRules rules;
    rules.immediateAlongNormal = true;
    const float dt = ownStep.dt;
    const float k = ownStep.k;
    const float t0 = (k - 1.0f) * dt;
    const float t1 = k * dt;
    const size_t partnerCount = partner.GetSweptLineSegmentCount();
    for (size_t i = 0; i < ownCount; ++i) {
        const Math::LineSegment2D start = LineSegmentAtStart(i, k, t0);
        const Math::LineSegment2D end = PlaceLineSegmentAtEnd(i, t1);
        for (size_t j = 0; j < partnerCount; ++j) {
            const Math::LineSegment2D partnerStart = partner.LineSegmentAtStart(j, k, t0);
            const Math::LineSegment2D partnerEnd = partner.PlaceLineSegmentAtEnd(j, t1);
            ownSink.partnerUserId = static_cast<uint32_t>(partner.GetLineSegmentUserId(j));
            SweepSegmentAgainstStillSegment(ownStep, i, start, end, StillSegment(partnerStart), ownSink, rules);
            // The partner's segment against this one where it ends, while
            // this object has touched nothing in the call.
            if (!own.HasHit()) {
                otherSink.partnerUserId = static_cast<uint32_t>(GetLineSegmentUserId(i));
                SweepSegmentAgainstStillSegment(otherStep, j, partnerStart, partnerEnd, StillSegment(end), otherSink,
                                                rules);
            }
        }
    }
    FinishSweep(own, other);
    hit = own.HasHit();
    partnerHit = other.HasHit();
}

// ---- Segments against circles -------------------------------------------------------------------

void DynamicObject::SweepLineSegmentsAgainstCircles(DynamicObject& partner, uint8_t, float dt, float k,
                                                    float& bestTime, float& partnerBestTime, int32_t n, bool& hit,
                                                    bool& partnerHit) {
    SweepSegmentsAgainstCircles(partner, SubStep(*this, dt, k, n), SubStep(partner, dt, k, n), bestTime,
                                partnerBestTime, hit, partnerHit);
}

void DynamicObject::SweepSegmentsAgainstCircles(DynamicObject& partner, const SubStep& ownStep,
                                                const SubStep& otherStep, float& bestTime, float& partnerBestTime,
                                                bool& hit, bool& partnerHit) {
    subStepPosition = ownStep.end;
    partner.subStepPosition = otherStep.end;
    const size_t ownCount = GetSweptLineSegmentCount();
    // Without segments of its own the call finds nothing.
    if (ownCount == 0) {
        hit = false;
        partnerHit = false;
        return;
    }
    SweepParticipant own(*this, bestTime);
    SweepParticipant other(partner, partnerBestTime);
    PartnerSink ownSink(own, ElementKind::kCircle);
    PartnerSink otherSink(other, ElementKind::kLineSegment);
    CircleSweepRules circleRules;
    circleRules.endsWhenMovingAway = false;
    const float dt = ownStep.dt;
    const float k = ownStep.k;
    const float t0 = (k - 1.0f) * dt;
    const float t1 = k * dt;
    const size_t partnerCount = partner.GetSweptCircleCount();
    for (size_t i = 0; i < ownCount; ++i) {
        const Math::LineSegment2D end = PlaceLineSegmentAtEnd(i, t1);
        const StillSegment standing(end);
        for (size_t j = 0; j < partnerCount; ++j) {
            const Math::Circle2D circleStart = partner.CircleAtStart(j, k, t0);
            const Math::Circle2D circleEnd = partner.PlaceCircleAtEnd(j, t1);
            // This segment moving against the circle where it starts.
            ownSink.partnerUserId = static_cast<uint32_t>(partner.GetCircleUserId(j));
            SweepSegmentAgainstStillCircle(ownStep, i, end, circleStart, ownSink);
            // The circle moving against the segment where it ends.
            if (!own.HasHit()) {
                otherSink.partnerUserId = static_cast<uint32_t>(GetLineSegmentUserId(i));
                SweepCircleAgainstStillSegment(otherStep, j, circleStart, circleEnd, standing, otherSink, circleRules);
            }
        }
    }
    FinishSweep(own, other);
    hit = own.HasHit();
    partnerHit = other.HasHit();
}

}  // namespace Collision2D
