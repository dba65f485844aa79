#pragma once
// The hits a dynamic object found in the last collision pass, one growable
// buffer of records per kind of partner, and the records themselves.
//
// A buffer keeps a buffer size (entries made ready) and a current number (the
// valid entries, the first ones). A test writes the entry at the current
// number and commits it; when the current number then reaches the buffer
// size, the buffer grows by the owner's delta, so one spare entry is always
// ready. Clearing keeps every entry: entries past the current number keep the
// values of earlier passes. Entries never written are default records; they
// take no memory until something writes them.
//
// Stream forms (little-endian; points and vectors as x, y float32):
//   COLLISION_C  int32 id, contactPosition, float32 contactOrientation,
//                float32 penetrationDistance                         20 bytes
//   CIR_C, LNS_C the COLLISION_C part; for i = 0..3: contactPoint[i],
//                normal[i], int32 myCircleUserId[i], int32
//                myLineSegmentUserId[i]; int32 numberOfIntersectedPoints,
//                uint32 userId                                       124 bytes
//   BRECT_C      int32 id, rectangleIntersection (top, left, right, bottom
//                float32), contactPosition, float32 contactOrientation 32 bytes
//   DGEO_C       the COLLISION_C part; int32 line-segment buffer size, int32
//                current number, that many LNS_C; the same for circles (CIR_C);
//                int32 deltaBuffer
//   TMAP_C       the COLLISION_C part; int32 deltaBuffer, current new-entry
//                number, current static-entry number, new-entry buffer size,
//                static-entry buffer size; the current TMAP_DATA entries
//                (uint8 id, int32 cellX, cellY, collisionSide, hotSpotIndex,
//                position, normal, float32 zAngle: 37 bytes); the current
//                TMAP_DATA_BASE entries (uint8 id and the four int32: 17 bytes)
//   CollisionResults  for the rectangle, geometry, circle, line-segment and
//                tile-map hits in this order: int32 buffer size, int32 current
//                number, the current records; then int32 deltaBuffer, int32
//                reservedValue
// Game objects are never stored; they read back as null.

#include <algorithm>
#include <cstdint>

#include "Collision_Containers.h"
#include "Collision_QwRect.h"
#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Quarrow {
class GameObject;
}

namespace Collision2D {

// Marks a user id that no element has set.
constexpr int32_t kUnsetUserId = 192038273;

template <class Record>
class RecordBuffer {
public:
    explicit RecordBuffer(int32_t size) : bufferSize(size), entryCount(size) {}

    int32_t GetBufferSize() const { return bufferSize; }
    int32_t GetCurrentNumber() const { return currentNumber; }
    // All entries, also those past the current number.
    int32_t GetEntryCount() const { return entryCount; }

    // The index must be below the entry count.
    const Record& GetEntry(int32_t index) const;
    Record& GetEntry(int32_t index);
    // The entry that the next commit makes valid.
    Record& GetNext() { return GetEntry(currentNumber); }
    // The last valid entry; the current number must not be 0.
    Record& GetLast() { return GetEntry(currentNumber - 1); }

    void Commit(int32_t delta);
    void Clear() { currentNumber = 0; }

    // Calls the function on every written entry among the first `limit`
    // ones; the others are still default records.
    template <class Function>
    void ForEachWrittenEntry(int32_t limit, Function function);

    void SaveCurrentRecords(Core::File& file) const;
    // Takes the stored counts of a buffer about to be read. Negative counts
    // and a current number beyond the records the stream still holds are
    // refused; a buffer size without a spare entry grows to current + 1.
    // With append the entries already there stay in front of the new ones;
    // otherwise the buffer starts over.
    bool TakeLoadedCounts(Core::File& file, int32_t size, int32_t current, bool append);
    // Reads the current number of records into the first entries.
    bool LoadCurrentRecords(Core::File& file);

private:
    PoolVector<Record> written;
    int32_t bufferSize;
    int32_t currentNumber = 0;
    int32_t entryCount;
};

class COLLISION_C {
public:
    static constexpr uint64_t kStreamSize = 20;

    // The partner's identifier, as the writing test forms it.
    int32_t id = 0;
    // The object's pose at the moment of contact.
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;
    // Never negative.
    float penetrationDistance = 0.0f;

    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

// A contact with a circle or a line segment: against static geometry, or as
// an entry of a geometry hit between two dynamic objects.
class ContactRecord : public COLLISION_C {
public:
    static constexpr uint64_t kStreamSize = 124;

    Quarrow::GameObject* gameObject = nullptr;
    Math::Point2D contactPoint[4];
    Math::Vector2D normal[4];
    // How many of the four points and normals are valid, 0 to 4.
    int32_t numberOfIntersectedPoints = 0;
    // The user id of the element that was hit.
    uint32_t userId = 0;
    // Per contact point, the user id of the object's own element involved.
    int32_t myCircleUserId[4] = {kUnsetUserId, kUnsetUserId, kUnsetUserId, kUnsetUserId};
    int32_t myLineSegmentUserId[4] = {kUnsetUserId, kUnsetUserId, kUnsetUserId, kUnsetUserId};

