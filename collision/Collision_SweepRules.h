#pragma once
// The rules every element test between two dynamic objects shares, for one
// test call: the earliest-contact bookkeeping, the overlap limit of the
// collision thickness, and, at the end of the call, the mirroring of a
// contact to the partner that found none.
//
// The contacts go into the object's current geometry record (the one the
// next geometry-hit commit makes valid), into its list named after the kind
// of the partner's element.

#include <cstdint>

#include "Collision_Results.h"
#include "Math_Vector2D.h"

namespace Collision2D {

class DynamicObject;

enum class ElementKind { kCircle, kLineSegment };

// What an element test writes into a contact entry; the entry's other fields
// keep their values.
struct ElementContact {
    float penetrationDistance = 0.0f;
    Math::Point2D contactPoint[4];
    Math::Vector2D normal[4];
    // The slots of points and normals written, from the first (1 to 4).
    int32_t pointCount = 1;
    // The partner element's user id, and this object's own.
    uint32_t userId = 0;
    int32_t ownUserId = 0;
};

// One object's side of a test call.
class SweepParticipant {
public:
    // The best time is the object's earliest contact within the sub-step so
    // far (2 for none), kept by the caller across the calls of a sub-step.
    SweepParticipant(DynamicObject& object, float& bestTime);

    DynamicObject& GetObject() const { return object; }
    // Set by every contact found in this call, recorded or not.
    bool HasHit() const { return hit; }

    // Notes that one of the object's own sweeps in this call was not skipped
    // for moving away.
    void MarkApproach() { approached = true; }

    // An overlap of this depth at the start of the travel counts while it is
    // shallower than the limit, which starts at the object's thickness and
    // becomes each accepted depth. Segment-against-segment tests accept an
    // equal depth too.
    bool AcceptOverlap(float depth, bool acceptEqual = false);

    // A contact at the time (a fraction of the sub-step): later than the best
    // one it is only noted; earlier, it replaces the record's contacts; at
    // the same time it joins them.
    void RecordContact(float time, ElementKind ownKind, ElementKind partnerKind, const ElementContact& contact);

    // Called on the side that touched when the other did not (see FinishSweep).
    void HandContactTo(SweepParticipant& other) const;
    // Gives a partner that takes no part in the bookkeeping (one standing
    // still) the mirror of the last contact recorded, if any.
    void MirrorRecordedContactTo(DynamicObject& partner) const;

private:

    DynamicObject& object;
    float& bestTime;
    float overlapLimit;
    bool hit = false;
    bool approached = false;
    // The last entry recorded in this call, for mirroring.
    bool recorded = false;
    ContactRecord lastRecorded;
    ElementKind lastOwnKind = ElementKind::kCircle;
    ElementKind lastPartnerKind = ElementKind::kCircle;
};

// Ends a test call: when only one side touched, the other takes the contact
// too. A side that never approached counts as hit at the end of the
// sub-step; and a side that recorded a contact hands the partner a copy with
// the normals turned round and the user ids exchanged.
void FinishSweep(SweepParticipant& first, SweepParticipant& second);

}  // namespace Collision2D
