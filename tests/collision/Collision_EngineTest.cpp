/*
 * Drives whole collision engines through layers, objects, updates, saved streams and Lua scripts,
 * and checks the identifiers, hits and counters that come out. Box and FullMap build the objects,
 * and AddObject places one on a layer and returns the identifier by which later calls find it.
 * Scene and Step move two boxes towards each other so that one number sets their gap or overlap.
 * Slots in identifiers and the id counters follow the order of additions, so reordering a test's
 * set-up can change its expected values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Collision_BodySupport.h"
#include "Collision_Engine.h"
#include "Collision_GeometricCollision.h"
#include "Collision_Layer.h"
#include "Collision_TileMap.h"

namespace {

using Collision2D::CollisionEngine;
using Collision2D::MakeObjectId;
using Collision2D::ObjectId;
using Collision2D::QwRect;
using CollisionTest::Mover;

// Makes a 40 x 40 box centred on its position, in group z. It is allowed to collide with groups 0
// and 1, which takes in both boxes of Scene; group 2 is not enabled.
std::unique_ptr<Mover> Box(uint8_t z = 0) {
    auto body = std::make_unique<Mover>(CollisionTest::BodyShapes{QwRect(20, -20, 20, -20)});
    (*body)->SetCanCollid(0, true);
    (*body)->SetCanCollid(1, true);
    (*body)->SetZCollision(z);
    return body;
}

// Each cell uses tile 0 and the rectangle spans all the cells, so an object inside it is over a
// used cell wherever it stands. 8 x 8 cells of 50 give 400 x 400. The pointer is bare, and callers
// hand it straight to AddObject.
Collision2D::TileMap* FullMap(int columns, int rows, int cell) {
    auto* map = new Collision2D::TileMap();
    map->Resize(columns, rows, cell, 1);
    const int32_t image = 0;
    const float time = 1;
    const uint8_t id = 42;
    map->GetTile(0)->SetFrames(1, &image, &time, &id);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            map->UseCell(c, r, 0);
    map->SetBoundingRectangle(QwRect(static_cast<float>(rows * cell), 0, static_cast<float>(columns * cell), 0));
    return map;
}

TEST(EngineIds, IdentifiersNameLayerGroupKindAndSlot) {
    auto body = Box(7);
    CollisionEngine engine;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine.AddLayer(), i);
    const ObjectId id = engine.AddObject(body->Release(), 2, {0, 0});
    // The layer is in the top byte, the group in the next, and the kind's base plus the slot in
    // the low 16 bits. The first dynamic object has slot 1; slot 0, which is plain 9535, names
    // nothing.
    EXPECT_EQ(id, (2u << 24) | (7u << 16) | (9535u + 1));
    EXPECT_EQ(engine.GetObject(id), body->get());
    EXPECT_EQ(engine.GetObject(9535 | (2u << 24)), nullptr);
    for (ObjectId unnamed : {100u, 6600u, 8000u, 535u, 3535u, 8535u})
        for (uint32_t layer = 0; layer < 3; ++layer)
            EXPECT_EQ(engine.GetObject(unnamed | (layer << 24)), nullptr) << unnamed;
    EXPECT_EQ(engine.GetObject(id | (3u << 24)), nullptr);

    // The box is passed with get and not Release, because the engine has no layer 3 and refuses
    // it. The identifier 0 reports the refusal.
    auto refused = Box();
    EXPECT_EQ(engine.AddObject(refused->get(), 3, {0, 0}), 0u);

    // The group changes; the identifier keeps the one it was made with.
    engine.SetObjectZCollision(id, 9);
    EXPECT_EQ((*body)->GetZCollision(), 9);
    CollisionTest::ScriptState lua;
    lua.SetObject("engine", &engine);
    lua.Run(("z = engine:GetObjectZCollision(" + std::to_string(id) + ")").c_str());
    // The script call takes the group out of the identifier, so it gives 7 although the object now
    // has 9.
    EXPECT_EQ(lua.Number("z"), 7);

    engine.RemoveAllLayers();
    EXPECT_EQ(engine.AddLayer(), 0);
    EXPECT_EQ(Collision2D::CollisionLayer::GetLayerCounter(), 1);
}

TEST(EngineLayers, SetLayerGridRaisesSmallCellsTo50) {
    CollisionEngine engine;
    engine.AddLayer();
    engine.SetLayerGrid(0, {0, 0}, 1000, 480, 30);
    const Collision2D::CollisionGrid& grid = engine.GetLayer(0)->GetGrid();
    // The counts match the whole quotient plus one: 480 / 50 gives 9 + 1 rows, and 1000 / 50,
    // which divides exactly, still gives 20 + 1 columns.
    EXPECT_EQ(grid.GetCellSize(), 50.0f);
    EXPECT_EQ(grid.GetRows(), 10);
    EXPECT_EQ(grid.GetColumns(), 21);
    engine.SetLayerGrid(1, {0, 0}, 1000, 480, 30);
    EXPECT_EQ(engine.GetLayer(1), nullptr);
}

TEST(EngineObjects, ATileMapHitAloneCountsAsACollision) {
    auto body = Box();
    CollisionEngine engine;
    engine.AddLayer();
    const ObjectId mapId = engine.AddObject(FullMap(4, 4, 50), 0, {0, 0});
    const ObjectId id = engine.AddObject(body->Release(), 0, {60, 60});
    engine.SetObjectOldPosition(id, {60, 60});
    engine.Update(0.02f);
    EXPECT_TRUE(engine.ObjectInCollision(id));
    EXPECT_FALSE(engine.ObjectInCollision(mapId));
    // The box covers 40 to 80 both ways and so lies over four cells, yet the map counts as one
    // hit. The map itself keeps no results: it gives null and is not in collision.
    EXPECT_EQ(engine.GetObjectCollisionResults(id)->tileMapHits.GetCurrentNumber(), 1);
    EXPECT_EQ(engine.GetObjectCollisionResults(mapId), nullptr);
    EXPECT_EQ(engine.GetCurrentObjectBoundingRectangle(mapId), QwRect(200, 0, 200, 0));
    EXPECT_EQ(engine.GetCurrentObjectBoundingRectangle(id), QwRect(80, 40, 80, 40));
    engine.RemoveObject(id);
    EXPECT_EQ(engine.GetObject(id), nullptr);
}

// Two boxes closing on each other over a full tile map, and a static circle.
struct Scene {
    // Layer 0 stays empty, so the identifiers here carry a non-zero layer byte. The circle is out
    // of the boxes' path, and the boxes start with their facing edges at 120 and 180.
    Scene() {
        engine.AddLayer();
        engine.AddLayer();
        engine.SetLayerGrid(1, {0, 0}, 400, 400, 100);
        auto* circle = new Collision2D::StaticCollisionCircle();
        circle->SetCircle(Math::Circle2D({300, 300}, 10));
        circleId = engine.AddObject(circle, 1, {});
        mapId = engine.AddObject(FullMap(8, 8, 50), 1, {0, 0});
        leftId = engine.AddObject(left->Release(), 1, {100, 100});
        rightId = engine.AddObject(right->Release(), 1, {200, 100});
        engine.Update(0.02f);
    }

    // The boxes come before the engine so that they are destroyed after it.
    std::unique_ptr<Mover> left = Box();
    std::unique_ptr<Mover> right = Box(1);
    CollisionEngine engine;
    ObjectId circleId = 0;
    ObjectId mapId = 0;
    ObjectId leftId = 0;
    ObjectId rightId = 0;
};

// x is measured from the starting places, not from the last step. The edges are 60 apart at first
// and close by 2x: 20 leaves a gap of 20, 35 overlaps by 10 and 40 by 20.
void Step(CollisionEngine& engine, ObjectId left, ObjectId right, float x) {
    engine.SetObjectPosition(left, {100 + x, 100});
    engine.SetObjectPosition(right, {200 - x, 100});
    engine.Update(0.02f);
}

// A second engine alive beside the first (a program reading a saved game
// beside the running one) numbers its own layers and tile maps from the
// start, finds its objects by their identifiers and those its hits name,
// reads and writes its own counters, and leaves the first engine's numbering
// as it was, while it lives and after.
TEST(EngineInstances, ASecondEngineBesideTheFirstKeepsItsOwnNumbering) {
    auto first = Box();
    CollisionEngine engine;
    engine.AddLayer();
    engine.AddLayer();
    const ObjectId firstId = engine.AddObject(first->Release(), 1, {0, 0});
    const ObjectId circleId = engine.AddObject(new Collision2D::StaticCollisionCircle(), 1, {});
    engine.AddObject(FullMap(2, 2, 50), 1, {500, 0});
    const int32_t circleCounter = Collision2D::StaticCollisionCircle::GetIdCounter();
    const int32_t mapCounter = Collision2D::TileMap::GetIdCounter();
    Core::MemoryFile saved;
    engine.Save(saved);
    const std::vector<uint8_t> savedBytes = CollisionTest::Bytes(saved);
    {
        auto left = Box();
        auto right = Box();
        CollisionEngine second;
        EXPECT_EQ(second.AddLayer(), 0);
        EXPECT_EQ(second.GetLayer(0)->GetLayerIndex(), 0);
        const ObjectId leftId = second.AddObject(left->Release(), 0, {100, 100});
        const ObjectId rightId = second.AddObject(right->Release(), 0, {200, 100});
        const ObjectId mapId = second.AddObject(FullMap(8, 8, 50), 0, {0, 0});
        EXPECT_EQ(leftId >> 24, 0u);
        EXPECT_EQ(second.GetObject(rightId), right->get());
        ASSERT_NE(second.GetTileMap(mapId), nullptr);
        // The second engine's map is its number 1 although the first has already made one, and the
        // static counter goes on showing the first engine's value.
        EXPECT_EQ(second.GetTileMap(mapId)->GetId(), 1);
        EXPECT_EQ(Collision2D::TileMap::GetIdCounter(), mapCounter);
        Step(second, leftId, rightId, 40);
        const Collision2D::CollisionResults* results = second.GetObjectCollisionResults(leftId);
        ASSERT_NE(results, nullptr);
        ASSERT_EQ(results->rectangleHits.GetCurrentNumber(), 1);
        EXPECT_EQ(results->rectangleHits.GetEntry(0).id, static_cast<int32_t>(rightId));
        ASSERT_EQ(results->tileMapHits.GetCurrentNumber(), 1);
        EXPECT_EQ(second.GetTileMap(static_cast<ObjectId>(results->tileMapHits.GetEntry(0).id)),
                  second.GetTileMap(mapId));

        // A third reads the first's stream; a copy of its circle takes the
        // third's next id, and the first adding a layer meanwhile changes
        // nothing the third writes.
        CollisionEngine third;
        Core::MemoryFile reader = CollisionTest::Reader(savedBytes);
        ASSERT_TRUE(third.Load(reader));
        EXPECT_NE(third.GetObject(firstId), nullptr);
        EXPECT_EQ(engine.AddLayer(), 2);
        Core::MemoryFile again;
        third.Save(again);
        // The bytes match because the third writes the counters it loaded and not those of the
        // first, which has gained a layer since.
        EXPECT_EQ(CollisionTest::Bytes(again), savedBytes);
        const ObjectId copyId = third.CloneObject(circleId, {}, nullptr);
        ASSERT_NE(third.GetObject(copyId), nullptr);
        // The loaded counter holds the next circle id, so the copy gets the value the first
        // engine's counter had when it was saved.
        EXPECT_EQ(static_cast<Collision2D::StaticCollisionCircle*>(third.GetObject(copyId))->GetId(), circleCounter);
        EXPECT_EQ(Collision2D::StaticCollisionCircle::GetIdCounter(), circleCounter);

        // Emptying the second renumbers the second alone.
        second.RemoveAllLayers();
        EXPECT_EQ(second.AddLayer(), 0);
        EXPECT_EQ(second.GetLayer(0)->GetLayerIndex(), 0);
    }
    // Layers 0 and 1 and the layer 2 added in between make 3. The layers of the two engines now
    // destroyed are not counted, so the next index is 3.
    EXPECT_EQ(Collision2D::CollisionLayer::GetLayerCounter(), 3);
    EXPECT_EQ(Collision2D::StaticCollisionCircle::GetIdCounter(), circleCounter);
    EXPECT_EQ(Collision2D::TileMap::GetIdCounter(), mapCounter);
    auto later = Box();
    EXPECT_EQ(engine.AddLayer(), 3);
    EXPECT_EQ(engine.GetLayer(3)->GetLayerIndex(), 3);
    const ObjectId laterId = engine.AddObject(later->Release(), 3, {0, 0});
    EXPECT_EQ(laterId >> 24, 3u);
    EXPECT_EQ(engine.GetObject(laterId), later->get());
    EXPECT_EQ(engine.GetObject(firstId), first->get());
}

TEST(EngineStream, SavedLayersGiveTheSameContactsNextFrame) {
    Scene scene;
    Step(scene.engine, scene.leftId, scene.rightId, 20);
    // A removal of every kind before saving.
    auto extra = Box();
    const ObjectId extraId = scene.engine.AddObject(extra->Release(), 1, {300, 50});
    auto* segment = new Collision2D::StaticCollisionLineSegment();
    segment->SetLineSegment(Math::LineSegment2D({0, 390}, {400, 390}));
    const ObjectId segmentId = scene.engine.AddObject(segment, 1, {});
    const ObjectId extraMap = scene.engine.AddObject(FullMap(1, 1, 10), 1, {390, 390});
    // The stream is written from lists that have lost entries, and the boxes' identifiers must
    // still name the same boxes after loading.
    for (ObjectId removed : {extraId, segmentId, extraMap, scene.circleId})
        scene.engine.RemoveObject(removed);

    Core::MemoryFile stream;
    scene.engine.Save(stream);
    CollisionEngine loaded;
    Core::MemoryFile reader = CollisionTest::Reader(CollisionTest::Bytes(stream));
    ASSERT_TRUE(loaded.Load(reader));
    ASSERT_EQ(loaded.GetLayerCount(), 2);
    // A stream carries no actors: the game gives them back.
    for (ObjectId id : {scene.leftId, scene.rightId})
        loaded.GetDynamicObject(id)->SetCollisionActor(scene.engine.GetDynamicObject(id)->GetCollisionActor(), 0, 0);

    // Both engines move the boxes on from 120 and 180. Where they meet depends on these starting
    // points, so the loaded engine must have read them back for the exact comparison of
    // contactPosition to hold.
    Step(scene.engine, scene.leftId, scene.rightId, 35);
    Step(loaded, scene.leftId, scene.rightId, 35);
    for (ObjectId id : {scene.leftId, scene.rightId}) {
        const Collision2D::CollisionResults& expected = *scene.engine.GetObjectCollisionResults(id);
        const Collision2D::CollisionResults& actual = *loaded.GetObjectCollisionResults(id);
        ASSERT_EQ(expected.rectangleHits.GetCurrentNumber(), 1);
        ASSERT_EQ(actual.rectangleHits.GetCurrentNumber(), 1);
        EXPECT_EQ(actual.rectangleHits.GetEntry(0).contactPosition.x,
                  expected.rectangleHits.GetEntry(0).contactPosition.x);
        EXPECT_EQ(actual.rectangleHits.GetEntry(0).id, expected.rectangleHits.GetEntry(0).id);
        EXPECT_EQ(actual.tileMapHits.GetCurrentNumber(), expected.tileMapHits.GetCurrentNumber());
        EXPECT_EQ(actual.tileMapHits.GetEntry(0).staticEntries.GetCurrentNumber(),
                  expected.tileMapHits.GetEntry(0).staticEntries.GetCurrentNumber());
    }

    // A cut stream appends nothing.
    const std::vector<uint8_t> bytes = CollisionTest::Bytes(stream);
    // Lengths 0, 97, 194 and so on stay below the full size, so each stream is cut. The layer
    // added first shows that a failed load neither leaves half-read layers behind nor removes what
    // was there.
    for (size_t length = 0; length < bytes.size(); length += 97) {
        CollisionEngine damaged;
        damaged.AddLayer();
        Core::MemoryFile cut(bytes.data(), length);
        EXPECT_FALSE(damaged.Load(cut));
        EXPECT_EQ(damaged.GetLayerCount(), 1);
    }
}

TEST(EngineScript, ScriptsReadObjectsByIdentifier) {
    Scene scene;
    Step(scene.engine, scene.leftId, scene.rightId, 40);
    CollisionTest::ScriptState lua;
    lua.SetObject("engine", &scene.engine);
    const std::string ids = "left, right, map = " + std::to_string(scene.leftId) + ", " +
                            std::to_string(scene.rightId) + ", " + std::to_string(scene.mapId) + "\n";
    // The identifiers are made at run time, so a first script line assigns them. The joined string
    // is a temporary that lives until the call ends, which keeps c_str valid.
    lua.Run((ids + R"(
        hit = engine:ObjectInCollision(left)
        mapHit = engine:ObjectInCollision(map)
        z = engine:GetObjectZCollision(right)
        geometry = engine:GetDynamicObjectCollisionType(left)
        engine:SetDynamicObjectUpdateOnIdle(left)
        idle = engine:GetDynamicObjectUpdateOnIdle(left)
        engine:SetDynamicObjectCollisionThickness(left, 2.5)
        thickness = engine:GetDynamicObjectCollisionThickness(left)
        mapThickness = engine:GetDynamicObjectCollisionThickness(map)
        canTouchOne = engine:GetDynamicObjectCanCollid(left, 1)
        canTouchTwo = engine:GetDynamicObjectCanCollid(left, 2)
        rect = engine:GetCurrentObjectBoundingRectangle(right)
        rectRight = rect.right
        mapRect = engine:GetObjectBoundingRectangle(map)
        mapTop = mapRect.top
        circles = engine:GetStaticCircles(1)
        circleCount = #circles
        circleSlots = engine:GetStaticCirclesNumber(1)
        segmentSlots = engine:GetStaticLineSegmentsNumber(1)
        noLayer = select("#", engine:GetStaticCircles(5))
        engine:SetMaximumInterpolationValue(1)
        kept = engine:GetMaximumInterpolationValue()
        engine:SetMaximumInterpolationValue(2)
        stored = engine:GetMaximumInterpolationValue()
        engine:SetMaximumInterpolationValue(20)
        missing = pcall(function() return engine:GetCurrentObjectBoundingRectangle() end)
    )").c_str());
    EXPECT_TRUE(lua.Boolean("hit"));
    EXPECT_FALSE(lua.Boolean("mapHit"));
    EXPECT_EQ(lua.Number("z"), 1);
    EXPECT_FALSE(lua.Boolean("geometry"));
    EXPECT_FALSE(lua.Boolean("idle"));
    EXPECT_EQ(lua.Number("thickness"), 2.5);
    // The map is not a dynamic object, so its thickness reads as 0.
    EXPECT_EQ(lua.Number("mapThickness"), 0);
    EXPECT_TRUE(lua.Boolean("canTouchOne"));
    EXPECT_FALSE(lua.Boolean("canTouchTwo"));
    // The right box is at 200 - 40 = 160 and reaches 20 further; the map's top is 8 * 50 = 400.
    EXPECT_EQ(lua.Number("rectRight"), 180);
    EXPECT_EQ(lua.Number("mapTop"), 400);
    EXPECT_EQ(lua.Number("circleCount"), 1);
    // The slot numbers include the unused slot 0: one circle gives 2 and no segment gives 1,
    // whereas the table of circles holds just the one.
    EXPECT_EQ(lua.Number("circleSlots"), 2);
    EXPECT_EQ(lua.Number("segmentSlots"), 1);
    // select counts the returned values, so 0 means that an unknown layer gives nothing back, not
    // even nil.
    EXPECT_EQ(lua.Number("noLayer"), 0);
    // 1 is refused and leaves 20 in place, while 2 is taken. The script puts 20 back afterwards.
    EXPECT_EQ(lua.Number("kept"), 20);
    EXPECT_EQ(lua.Number("stored"), 2);
    // pcall gives false because leaving out the identifier raises a Lua error.
    EXPECT_FALSE(lua.Boolean("missing"));
}

}  // namespace
