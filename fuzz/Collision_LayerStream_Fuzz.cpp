// Collision layer streams: any bytes loaded as a layer; a layer that loads
// runs a pass and is saved again.
#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"
#include "Collision_Layer.h"
#include "Collision_TileMap.h"
#include "Core_File.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // Fills a layer with three objects of each of four kinds and returns its stream, with or
    // without removals first. WriteSeeds stores both forms, so the corpus starts with a full layer
    // and a thinned one. The entry point loads a layer from the input, runs one update and saves
    // it, and stops early when the load fails.
    std::vector<std::uint8_t> SavedLayer(bool withRemovals)
    {
        Collision2D::CollisionLayer layer;
        layer.SetGrid(Math::Point2D(0.0f, 0.0f), 300, 300, 4, 4, 100);
        for (int i = 0; i < 3; ++i)
        {
            auto* circle = new Collision2D::StaticCollisionCircle();
            // Centres fall at x = 50, 110 and 170 with radius 30, so neighbouring circles, 60
            // apart, just touch.
            circle->SetCircle(Math::Circle2D(Math::Point2D(50.0f + 60.0f * i, 80.0f), 30.0f));
            layer.AddObject(circle, Math::Point2D());
            auto* segment = new Collision2D::StaticCollisionLineSegment();
            segment->SetLineSegment(Math::LineSegment2D(Math::Point2D(0.0f, 10.0f * i), Math::Point2D(250.0f, 40.0f)));
            layer.AddObject(segment, Math::Point2D());
            auto* map = new Collision2D::TileMap();
            map->Resize(3, 2, 20, 1);
            map->UseCell(1, 1, 0);
            layer.AddObject(map, Math::Point2D(10.0f, 10.0f));
            layer.AddObject(new Collision2D::DynamicObject(), Math::Point2D(20.0f * i, 5.0f));
        }
        if (withRemovals)
        {
            // These ids are written out, not kept from AddObject, so they depend on how the layer
            // numbers its objects; changing the adds above can make them name other objects.
            layer.RemoveDynamicObject(2);
            layer.RemoveStaticCircle(1);
            layer.RemoveStaticLineSegment(3);
            layer.RemoveTileMap(2);
        }
        Core::MemoryFile stream;
        layer.Save(stream);
        return std::vector<std::uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
    }

    void WriteSeeds(const std::string& corpus)
    {
        FuzzSupport::WriteSeed(corpus, "layer", SavedLayer(false));
        FuzzSupport::WriteSeed(corpus, "layer-with-removals", SavedLayer(true));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Core::MemoryFile file(data, size);
    // The constructor gets the same stream that Load reads next. The file is declared first so
    // that it is destroyed after the layer.
    Collision2D::CollisionLayer layer(file);
    if (!layer.Load(file))
        return 0;
    layer.Update(0.02f);
    Core::MemoryFile stream;
    layer.Save(stream);
    return 0;
}
