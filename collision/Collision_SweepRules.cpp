/*
 * Filters the contacts of one test call down to the earliest and passes them between the two
 * sides. Each side writes into its object's next geometry record and keeps a copy of the last
 * entry written. When FinishSweep finds that just one side touched, that copy supplies the other
 * side's contact. The best time belongs to the caller and outlasts the call, while the overlap
 * limit and the flags start afresh with each participant.
 */
#include "Collision_SweepRules.h"

#include <algorithm>

#include "Collision_DynamicObject.h"

namespace Collision2D {

namespace {

void CommitContact(DGEO_C& record, ElementKind listKind) {
    if (listKind == ElementKind::kCircle)
        record.CommitCircle();
    else
        record.CommitLineSegment();
}

ContactRecord& NextContact(DGEO_C& record, ElementKind listKind) {
    if (listKind == ElementKind::kCircle)
        return record.circles.GetNext();
    return record.lineSegments.GetNext();
}

int32_t& OwnUserIdSlot(ContactRecord& entry, ElementKind ownKind) {
    return ownKind == ElementKind::kCircle ? entry.myCircleUserId[0] : entry.myLineSegmentUserId[0];
}

// The partner's view of a contact: the same points, count and depth, the
// normals turned round and the two user ids exchanged.
void MirrorContact(DynamicObject& receiver, const ContactRecord& source, ElementKind sourceOwnKind,
                   ElementKind receiverOwnKind) {
    DGEO_C& record = receiver.GetCollisionResults()->geometryHits.GetNext();
    // Lists go by the partner's element, and to the receiver that is the source's own: a source
    // circle lands in the receiver's circles.
    ContactRecord& entry = NextContact(record, sourceOwnKind);
    entry = source;
    for (Math::Vector2D& normal : entry.normal)
        normal = normal.Negate();
    int32_t& ownSlot = OwnUserIdSlot(entry, receiverOwnKind);
    const uint32_t partnerUserId = entry.userId;
    entry.userId = static_cast<uint32_t>(ownSlot);
    ownSlot = static_cast<int32_t>(partnerUserId);
    CommitContact(record, sourceOwnKind);
}

}  // namespace

SweepParticipant::SweepParticipant(DynamicObject& target, float& best)
    : object(target), bestTime(best), overlapLimit(target.GetCollisionThickness()) {}

// With a limit of 0.5, a depth of 0.3 is accepted and becomes the limit; 0.4 is then refused, and
// a second 0.3 passes only with acceptEqual.
bool SweepParticipant::AcceptOverlap(float depth, bool acceptEqual) {
    const bool accepted = depth < overlapLimit || (acceptEqual && depth == overlapLimit);
    if (accepted)
        overlapLimit = depth;
    return accepted;
}

void SweepParticipant::RecordContact(float time, ElementKind ownKind, ElementKind partnerKind,
                                     const ElementContact& contact) {
    // Set before the time check, so a contact too late to be recorded still keeps FinishSweep from
    // treating this side as untouched.
    hit = true;
    if (time > bestTime)
        return;
    DGEO_C& record = object.GetCollisionResults()->geometryHits.GetNext();
    if (time < bestTime) {
        bestTime = time;
        // Both lists go, because the later contacts may be of either kind. From a best of 0.6, a
        // contact at 0.4 empties them, and another at 0.4 joins the first.
        record.lineSegments.Clear();
        record.circles.Clear();
    }
    ContactRecord& entry = NextContact(record, partnerKind);
    entry.penetrationDistance = contact.penetrationDistance;
    // Keeps the loop within the four slots; a count of 0 still writes one point.
    const int32_t pointCount = std::clamp(contact.pointCount, 1, 4);
    for (int32_t i = 0; i < pointCount; ++i) {
        entry.contactPoint[i] = contact.contactPoint[i];
        entry.normal[i] = contact.normal[i];
    }
    entry.numberOfIntersectedPoints = pointCount;
    entry.userId = contact.userId;
    OwnUserIdSlot(entry, ownKind) = contact.ownUserId;
    recorded = true;
    lastRecorded = entry;
    lastOwnKind = ownKind;
    lastPartnerKind = partnerKind;
    CommitContact(record, partnerKind);
}

void SweepParticipant::HandContactTo(SweepParticipant& other) const {
    if (!other.approached) {
        other.hit = true;
        other.bestTime = 1.0f;
    }
    if (recorded)
        MirrorContact(other.object, lastRecorded, lastOwnKind, lastPartnerKind);
}

void SweepParticipant::MirrorRecordedContactTo(DynamicObject& partner) const {
    if (recorded)
        MirrorContact(partner, lastRecorded, lastOwnKind, lastPartnerKind);
}

void FinishSweep(SweepParticipant& first, SweepParticipant& second) {
    if (first.HasHit() && !second.HasHit())
        first.HandContactTo(second);
    else if (second.HasHit() && !first.HasHit())
        second.HandContactTo(first);
}

}  // namespace Collision2D
