// Sweeps of a moving dynamic object against the static circles and segments
// of its layer, and against a partner standing at its old pose. Both follow
// the object's motion to the first sub-step that touches and keep the
// contacts of that sub-step's earliest time.

#include <algorithm>

#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"
#include "Collision_SweepGeometry.h"

namespace Collision2D {

namespace {

// Gathers one static element's contacts into one hit record: up to four
// points sharing the earliest time, the latest overwriting the last slots.
class StaticHitSink final : public ContactSink {
public:
    // The limit starts at the object's collision thickness, so an overlap deeper than that is
    // refused from the outset.
    StaticHitSink(ContactRecord& entry, float thickness) : entry(entry), limit(thickness) {}

    // Each accepted overlap lowers the limit to its own depth, so later ones must be shallower.
    // With a thickness of 0.5, a depth of 0.3 is accepted, 0.4 is then refused, and another 0.3
    // passes only with acceptEqual.
    bool AcceptOverlap(float depth, bool acceptEqual) override {
        const bool accepted = depth < limit || (acceptEqual && depth == limit);
        if (accepted)
            limit = depth;
        return accepted;
    }

    // Times are fractions of the current sub-step. A contact earlier than the best so far restarts
    // the record at slot 0, an equally early one is appended, and a later crossing is dropped.
    void Record(ContactCause cause, const FoundContact& contact) override {
        hit = true;
        // A contact along the line adds one point whatever its pointCount says; the other causes
        // add all of theirs.
        const int32_t added = cause == ContactCause::kAlongLine ? 1 : contact.pointCount;
        switch (cause) {
        case ContactCause::kCrossing:
            if (contact.time > bestTime)
                return;
            if (contact.time < bestTime) {
                bestTime = contact.time;
                count = added;
            } else {
                count = std::min(count + added, 4);
            }
            break;
        // An overlap counts as time 0, the start of the sub-step, so it displaces any crossing
        // found later in the step and joins contacts already at 0.
        case ContactCause::kOverlap:
            if (bestTime > 0.0f) {
                bestTime = 0.0f;
                count = added;
            } else {
                count = std::min(count + added, 4);
            }
            break;
        // A contact along the line counts as time 1, the end of the sub-step, but only when
        // nothing was found yet. Otherwise its point is appended and the earlier time stays.
        case ContactCause::kAlongLine:
            if (bestTime > 1.0f) {
                bestTime = 1.0f;
                count = 1;
            } else {
                count = std::min(count + 1, 4);
            }
            break;
        }
        // The new points take the last slots of the updated count. With 1 point held and 2 added,
        // count is 3 and slots 1 and 2 are written; with 3 held and 2 added, count stops at 4 and
        // slot 2 is overwritten.
        const int32_t first = count - added;
        for (int32_t i = 0; i < added; ++i) {
            entry.contactPoint[first + i] = contact.point[i];
            entry.normal[first + i] = contact.normal[i];
        }
        // The depth is stored once per record, so it is that of the contact recorded last.
        entry.penetrationDistance = contact.depth;
        // The moving object's element is noted in the array for its kind, at the contact's first
        // slot, so a contact of two points stores one id.
        int32_t* ownIds =
            contact.ownKind == ElementKind::kLineSegment ? entry.myLineSegmentUserId : entry.myCircleUserId;
        ownIds[first] = contact.ownUserId;
        entry.numberOfIntersectedPoints = count;
    }

