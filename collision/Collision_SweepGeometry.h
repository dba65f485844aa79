#pragma once
// The geometry of sweeping one moving object's elements against elements
// that stand still within a sub-step: static circles and segments of a
// layer, or a still partner's elements at its old pose. Each procedure
// reports what it finds to a contact sink, which decides how contacts are
// kept (a static hit record, or a geometry record shared with a partner).

#include <cstdint>

#include "Collision_SweepRules.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

namespace Collision2D {

class DynamicObject;

// Bounds of distances that were not measured.
constexpr float kNoCandidate = 2000000.0f;
// Two distances closer than this count as one.
constexpr float kDistanceTie = 0.0005f;

// How a contact came about, which decides how it competes with the others.
enum class ContactCause {
    kCrossing,   // at a fraction of the sub-step's travel
    kOverlap,    // already overlapping at its start: time 0
    kAlongLine,  // running along the other element's line: time 1
};

struct FoundContact {
    float time = 0.0f;
    int32_t pointCount = 1;
    Math::Point2D point[2];
    Math::Vector2D normal[2];
    float depth = 0.0f;
    ElementKind ownKind = ElementKind::kLineSegment;
    int32_t ownUserId = 0;
};

class ContactSink {
public:
    virtual ~ContactSink() = default;
    // An overlap of that depth counts while below the running limit (or
    // equal to it when allowed); an accepted depth becomes the limit.
    virtual bool AcceptOverlap(float depth, bool acceptEqual) = 0;
    virtual void Record(ContactCause cause, const FoundContact& contact) = 0;
    // One of the mover's sweeps was made rather than skipped for moving away.
    virtual void MarkApproach() {}
};

// What differs between the families of segment sweeps.
struct SegmentSweepRules {
    // A still end whose relative travel runs exactly along the still
    // segment's direction (or, when set, its normal) touches at once.
    bool immediateAlongNormal = false;
};

struct CircleSweepRules {
    // The still segment's ends are cast also when the circle moves away
    // from its front side; otherwise only after a first cast that missed.
    bool endsWhenMovingAway = true;
};

// Keeps an object's contacts with a partner's elements in the object's
// geometry record, under the earliest-contact rules of the pair's sweep.
class PartnerSink final : public ContactSink {
public:
    PartnerSink(SweepParticipant& side, ElementKind partnerKind) : side(side), partnerKind(partnerKind) {}

    bool AcceptOverlap(float depth, bool acceptEqual) override { return side.AcceptOverlap(depth, acceptEqual); }
    void MarkApproach() override { side.MarkApproach(); }

    void Record(ContactCause cause, const FoundContact& found) override;

    // The user id of the partner element under test.
    uint32_t partnerUserId = 0;

private:
    SweepParticipant& side;
    ElementKind partnerKind;
};

// Where the sweep stands: the object, sub-step k of n with length dt, the
// object's position at its start and end.
struct SubStep {
    DynamicObject& object;
    float dt;
    float k;
    int32_t steps;
    Math::Point2D start;
    Math::Point2D end;

    SubStep(DynamicObject& object, float dt, float k, int32_t steps);
    // The same, its start already known (where sub-step k - 1 ended).
    SubStep(DynamicObject& object, float dt, float k, int32_t steps, const Math::Point2D& knownStart);
    // The travel of a still point seen from the object, with the sub-step's
    // motion undone; normalised, its length in `length`.
    Math::Vector2D RelativeTravel(const Math::Point2D& point, float& length) const;
    // A point found in the world at the sub-step's end (or start), carried by
    // the remaining motion to the frame's end.
    Math::Point2D CarryFromEnd(const Math::Point2D& point) const;
    Math::Point2D CarryFromStart(const Math::Point2D& point, float fraction) const;
};

struct StillSegment {
    Math::LineSegment2D segment;
    Math::Vector2D direction;
    Math::Vector2D normal;

    explicit StillSegment(const Math::LineSegment2D& value);
};

// The object's segment from its start to its end in the sub-step, against a
// still segment.
void SweepSegmentAgainstStillSegment(const SubStep& step, size_t element, const Math::LineSegment2D& start,
                                     const Math::LineSegment2D& end, const StillSegment& target,
                                     ContactSink& sink, SegmentSweepRules rules = SegmentSweepRules());
// The object's circle against a still segment.
void SweepCircleAgainstStillSegment(const SubStep& step, size_t element, const Math::Circle2D& start,
                                    const Math::Circle2D& end, const StillSegment& target, ContactSink& sink,
                                    CircleSweepRules rules = CircleSweepRules());
// The object's segment at the sub-step's end against a still circle.
void SweepSegmentAgainstStillCircle(const SubStep& step, size_t element, const Math::LineSegment2D& end,
                                    const Math::Circle2D& target, ContactSink& sink);
// The object's circle against a still circle.
void SweepCircleAgainstStillCircle(const SubStep& step, size_t element, const Math::Circle2D& start,
                                   const Math::Circle2D& end, const Math::Circle2D& target, ContactSink& sink);

}  // namespace Collision2D
