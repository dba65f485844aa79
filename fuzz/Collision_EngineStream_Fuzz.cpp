// Collision engine streams: any bytes loaded as an engine's layers; what
// loads runs a frame, answers lookups by identifier and is saved again.
#include "Collision_Engine.h"
#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"
#include "Collision_TileMap.h"
#include "Core_File.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // Builds an engine with two layers, steps it and stores its stream as the one seed, then
    // treats each input as such a stream. The entry point loads, updates, looks up objects and
    // saves, in that order, so the lookups and the save see the state an update leaves behind. The
    // writer names the objects it removes by the identifiers AddObject returned.
    void WriteSeeds(const std::string& corpus)
    {
        Collision2D::CollisionEngine engine;
        engine.AddLayer();
        engine.AddLayer();
        engine.SetLayerGrid(1, Math::Point2D(0.0f, 0.0f), 400, 300, 100);
        auto* circle = new Collision2D::StaticCollisionCircle();
        circle->SetCircle(Math::Circle2D(Math::Point2D(200.0f, 150.0f), 40.0f));
        const Collision2D::ObjectId circleId = engine.AddObject(circle, 1, Math::Point2D());
        auto* map = new Collision2D::TileMap();
        map->Resize(4, 4, 25, 1);
        map->UseCell(2, 2, 0);
        engine.AddObject(map, 1, Math::Point2D(0.0f, 0.0f));
        engine.AddObject(new Collision2D::DynamicObject(), 0, Math::Point2D(5.0f, 5.0f));
        const Collision2D::ObjectId removed = engine.AddObject(new Collision2D::DynamicObject(), 1, Math::Point2D());
        engine.AddObject(new Collision2D::DynamicObject(), 1, Math::Point2D(30.0f, 40.0f));
        // Removing after all the adds takes entries from among the survivors: layer 1 received a
        // circle, a map and two dynamic objects, and keeps the map and the later dynamic object.
        engine.RemoveObject(removed);
        engine.RemoveObject(circleId);
        engine.Update(0.02f);
        Core::MemoryFile stream;
        engine.Save(stream);
        FuzzSupport::WriteSeed(corpus, "engine",
                               std::vector<std::uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize()));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Collision2D::CollisionEngine engine;
    Core::MemoryFile file(data, size);
    if (!engine.Load(file))
        return 0;
    engine.Update(0.02f);
    // The layer sits from bit 24 up and the index below it, so index 536 on layer 1 is 16777216 +
    // 536 = 16777752. The seed has two layers, so layer 2 also tries a layer that is absent there.
    for (std::uint32_t index : {535u, 536u, 3536u, 8536u, 9536u, 9537u})
        for (std::uint32_t layer = 0; layer < 3; ++layer)
            engine.GetObject(index | (layer << 24));
    Core::MemoryFile stream;
    engine.Save(stream);
    return 0;
}