    bool HasHit() const { return hit; }
    float GetBestTime() const { return bestTime; }

private:
    ContactRecord& entry;
    float limit;
    // Lies beyond the 0 to 1 range of a sub-step, so it means "no contact yet" and the first one
    // always replaces it.
    float bestTime = 2.0f;
    int32_t count = 0;
    bool hit = false;
};

// The sub-step loop of a sweep against one static element: stops at the
// first sub-step with a contact and commits the record.
template <class Element, class Sweep>
void SweepAgainstStatic(DynamicObject& object, const Element& element, uint32_t base, uint8_t layerIndex,
                        RecordBuffer<typename std::conditional<std::is_same<Element, StaticCollisionCircle>::value,
                                                               CIR_C, LNS_C>::type>& hits,
                        Sweep sweep) {
    // The sink writes straight into the buffer's next entry. The entry counts as a result only
    // once Commit is called, so leaving early adds no hit.
    auto& entry = hits.GetNext();
    StaticHitSink sink(entry, object.GetCollisionThickness());
    const int32_t steps = object.GetSteps();
    // Also keeps the division below from dividing by zero.
    if (steps < 1)
        return;
    const float dt = 1.0f / static_cast<float>(steps);
    int32_t k = 1;
    for (; k <= steps; ++k) {
        const SubStep step(object, dt, static_cast<float>(k), steps);
        // The object is moved along with the sub-steps and is left at the end of the one where the
        // loop stopped, or of the last one when nothing was hit.
        object.SetSubStepPosition(step.end);
        sweep(step, sink);
        // Tested after the whole sub-step, so all elements of the object compete for the earliest
        // time before the loop ends.
        if (sink.HasHit())
            break;
    }
    if (!sink.HasHit())
        return;
    // Turns the time within the sub-step into one over the whole motion. With 4 steps, a hit in
    // sub-step 3 at 0.5 gives 2 * 0.25 + 0.25 * 0.5 = 0.625. This needs k to still name the
    // sub-step that hit, which the break ensures.
    const float t = static_cast<float>(k - 1) * dt + dt * sink.GetBestTime();
    // The base is an offset for the element's kind, added before the layer and Z collision are
    // combined into the id.
    entry.id = static_cast<int32_t>(
        MakeObjectId(static_cast<uint32_t>(element.GetId()) + base, layerIndex, element.GetZCollision()));
    entry.contactPosition = object.PointAtTime(Math::Point2D(), t);
    entry.contactOrientation = object.GetOldOrientation() + object.GetRotationDelta() * t;
    // The user id and game object are those of the static element; the ids of the moving object's
    // own elements were stored by the sink.
    entry.userId = element.GetUserId();
    entry.gameObject = element.GetGameObject();
    hits.Commit(object.GetCollisionResults()->deltaBuffer);
}

}  // namespace

// Supplies the per-sub-step test to SweepAgainstStatic, which runs the steps and fills the record.
// The static segment is prepared once, since it stays the same for all steps.
void DynamicObject::SweepAgainstStaticLineSegment(const StaticCollisionLineSegment& element, uint8_t layerIndex) {
    const Math::LineSegment2D* shape = element.GetLineSegment();
    if (!shape)
        return;
    const StillSegment target(*shape);
    SweepAgainstStatic(*this, element, kStaticLineSegmentBase, layerIndex, collisionResults.lineSegmentHits,
                       [&](const SubStep& step, ContactSink& sink) {
                           // Start and end of the sub-step within the whole motion: with dt 0.25
                           // and k 3 they are 0.5 and 0.75.
                           const float t0 = (step.k - 1.0f) * step.dt;
                           const float t1 = step.k * step.dt;
                           for (size_t i = 0; i < GetSweptLineSegmentCount(); ++i) {
                               const Math::LineSegment2D start = LineSegmentAtStart(i, step.k, t0);
                               const Math::LineSegment2D end = PlaceLineSegmentAtEnd(i, t1);
                               SweepSegmentAgainstStillSegment(step, i, start, end, target, sink);
                           }
                           for (size_t i = 0; i < GetSweptCircleCount(); ++i) {
                               const Math::Circle2D start = CircleAtStart(i, step.k, t0);
                               const Math::Circle2D end = PlaceCircleAtEnd(i, t1);
                               SweepCircleAgainstStillSegment(step, i, start, end, target, sink);
                           }
                       });
}

void DynamicObject::SweepAgainstStaticCircle(const StaticCollisionCircle& element, uint8_t layerIndex) {
    const Math::Circle2D* shape = element.GetCircle();
    if (!shape)
        return;
    const Math::Circle2D target = *shape;
    SweepAgainstStatic(*this, element, kStaticCircleBase, layerIndex, collisionResults.circleHits,
                       [&](const SubStep& step, ContactSink& sink) {
                           const float t0 = (step.k - 1.0f) * step.dt;
                           const float t1 = step.k * step.dt;
                           // Segments are tested against the circle with their end placement
                           // alone, while the object's circles below need both start and end.
                           for (size_t i = 0; i < GetSweptLineSegmentCount(); ++i)
                               SweepSegmentAgainstStillCircle(step, i, PlaceLineSegmentAtEnd(i, t1), target, sink);
                           for (size_t i = 0; i < GetSweptCircleCount(); ++i) {
                               const Math::Circle2D start = CircleAtStart(i, step.k, t0);
                               const Math::Circle2D end = PlaceCircleAtEnd(i, t1);
                               SweepCircleAgainstStillCircle(step, i, start, end, target, sink);
                           }
                       });
}

// ---- Against a still partner ----------------------------------------------------------------

namespace {

// One test of the receiver's elements of one kind against the partner's
// old-pose elements of another, for sub-step k.
template <class Visit>
bool SweepAgainstStillPartner(DynamicObject& receiver, DynamicObject& partner, float dt, float k, float& bestTime,
                              ElementKind partnerKind, Visit visit) {
    // One call covers a single sub-step chosen by the caller through k, unlike the static sweep,
    // which loops over the steps itself. The result tells whether this sub-step touched.
    SweepParticipant side(receiver, bestTime);
    PartnerSink sink(side, partnerKind);
    const SubStep step(receiver, dt, k, receiver.GetSteps());
    receiver.SetSubStepPosition(step.end);
    visit(step, sink);
    // Done after all pairs were visited, so the partner receives the contact that was finally
    // recorded and not one replaced later.
    side.MirrorRecordedContactTo(partner);
    return side.HasHit();
}

}  // namespace

bool DynamicObject::SweepLineSegmentsAgainstStillCircles(DynamicObject& partner, uint8_t, float dt, float k,
                                                         float& bestTime) {
    return SweepAgainstStillPartner(*this, partner, dt, k, bestTime, ElementKind::kCircle,
                                    [&](const SubStep& step, PartnerSink& sink) {
                                        const float t1 = k * dt;
                                        for (size_t i = 0; i < GetSweptLineSegmentCount(); ++i) {
                                            const Math::LineSegment2D end = PlaceLineSegmentAtEnd(i, t1);
                                            for (size_t j = 0; j < partner.GetSweptCircleCount(); ++j) {
                                                // The sink was built knowing just the partner's
                                                // element kind, so the id is set before each test;
                                                // set afterwards, a contact would go with the
                                                // previous circle's id.
                                                sink.partnerUserId = static_cast<uint32_t>(partner.GetCircleUserId(j));
                                                SweepSegmentAgainstStillCircle(step, i, end, partner.GetOldCircles()[j],
                                                                               sink);
                                            }
                                        }
                                    });
}

bool DynamicObject::SweepCirclesAgainstStillLineSegments(DynamicObject& partner, uint8_t, float dt, float k,
                                                         float& bestTime) {
    return SweepAgainstStillPartner(
        *this, partner, dt, k, bestTime, ElementKind::kLineSegment, [&](const SubStep& step, PartnerSink& sink) {
            for (size_t i = 0; i < GetSweptCircleCount(); ++i) {
                // Start and end depend on the receiver's circle alone, so they are computed once
                // and reused for all of the partner's segments.
                const Math::Circle2D start = CircleAtStart(i, k, (k - 1.0f) * dt);
                const Math::Circle2D end = PlaceCircleAtEnd(i, k * dt);
                for (size_t j = 0; j < partner.GetSweptLineSegmentCount(); ++j) {
                    sink.partnerUserId = static_cast<uint32_t>(partner.GetLineSegmentUserId(j));
                    SweepCircleAgainstStillSegment(step, i, start, end, StillSegment(partner.GetOldLineSegments()[j]),
                                                   sink);
                }
            }
        });
}

bool DynamicObject::SweepCirclesAgainstStillCircles(DynamicObject& partner, uint8_t, float dt, float k,
                                                    float& bestTime) {
    return SweepAgainstStillPartner(
        *this, partner, dt, k, bestTime, ElementKind::kCircle, [&](const SubStep& step, PartnerSink& sink) {
            for (size_t i = 0; i < GetSweptCircleCount(); ++i) {
                const Math::Circle2D start = CircleAtStart(i, k, (k - 1.0f) * dt);
                const Math::Circle2D end = PlaceCircleAtEnd(i, k * dt);
                for (size_t j = 0; j < partner.GetSweptCircleCount(); ++j) {
                    sink.partnerUserId = static_cast<uint32_t>(partner.GetCircleUserId(j));
                    // Only the centre is taken from the old pose; the radius comes from the
                    // partner's selected circle. Both lists must therefore keep the same order, as
                    // one index serves them.
                    const Math::Circle2D& still = partner.GetOldCircles()[j];
                    SweepCircleAgainstStillCircle(step, i, start, end,
                                                  Math::Circle2D(still.center, partner.GetSelectedCircles()[j]->radius),
                                                  sink);
                }
            }
        });
}

}  // namespace Collision2D