    void Save(Core::File& file) const;
    // A stored point count outside 0..4 is clamped into it.
    bool Load(Core::File& file);
};

// A hit on a circle.
class CIR_C : public ContactRecord {};
// A hit on a line segment.
class LNS_C : public ContactRecord {};

// A hit between two dynamic objects found by their rectangles.
class BRECT_C {
public:
    static constexpr uint64_t kStreamSize = 32;

    Quarrow::GameObject* gameObject = nullptr;
    int32_t id = 0;
    QwRect rectangleIntersection;
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;

    void Save(Core::File& file) const;
    bool Load(Core::File& file);
};

// A hit between two dynamic objects found by their shapes, with the contacts
// of the elements involved.
class DGEO_C : public COLLISION_C {
public:
    static constexpr uint64_t kStreamSize = COLLISION_C::kStreamSize + 20;

    Quarrow::GameObject* gameObject = nullptr;
    RecordBuffer<LNS_C> lineSegments{5};
    RecordBuffer<CIR_C> circles{5};
    int32_t deltaBuffer = 5;

    void CommitLineSegment() { lineSegments.Commit(deltaBuffer); }
    void CommitCircle() { circles.Commit(deltaBuffer); }

    void Save(Core::File& file) const;
    // Into a default record: the stored buffer sizes add entries behind the
    // default ones.
    bool Load(Core::File& file);
};

// A tile-map cell that was hit.
class TMAP_DATA_BASE {
public:
    static constexpr uint64_t kStreamSize = 17;

    // The cell's identifier, kept in 8 bits.
    uint8_t id = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t collisionSide = 0;
    int32_t hotSpotIndex = 0;

    void Save(Core::File& file) const;
    bool Load(Core::File& file);
};

// A tile-map cell hit with its contact geometry.
class TMAP_DATA : public TMAP_DATA_BASE {
public:
    static constexpr uint64_t kStreamSize = 37;

    Math::Point2D position;
    Math::Vector2D normal;
    float zAngle = 0.0f;

    void Save(Core::File& file) const;
    bool Load(Core::File& file);
};

// A hit against a tile map.
class TMAP_C : public COLLISION_C {
public:
    static constexpr uint64_t kStreamSize = COLLISION_C::kStreamSize + 20;

    Quarrow::GameObject* gameObject = nullptr;
    int32_t deltaBuffer = 5;
    RecordBuffer<TMAP_DATA> newEntries{20};
    RecordBuffer<TMAP_DATA_BASE> staticEntries{20};

    void AddNewEntry(const TMAP_DATA& entry);
    void AddStaticEntry(uint8_t id, int32_t cellX, int32_t cellY, int32_t collisionSide, int32_t hotSpotIndex);

    void Save(Core::File& file) const;
    bool Load(Core::File& file);
};

class CollisionResults {
public:
    RecordBuffer<BRECT_C> rectangleHits{5};
    RecordBuffer<DGEO_C> geometryHits{5};
    RecordBuffer<CIR_C> circleHits{5};
    RecordBuffer<LNS_C> lineSegmentHits{5};
    RecordBuffer<TMAP_C> tileMapHits{20};
    // The growth step of all five buffers.
    int32_t deltaBuffer = 5;
    // Kept with the record and nothing else.
    int32_t reservedValue = 20;

    void CommitRectangleHit() { rectangleHits.Commit(deltaBuffer); }
    void CommitGeometryHit() { geometryHits.Commit(deltaBuffer); }
    void CommitCircleHit() { circleHits.Commit(deltaBuffer); }
    void CommitLineSegmentHit() { lineSegmentHits.Commit(deltaBuffer); }
    void CommitTileMapHit() { tileMapHits.Commit(deltaBuffer); }

    // Empties every buffer at the start of a pass and marks the user ids of
    // the contacts made ready as unset.
    void Reset();
    // True when the last pass recorded any hit.
    bool HasHits() const;

    void Save(Core::File& file) const;
    // False when the stream ran out or holds counts that cannot be; the
    // results are then only partly read.
    bool Load(Core::File& file);
};

// The largest buffer size and growth step a stream may hold.
constexpr int32_t kMaxLoadedBufferSize = 1 << 20;
constexpr int32_t kMaxLoadedDeltaBuffer = 100;

// ---- RecordBuffer ----------------------------------------------------------------

template <class Record>
const Record& RecordBuffer<Record>::GetEntry(int32_t index) const {
    static const Record kDefault;
    return static_cast<size_t>(index) < written.size() ? written[static_cast<size_t>(index)] : kDefault;
}

template <class Record>
Record& RecordBuffer<Record>::GetEntry(int32_t index) {
    if (static_cast<size_t>(index) >= written.size())
        written.resize(static_cast<size_t>(index) + 1);
    return written[static_cast<size_t>(index)];
}

template <class Record>
void RecordBuffer<Record>::Commit(int32_t delta) {
    ++currentNumber;
    if (currentNumber >= bufferSize) {
        bufferSize += delta;
        entryCount += delta;
    }
}

template <class Record>
template <class Function>
void RecordBuffer<Record>::ForEachWrittenEntry(int32_t limit, Function function) {
    const size_t count = std::min(written.size(), static_cast<size_t>(std::max(limit, 0)));
    for (size_t i = 0; i < count; ++i)
        function(written[i]);
}

}  // namespace Collision2D
