// The collision records read from streams without an object header: the hit
// records of a pass, the grid, the static and dynamic elements and the
// rectangle. Byte 0 chooses the record, the rest is its stream form; what
// loads is used and saved again.
#include "Collision_GeometricCollision.h"
#include "Collision_Grid.h"
#include "Collision_QwRect.h"
#include "Collision_Results.h"
#include "Core_File.h"
#include "FuzzSupport.h"

namespace {

// Runs one of eight record types from a tagged stream, with these enumerators serving as the tag
// in the seeds and as the case in the entry point. Saved puts the tag ahead of the record's own
// bytes, and the entry point takes it off again before loading. LoadAndSave serves the types that
// need only a round trip, while the grid has its own case because its cells are used between load
// and save. The values are part of the corpus format: an enumerator inserted in the middle makes
// existing inputs select another record.
enum Record : uint8_t {
    kResults,
    kGrid,
    kStaticCircle,
    kStaticLineSegment,
    kDynamicCircle,
    kDynamicLineSegment,
    kHotSpot,
    kRectangle,
    kRecordCount,
};

template <class T>
std::vector<uint8_t> Saved(Record record, const T& value) {
    Core::MemoryFile file;
    value.Save(file);
    return FuzzSupport::Prefixed(record, std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize()));
}

// Loads a T and saves what loaded.
template <class T>
void LoadAndSave(Core::File& file) {
    // No result of Load is looked at, so a record whose load stopped early is saved as well, in
    // whatever state it was left.
    T value;
    value.Load(file);
    Core::MemoryFile again;
    value.Save(again);
}

void WriteSeeds(const std::string& corpus) {
    Collision2D::CollisionResults results;
    results.CommitCircleHit();
    results.CommitGeometryHit();
    results.CommitLineSegmentHit();
    FuzzSupport::WriteSeed(corpus, "results", Saved(kResults, results));

    Collision2D::CollisionGrid grid;
    grid.Build(Math::Point2D(-50, -50), 100, 100, 2, 2, 50);
    grid.AddDynamicObject(1, 1, 4);
    grid.AddStaticCircle(0, 1, 2);
    grid.AddStaticLineSegment(1, 0, 3);
    FuzzSupport::WriteSeed(corpus, "grid", Saved(kGrid, grid));

    Collision2D::StaticCollisionCircle circle;
    circle.SetCircle(Math::Circle2D({1.5f, -2}, 3));
    circle.SetUserId(77);
    FuzzSupport::WriteSeed(corpus, "static-circle", Saved(kStaticCircle, circle));
    Collision2D::StaticCollisionLineSegment segment;
    segment.SetLineSegment(Math::LineSegment2D({0, 0}, {10, 5}));
    FuzzSupport::WriteSeed(corpus, "static-segment", Saved(kStaticLineSegment, segment));

    Collision2D::DynamicCollisionCircle dynamicCircle;
    // Each dynamic record gets one field set, a different variant each time (circleHFlip,
    // lineSegmentVFlip, hotSpotNoFlip), and otherwise keeps its constructed values.
    dynamicCircle.circleHFlip = Math::Circle2D({1, 2}, 3);
    FuzzSupport::WriteSeed(corpus, "dynamic-circle", Saved(kDynamicCircle, dynamicCircle));
    Collision2D::DynamicCollisionLineSegment dynamicSegment;
    dynamicSegment.lineSegmentVFlip = Math::LineSegment2D({1, 2}, {3, 4});
    FuzzSupport::WriteSeed(corpus, "dynamic-segment", Saved(kDynamicLineSegment, dynamicSegment));
    Collision2D::DynamicCollisionHotSpot hotSpot;
    hotSpot.hotSpotNoFlip = Math::Point2D(4, 5);
    FuzzSupport::WriteSeed(corpus, "hot-spot", Saved(kHotSpot, hotSpot));
    FuzzSupport::WriteSeed(corpus, "rectangle", Saved(kRectangle, Collision2D::QwRect(10, -4, 6, -20)));
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0 is needed for the choice below. An input of one byte goes on and gives its record an
    // empty stream.
    if (size == 0)
        return 0;
    // Each input starts from the counters a new layer would.
    Collision2D::StaticCollisionCircle::ResetIdCounter();
    Collision2D::StaticCollisionLineSegment::ResetIdCounter();
    Core::MemoryFile file(data + 1, size - 1);
    // The remainder maps any byte to one of the eight cases, so no default is needed: byte 10
    // gives 10 % 8 = 2, a static circle. The seeds' tags, 0 to 7, map to themselves.
    switch (data[0] % kRecordCount) {
        case kResults:
            LoadAndSave<Collision2D::CollisionResults>(file);
            break;
        case kGrid: {
            Collision2D::CollisionGrid grid;
            if (grid.Load(file)) {
                // The cell found for this far-off point goes into both adds unchecked, so they
                // have to cope with whatever CellOf answers at extreme coordinates.
                const Collision2D::CellIndex cell = grid.CellOf(1e9f, -1e9f);
                grid.AddDynamicObject(cell.column, cell.row, 1);
                grid.AddStaticCircle(cell.column, cell.row, 2);
                grid.GetCell(0, 0);
            }
            // The grid is saved even if its load failed, as LoadAndSave does for the other
            // records.
            Core::MemoryFile again;
            grid.Save(again);
            break;
        }
        case kStaticCircle:
            LoadAndSave<Collision2D::StaticCollisionCircle>(file);
            // Construction after a load takes the counter the stream left:
            // it must neither overflow nor give an id below 1.
            if (Collision2D::StaticCollisionCircle().GetId() < 1)
                __builtin_trap();
            break;
        case kStaticLineSegment:
            // Segments have an id counter of their own, reset separately above, so the check made
            // for circles does not cover them.
            LoadAndSave<Collision2D::StaticCollisionLineSegment>(file);
            if (Collision2D::StaticCollisionLineSegment().GetId() < 1)
                __builtin_trap();
            break;
        case kDynamicCircle:
            LoadAndSave<Collision2D::DynamicCollisionCircle>(file);
            break;
        case kDynamicLineSegment:
            LoadAndSave<Collision2D::DynamicCollisionLineSegment>(file);
            break;
        case kHotSpot:
            LoadAndSave<Collision2D::DynamicCollisionHotSpot>(file);
            break;
        case kRectangle:
            LoadAndSave<Collision2D::QwRect>(file);
            break;
    }
    return 0;
}
