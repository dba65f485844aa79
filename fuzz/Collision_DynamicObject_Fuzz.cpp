// Dynamic collision objects read from a stream (pose, motion, can-collide
// table, candidates and the hit records of the last pass), then prepared and
// saved again. The record also sets the program-wide interpolation value,
// which each input starts from afresh.
#include "Collision_DynamicObject.h"
#include "Core_File.h"
#include "FuzzSupport.h"

namespace {

std::vector<uint8_t> Saved(const Collision2D::DynamicObject& object) {
    Core::MemoryFile file;
    object.Save(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

void WriteSeeds(const std::string& corpus) {
    Collision2D::DynamicObject still;
    FuzzSupport::WriteSeed(corpus, "still", Saved(still));

    Collision2D::DynamicObject moving;
    moving.SetPosition(Math::Point2D(40, -12));
    moving.SetZCollision(7);
    moving.SetCanCollid(3, true);
    Collision2D::CollisionResults& results = *moving.GetCollisionResults();
    results.CommitCircleHit();
    results.CommitRectangleHit();
    results.CommitTileMapHit();
    FuzzSupport::WriteSeed(corpus, "moving", Saved(moving));
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Collision2D::SetMaximumInterpolationValue(20);
    Collision2D::DynamicObject object;
    Core::MemoryFile file(data, size);
    const bool loaded = object.Load(file);
    // Whatever the record holds, every later pass stays bounded.
    if (Collision2D::GetMaximumInterpolationValue() > Collision2D::kMaxInterpolationValue)
        __builtin_trap();
    if (loaded) {
        object.PrepareUpdate();
        Core::MemoryFile again;
        object.Save(again);
    }
    return 0;
}
