/*
 * Stores, restores and resets the hits of a collision pass. Saving writes counts followed by the
 * current records; loading first checks the counts against the stream, then fills entries from
 * index 0, and nested buffers inside geometry and tile-map hits go through the same steps. The
 * first failed check or record ends the load, and its false result passes up through the callers.
 * Resetting mostly lowers counts and keeps the stored records, so whoever fills a reused entry has
 * to overwrite what it still holds.
 */
#include "Collision_Results.h"

#include "Core_File.h"

namespace Collision2D {

// ---- RecordBuffer ----------------------------------------------------------------

template <class Record>
void RecordBuffer<Record>::SaveCurrentRecords(Core::File& file) const {
    // The const GetEntry supplies a default record for an entry that was committed but never
    // written, so saving allocates nothing.
    for (int32_t i = 0; i < currentNumber; ++i)
        GetEntry(i).Save(file);
}

template <class Record>
bool RecordBuffer<Record>::TakeLoadedCounts(Core::File& file, int32_t size, int32_t current, bool append) {
    // The sign test comes before the cast, and the 64-bit product cannot overflow: 3 rectangle
    // hits need 96 bytes. For DGEO_C and TMAP_C the stream size is that of a record with empty
    // nested buffers, so this is only a lower bound and a later read can still run out.
    const bool countsValid = size >= 0 && size <= kMaxLoadedBufferSize && current >= 0 &&
                             static_cast<uint64_t>(current) * Record::kStreamSize <= file.GetBytesLeft();
    // A failed stream is refused as well, since the counts may then not have been read at all.
    if (file.HasFailed() || !countsValid) {
        file.SetFailed();
        return false;
    }
    // Keeps one spare entry for GetNext: a stored size of 5 with 5 current records becomes 6.
    if (size < current + 1)
        size = current + 1;
    // Only the entry count adds up; the buffer size is replaced. A nested buffer of 5 that loads a
    // size of 8 ends with 13 entries and a buffer size of 8.
    if (append) {
        entryCount += size;
    } else {
        // Dropping the old records makes the entries past the loaded ones read as defaults again.
        written.clear();
        entryCount = size;
    }
    bufferSize = size;
    currentNumber = current;
    return true;
}

template <class Record>
bool RecordBuffer<Record>::LoadCurrentRecords(Core::File& file) {
    for (int32_t i = 0; i < currentNumber; ++i) {
        // GetEntry extends the storage as records arrive, so memory follows what was read, not the
        // stored buffer size.
        if (!GetEntry(i).Load(file))
            return false;
    }
    return !file.HasFailed();
}

namespace {

// A buffer stored as its size, its current number and its current records.
template <class Record>
void SaveSizedBuffer(Core::File& file, const RecordBuffer<Record>& buffer) {
    file << buffer.GetBufferSize() << buffer.GetCurrentNumber();
    buffer.SaveCurrentRecords(file);
}

template <class Record>
bool LoadSizedBuffer(Core::File& file, RecordBuffer<Record>& buffer, bool append) {
    int32_t size = 0;
    int32_t current = 0;
    file >> size >> current;
    return buffer.TakeLoadedCounts(file, size, current, append) && buffer.LoadCurrentRecords(file);
}

// The caller's value changes only when the step read is within 1..kMaxLoadedDeltaBuffer; otherwise
// the stream is marked failed.
bool ReadDeltaBuffer(Core::File& file, int32_t& deltaBuffer) {
    int32_t delta = 0;
    file >> delta;
    // A step below 1 would let a buffer fill up without growing.
    if (file.HasFailed() || delta < 1 || delta > kMaxLoadedDeltaBuffer) {
        file.SetFailed();
        return false;
    }
    deltaBuffer = delta;
    return true;
}

}  // namespace

// ---- Records ----------------------------------------------------------------------

void COLLISION_C::Save(Core::File& file) const {
    file << id;
    contactPosition.Save(file);
    file << contactOrientation << penetrationDistance;
}

void COLLISION_C::Load(Core::File& file) {
    file >> id;
    contactPosition.Load(file);
    file >> contactOrientation >> penetrationDistance;
}

void ContactRecord::Save(Core::File& file) const {
    COLLISION_C::Save(file);
    // All four slots are written whatever the point count, which fixes the record at 20 + 4 * 24 +
    // 8 = 124 bytes, the size TakeLoadedCounts reckons with.
    for (int i = 0; i < 4; ++i) {
        contactPoint[i].Save(file);
        normal[i].Save(file);
        file << myCircleUserId[i] << myLineSegmentUserId[i];
    }
    file << numberOfIntersectedPoints << userId;
}

bool ContactRecord::Load(Core::File& file) {
    COLLISION_C::Load(file);
    gameObject = nullptr;
    for (int i = 0; i < 4; ++i) {
        contactPoint[i].Load(file);
        normal[i].Load(file);
        file >> myCircleUserId[i] >> myLineSegmentUserId[i];
    }
    file >> numberOfIntersectedPoints >> userId;
    // The count indexes arrays of four, so a stored 9 becomes 4 and a stored -1 becomes 0.
    numberOfIntersectedPoints = std::clamp(numberOfIntersectedPoints, 0, 4);
    return !file.HasFailed();
}

void BRECT_C::Save(Core::File& file) const {
    file << id;
    rectangleIntersection.Save(file);
    contactPosition.Save(file);
    file << contactOrientation;
}

bool BRECT_C::Load(Core::File& file) {
    gameObject = nullptr;
    file >> id;
    rectangleIntersection.Load(file);
    contactPosition.Load(file);
    file >> contactOrientation;
    return !file.HasFailed();
}

void DGEO_C::Save(Core::File& file) const {
    COLLISION_C::Save(file);
    SaveSizedBuffer(file, lineSegments);
    SaveSizedBuffer(file, circles);
    file << deltaBuffer;
}

bool DGEO_C::Load(Core::File& file) {
    COLLISION_C::Load(file);
    gameObject = nullptr;
    // The operands run left to right in stream order, and a failure skips the rest. The step comes
    // last here, while TMAP_C stores it ahead of its counts.
    return LoadSizedBuffer(file, lineSegments, true) && LoadSizedBuffer(file, circles, true) &&
           ReadDeltaBuffer(file, deltaBuffer);
}

void TMAP_DATA_BASE::Save(Core::File& file) const { file << id << cellX << cellY << collisionSide << hotSpotIndex; }

bool TMAP_DATA_BASE::Load(Core::File& file) {
    file >> id >> cellX >> cellY >> collisionSide >> hotSpotIndex;
    return !file.HasFailed();
}

void TMAP_DATA::Save(Core::File& file) const {
    TMAP_DATA_BASE::Save(file);
    position.Save(file);
    normal.Save(file);
    file << zAngle;
}

bool TMAP_DATA::Load(Core::File& file) {
    TMAP_DATA_BASE::Load(file);
    position.Load(file);
    normal.Load(file);
    file >> zAngle;
    return !file.HasFailed();
}

void TMAP_C::AddNewEntry(const TMAP_DATA& entry) {
    // The entry is filled before the commit, because the commit moves the current number past it.
    newEntries.GetNext() = entry;
    newEntries.Commit(deltaBuffer);
}

void TMAP_C::AddStaticEntry(uint8_t cellId, int32_t cellX, int32_t cellY, int32_t collisionSide,
                            int32_t hotSpotIndex) {
    // The slot may hold a cell from an earlier pass, so every field is assigned. Commit changes
    // only counts, so the reference stays valid; with the default size and step, the 20th commit
    // raises the buffer size from 20 to 25.
    TMAP_DATA_BASE& entry = staticEntries.GetNext();
    entry.id = cellId;
    entry.cellX = cellX;
    entry.cellY = cellY;
    entry.collisionSide = collisionSide;
    entry.hotSpotIndex = hotSpotIndex;
    staticEntries.Commit(deltaBuffer);
}

void TMAP_C::Save(Core::File& file) const {
    COLLISION_C::Save(file);
    file << deltaBuffer << newEntries.GetCurrentNumber() << staticEntries.GetCurrentNumber()
         << newEntries.GetBufferSize() << staticEntries.GetBufferSize();
    newEntries.SaveCurrentRecords(file);
    staticEntries.SaveCurrentRecords(file);
}

bool TMAP_C::Load(Core::File& file) {
    COLLISION_C::Load(file);
    gameObject = nullptr;
    if (!ReadDeltaBuffer(file, deltaBuffer))
        return false;
    int32_t currentNew = 0;
    int32_t currentStatic = 0;
    int32_t bufferNew = 0;
    int32_t bufferStatic = 0;
    file >> currentNew >> currentStatic >> bufferNew >> bufferStatic;
    // Both pairs of counts precede both record blocks in the stream, so both buffers take their
    // counts before either reads records. Each check sees all remaining bytes on its own; two
    // blocks that fit only singly fail while the records are read.
    return newEntries.TakeLoadedCounts(file, bufferNew, currentNew, true) &&
           staticEntries.TakeLoadedCounts(file, bufferStatic, currentStatic, true) &&
           newEntries.LoadCurrentRecords(file) && staticEntries.LoadCurrentRecords(file);
}

// ---- Results ----------------------------------------------------------------------

void CollisionResults::Reset() {
    rectangleHits.Clear();

    // Clearing the outer buffer does not reach the nested ones. Without this loop a reused
    // geometry hit would start with the contacts of an earlier pass still counted.
    geometryHits.ForEachWrittenEntry(geometryHits.GetBufferSize(), [](DGEO_C& hit) {
        // Only slot 0 is marked here, unlike in clearContact below; the other slots and the point
        // count keep their values until something writes them.
        const auto markUnset = [](ContactRecord& contact) {
            contact.myLineSegmentUserId[0] = kUnsetUserId;
            contact.myCircleUserId[0] = kUnsetUserId;
        };
        hit.circles.ForEachWrittenEntry(hit.circles.GetBufferSize(), markUnset);
        hit.lineSegments.ForEachWrittenEntry(hit.lineSegments.GetBufferSize(), markUnset);
        hit.circles.Clear();
        hit.lineSegments.Clear();
    });
    geometryHits.Clear();

    const auto clearContact = [](ContactRecord& contact) {
        for (int i = 0; i < 4; ++i) {
            contact.myCircleUserId[i] = kUnsetUserId;
            contact.myLineSegmentUserId[i] = kUnsetUserId;
        }
        contact.numberOfIntersectedPoints = 0;
    };
    // The limit is the buffer size, not the current number, so leftovers past the last valid hit
    // are cleared too.
    circleHits.ForEachWrittenEntry(circleHits.GetBufferSize(), clearContact);
    circleHits.Clear();
    lineSegmentHits.ForEachWrittenEntry(lineSegmentHits.GetBufferSize(), clearContact);
    lineSegmentHits.Clear();

    // Every tile-map record, not only the first buffer-size ones.
    tileMapHits.ForEachWrittenEntry(tileMapHits.GetEntryCount(), [](TMAP_C& hit) {
        // These counts belong to each record, so they have to be zeroed here for the record to be
        // reused empty.
        hit.newEntries.Clear();
        hit.staticEntries.Clear();
    });
    tileMapHits.Clear();
}

bool CollisionResults::HasHits() const {
    return rectangleHits.GetCurrentNumber() != 0 || geometryHits.GetCurrentNumber() != 0 ||
           circleHits.GetCurrentNumber() != 0 || lineSegmentHits.GetCurrentNumber() != 0 ||
           tileMapHits.GetCurrentNumber() != 0;
}

void CollisionResults::Save(Core::File& file) const {
    SaveSizedBuffer(file, rectangleHits);
    SaveSizedBuffer(file, geometryHits);
    SaveSizedBuffer(file, circleHits);
    SaveSizedBuffer(file, lineSegmentHits);
    SaveSizedBuffer(file, tileMapHits);
    file << deltaBuffer << reservedValue;
}

bool CollisionResults::Load(Core::File& file) {
    // Starting over, without append, hands each geometry and tile-map record to its Load in
    // default state, which their appending nested loads rely on.
    if (!LoadSizedBuffer(file, rectangleHits, false) || !LoadSizedBuffer(file, geometryHits, false) ||
        !LoadSizedBuffer(file, circleHits, false) || !LoadSizedBuffer(file, lineSegmentHits, false) ||
        !LoadSizedBuffer(file, tileMapHits, false))
        return false;
    if (!ReadDeltaBuffer(file, deltaBuffer))
        return false;
    file >> reservedValue;
    return !file.HasFailed();
}

// The stream members of RecordBuffer are defined in this source file, so other sources can link
// only against the record types instantiated here. A new record type needs its own line.
template class RecordBuffer<BRECT_C>;
template class RecordBuffer<DGEO_C>;
template class RecordBuffer<CIR_C>;
template class RecordBuffer<LNS_C>;
template class RecordBuffer<TMAP_C>;
template class RecordBuffer<TMAP_DATA>;
template class RecordBuffer<TMAP_DATA_BASE>;

}  // namespace Collision2D
