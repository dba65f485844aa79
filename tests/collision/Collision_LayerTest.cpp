/*
 * Runs whole collision layers through update passes, slot reuse and streaming, and checks which
 * objects meet. A test hands its bodies to a layer, sets where each one comes from and goes to,
 * calls Update once and then reads the candidates and hits through the body handles it kept.
 * Bodies are declared before the layer, so the layer is destroyed first. One test compares the
 * layer's pairing with a plain walk over the grid cells, and the stream tests compare saved bytes
 * before and after a load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Collision_BodySupport.h"
#include "Collision_GeometricCollision.h"
#include "Collision_Layer.h"
#include "Collision_TileMap.h"

namespace {

using Collision2D::CollisionLayer;
using Collision2D::DynamicObject;
using Collision2D::QwRect;
using Collision2D::StaticCollisionCircle;
using Collision2D::StaticCollisionLineSegment;
using CollisionTest::Mover;

// A rectangle-only body 40 x 40 that meets group 0.
std::unique_ptr<Mover> LayerBox() {
    // QwRect takes top, left, right, bottom, with top the larger y, so this box reaches 20 units
    // each way from its position.
    auto body = std::make_unique<Mover>(CollisionTest::BodyShapes{QwRect(20, -20, 20, -20)});
    (*body)->SetCanCollid(0, true);
    return body;
}

// Places a body in a layer pose: it moves from one point to the other in the next pass.
int32_t Place(CollisionLayer& layer, Mover& body, Math::Point2D from, Math::Point2D to) {
    // The low 16 bits of the id hold the slot plus the base of the object's kind, so subtracting
    // the dynamic base gives the slot: 9537 with a base of 9535 is slot 2. The old and new
    // positions are set after the add, so that the next Update sees the motion between them.
    const Collision2D::ObjectId id = layer.AddObject(body.Release(), from);
    body->SetOldPosition(from);
    body->SetPosition(to);
    return static_cast<int32_t>(id & 0xFFFF) - Collision2D::kDynamicObjectBase;
}

// Copies the partner slots in stored order, since the tests compare order as well as content.
std::vector<int32_t> Candidates(const DynamicObject& object) {
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < object.GetCandidates().GetCount(); ++i)
        slots.push_back(object.GetCandidates()[i]);
    return slots;
}

// Returns a raw pointer that the tests do not delete once a layer has accepted it. If the layer
// refuses the circle, the caller still has to free it.
StaticCollisionCircle* NewCircle(Math::Point2D centre, float radius) {
    auto* circle = new StaticCollisionCircle();
    circle->SetCircle(Math::Circle2D(centre, radius));
    return circle;
}

TEST(LayerPairs, TwoMoversSharingFourCellsAreTestedOnceByTheLowerSlot) {
    auto a = LayerBox();
    auto b = LayerBox();
    CollisionLayer layer;
    ASSERT_EQ(Place(layer, *a, {95, 95}, {100, 100}), 1);
    ASSERT_EQ(Place(layer, *b, {105, 105}, {100, 100}), 2);
    layer.Update(0.02f);
    // At (100, 100) each box spans 80 to 120 on both axes, and both bodies move. Slot 1 holds the
    // pair once, however many cells list the two, and slot 2 holds nothing. Both still get one
    // hit, because the single test reports to both sides.
    EXPECT_EQ(Candidates(**a), (std::vector<int32_t>{2}));
    EXPECT_TRUE(Candidates(**b).empty());
    EXPECT_EQ(a->Results().rectangleHits.GetCurrentNumber(), 1);
    EXPECT_EQ(b->Results().rectangleHits.GetCurrentNumber(), 1);
}

TEST(LayerPairs, TheHolderFollowsMotionThenIdleTesting) {
    struct Case {
        const char* name;
        bool lowerMoves;
        bool upperMoves;
        bool lowerIdle;
        bool upperIdle;
        int holder;  // 0 none, 1 the lower slot, 2 the upper
    };
    // The rows follow the order of choice: a moving lower slot holds the pair, then a moving upper
    // slot, then a still lower slot that tests on idle, then such an upper slot. If none applies,
    // the pair is not tested at all.
    const Case cases[] = {
        {"both move", true, true, false, false, 1},
        {"only the upper slot moves", false, true, false, false, 2},
        {"still, the upper tests on idle", false, false, false, true, 2},
        {"still, both test on idle", false, false, true, true, 1},
        {"still, neither tests on idle", false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        auto lower = LayerBox();
        auto upper = LayerBox();
        CollisionLayer layer;
        (*lower)->SetUpdateOnIdle(c.lowerIdle);
        (*upper)->SetUpdateOnIdle(c.upperIdle);
        // The boxes overlap in every case, spanning about 130 to 170 and 140 to 180 in x, so only
        // motion and the idle flags decide the outcome.
        Place(layer, *lower, {150, 150}, c.lowerMoves ? Math::Point2D(152, 150) : Math::Point2D(150, 150));
        Place(layer, *upper, {160, 150}, c.upperMoves ? Math::Point2D(158, 150) : Math::Point2D(160, 150));
        layer.Update(0.02f);
        EXPECT_EQ(Candidates(**lower), c.holder == 1 ? std::vector<int32_t>{2} : std::vector<int32_t>{}) << c.name;
        EXPECT_EQ(Candidates(**upper), c.holder == 2 ? std::vector<int32_t>{1} : std::vector<int32_t>{}) << c.name;
        // The lower body must report hits whenever there is a holder, even when the upper slot is
        // the one that ran the test.
        EXPECT_EQ((*lower)->GetCollisionResults()->HasHits(), c.holder != 0) << c.name;
    }
}

TEST(LayerPairs, AMoverWithAHigherSlotHoldsThePairWithAStillOne) {
    std::vector<std::unique_ptr<Mover>> bodies;
    CollisionLayer layer;
    // Entry 1 is only a starting place for slot 2, which is moved to (300, 200) below. Its old
    // position is set to the same point, so it counts as still. The other three stand far from the
    // meeting point.
    const Math::Point2D far[] = {{550, 50}, {0, 0}, {550, 350}, {50, 350}};
    for (int i = 0; i < 4; ++i) {
        bodies.push_back(LayerBox());
        Place(layer, *bodies.back(), far[i], far[i]);
    }
    // Slot 2 stands where slot 5 arrives.
    (*bodies[1])->SetPosition({300, 200});
    (*bodies[1])->SetOldPosition({300, 200});
    bodies.push_back(LayerBox());
    // The sweep from 340 to 320 covers x from 300 to 360 and so overlaps slot 2, which spans 280
    // to 320. Slot 5 moves and slot 2 does not, so the higher slot holds the pair.
    ASSERT_EQ(Place(layer, *bodies.back(), {340, 200}, {320, 200}), 5);
    layer.Update(0.02f);
    EXPECT_EQ(Candidates(**bodies[4]), (std::vector<int32_t>{2}));
    EXPECT_TRUE(Candidates(**bodies[1]).empty());
}

// The lower slot refuses group 3, which the upper one belongs to, while the upper slot's own table
// still accepts group 0. The positions are those of the first pair test, which does give hits, so
// the lack of hits here comes from the lower slot's table.
TEST(LayerPairs, OnlyTheLowerSlotsTableDecides) {
    auto a = LayerBox();
    auto b = LayerBox();
    (*a)->SetCanCollid(0, false);
    (*a)->SetCanCollid(3, false);
    (*b)->SetZCollision(3);
    CollisionLayer layer;
    Place(layer, *a, {95, 95}, {100, 100});
    Place(layer, *b, {105, 105}, {100, 100});
    layer.Update(0.02f);
    EXPECT_FALSE((*a)->GetCollisionResults()->HasHits());
    EXPECT_FALSE((*b)->GetCollisionResults()->HasHits());
}

// The partners each holder receives, walking the grid's cells as the layer
// describes its pairing: columns outer, rows inner, every pair of a cell's
// list in list order, each partner once.
std::vector<std::vector<int32_t>> CellWalkCandidates(const CollisionLayer& layer) {
    std::vector<std::vector<int32_t>> expected(static_cast<size_t>(layer.GetDynamicObjectsNumber()));
    const Collision2D::CollisionGrid& grid = layer.GetGrid();
    const auto add = [&expected](const DynamicObject& holder, int32_t partner) {
        std::vector<int32_t>& list = expected[static_cast<size_t>(holder.GetIndex())];
        // Two objects that share several cells come up once per cell. Only the first meeting is
        // kept, which also fixes the partner's place in the order.
        if (std::find(list.begin(), list.end(), partner) == list.end())
            list.push_back(partner);
    };
    for (int32_t column = 0; column < grid.GetColumns(); ++column) {
        for (int32_t row = 0; row < grid.GetRows(); ++row) {
            const Collision2D::GridIndexList& list = grid.GetCell(column, row)->dynamicObjects;
            for (int32_t l = 0; l < list.GetCount(); ++l) {
                const DynamicObject* a = layer.GetDynamicObject(list[l]);
                // Starting at l + 1 visits each pair of a cell once, with a as the earlier entry
                // of the list.
                for (int32_t m = l + 1; m < list.GetCount(); ++m) {
                    const DynamicObject* b = layer.GetDynamicObject(list[m]);
                    // Only the earlier entry's table is asked about the other's group; the reverse
                    // is not checked.
                    if (!a->GetCanCollid(b->GetZCollision()) ||
                        !Collision2D::RectanglesOverlap(a->GetSweptRectangle(), b->GetSweptRectangle()))
                        continue;
                    // The holder is chosen in a fixed order: a if it moved, else b if it moved,
                    // else a if it tests on idle, else b. A still pair without idle testing is
                    // dropped.
                    if (a->HasMoved())
                        add(*a, b->GetIndex());
                    else if (b->HasMoved())
                        add(*b, a->GetIndex());
                    else if (a->GetUpdateOnIdle())
                        add(*a, b->GetIndex());
                    else if (b->GetUpdateOnIdle())
                        add(*b, a->GetIndex());
                }
            }
        }
    }
    return expected;
}

TEST(LayerPairs, EveryHolderGetsThePartnersOfTheCellWalkInItsOrder) {
    struct Scene {
        const char* name;
        int count;
        float field;  // square, from the grid's origin
        int32_t cell;
        float largest;  // half size of the biggest rectangles
        int oddEvery;   // every n-th body inverted, NaN or far outside; 0 none
    };
    const Scene scenes[] = {
        {"crowded small movers", 600, 400, 64, 4, 0},
        {"sparse mixed sizes", 150, 1000, 100, 120, 0},
        {"odd rectangles among movers", 300, 300, 50, 10, 7},
        {"movers beyond the grid", 200, 500, 100, 30, 3},
    };
    for (const Scene& scene : scenes) {
        // Seeding with the body count gives each scene the same generator sequence on every run,
        // so a failing slot can be found again.
        std::mt19937 random(static_cast<uint32_t>(scene.count));
        const auto uniform = [&random](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        std::vector<std::unique_ptr<Mover>> bodies;
        CollisionLayer layer;
        // The extra cell covers the remainder of the division: 400 / 64 gives 6, and 7 cells of 64
        // reach 448, beyond the field of 400.
        const int32_t cells = static_cast<int32_t>(scene.field) / scene.cell + 1;
        layer.SetGrid({-20, -20}, static_cast<int32_t>(scene.field), static_cast<int32_t>(scene.field), cells, cells,
                      scene.cell);
        for (int i = 0; i < scene.count; ++i) {
            // With oddEvery 7, bodies 0, 7 and 14 get kinds 1, 2 and 3, and body 21 starts again
            // at 1. The first condition also keeps a value of 0 from reaching the remainder
            // operator.
            const int odd = scene.oddEvery && i % scene.oddEvery == 0 ? (i / scene.oddEvery) % 3 + 1 : 0;
            // Every tenth body may reach the largest half size and the others about an eighth of
            // it: with 120 the limits are 120 and 16. That mixes bodies that span many cells with
            // small ones.
            const float w = uniform(0.5f, i % 10 == 0 ? scene.largest : scene.largest / 8 + 1);
            const float h = uniform(0.5f, i % 10 == 0 ? scene.largest : scene.largest / 8 + 1);
            // odd 1: an inverted rectangle.
            bodies.push_back(std::make_unique<Mover>(
                CollisionTest::BodyShapes{odd == 1 ? QwRect(-h, w, -w, h) : QwRect(h, -w, w, -h)}));
            Mover& body = *bodies.back();
            body->SetZCollision(static_cast<uint8_t>(random() % 3));
            for (int z = 0; z < 3; ++z)
                body->SetCanCollid(z, random() % 4 != 0);
            body->SetUpdateOnIdle(random() % 3 == 0);
            const Math::Point2D from{uniform(-20, scene.field), uniform(-20, scene.field)};
            const bool still = random() % 4 == 0;
            Math::Point2D to = still ? from : Math::Point2D{from.x + uniform(-12, 12), from.y + uniform(-12, 12)};
            if (odd == 2)
                to.x = std::numeric_limits<float>::quiet_NaN();
            // Throws the target far from the field, mostly below it: in a field of 500, (250, 100)
            // becomes (0, -300).
            if (odd == 3)
                to = {to.x * 4 - 2 * scene.field, -to.y * 3};
            Place(layer, body, from, to);
            if (random() % 5 == 0)
                body->SetOrientation(uniform(0, 90));
        }
        layer.Update(0.02f);
        const std::vector<std::vector<int32_t>> expected = CellWalkCandidates(layer);
        size_t pairs = 0;
        for (const auto& body : bodies) {
            // Compares whole vectors, so a right set of partners in the wrong order fails too.
            EXPECT_EQ(Candidates(**body), expected[static_cast<size_t>((*body)->GetIndex())])
                << scene.name << ", slot " << (*body)->GetIndex();
            pairs += expected[static_cast<size_t>((*body)->GetIndex())].size();
        }
        // Guards against an empty comparison: if a scene yielded hardly any pairs, the lists could
        // agree and prove nothing. The 600 body scene must yield more than 60.
        EXPECT_GT(pairs, static_cast<size_t>(scene.count) / 10) << scene.name;
    }
}

TEST(LayerSlots, DynamicSlotsAreReusedOldestFirstStaticSlotsNever) {
    std::vector<std::unique_ptr<Mover>> bodies;
    CollisionLayer layer;
    for (int i = 0; i < 8; ++i) {
        bodies.push_back(LayerBox());
        layer.AddObject(bodies.back()->Release(), {0, 0});
    }
    layer.RemoveDynamicObject(3);
    layer.RemoveDynamicObject(7);
    // The second removal of slot 7 must not queue it again. The adds below therefore get 3, then
    // 7, then the new slot 9 instead of 7 once more.
    layer.RemoveDynamicObject(7);
    bodies.push_back(LayerBox());
    EXPECT_EQ(layer.AddObject(bodies.back()->Release(), {0, 0}) & 0xFFFF, 9535u + 3);
    bodies.push_back(LayerBox());
    EXPECT_EQ(layer.AddObject(bodies.back()->Release(), {0, 0}) & 0xFFFF, 9535u + 7);
    bodies.push_back(LayerBox());
    EXPECT_EQ(layer.AddObject(bodies.back()->Release(), {0, 0}) & 0xFFFF, 9535u + 9);

    layer.AddObject(NewCircle({10, 10}, 5), {});
    layer.AddObject(NewCircle({20, 10}, 5), {});
    layer.RemoveStaticCircle(1);
    // Slot 1 was freed, yet the new circle gets slot 3. The table's count of 4 covers slots 0 to
    // 3, including the unused slot 0 and the removed one.
    EXPECT_EQ(layer.AddObject(NewCircle({30, 10}, 5), {}) & 0xFFFF, 535u + 3);
    EXPECT_EQ(layer.GetCirclesNumber(), 4);
}

TEST(LayerSlots, AKindsTableRefusesObjectsPastItsRange) {
    CollisionLayer layer;
    layer.SetGrid({0, 0}, 100, 100, 1, 1, 100);
    for (int i = 1; i <= CollisionLayer::kMaxStaticCircles; ++i)
        ASSERT_EQ(layer.AddObject(NewCircle({50, 50}, 1), {}) & 0xFFFF, 535u + i);
    // An id of 0 means the layer did not take the object, so the unique_ptr keeps it and frees it.
    // It is passed with get() and not release() for that reason.
    std::unique_ptr<StaticCollisionCircle> refused(NewCircle({50, 50}, 1));
    EXPECT_EQ(layer.AddObject(refused.get(), {}), 0u);
    // A clone past the range is refused as well.
    EXPECT_EQ(layer.CloneObject(535 + 1, {}, nullptr), 0u);
    // One more than the limit, because slot 0 is counted but never given to a circle.
    EXPECT_EQ(layer.GetCirclesNumber(), CollisionLayer::kMaxStaticCircles + 1);
}

TEST(LayerGrid, StaticsEnterTheCellsTheirOutlinesCross) {
    CollisionLayer layer;
    layer.SetGrid({0, 0}, 1000, 1000, 10, 10, 100);
    layer.AddObject(NewCircle({550, 550}, 250), {});
    const Collision2D::CollisionGrid& grid = layer.GetGrid();
    // Cell (5, 5) lies wholly inside the circle, its corners about 71 units from the centre
    // against a radius of 250, so no outline passes through it and the circle is not listed.
    EXPECT_EQ(grid.GetCell(5, 5)->staticCircles.GetCount(), 0);
    EXPECT_EQ(grid.GetCell(8, 5)->staticCircles.GetCount(), 1);
    EXPECT_EQ(grid.GetCell(5, 3)->staticCircles.GetCount(), 1);
    // The corners of this cell lie between about 212 and 354 units from the centre, on both sides
    // of the radius of 250, so the outline crosses it.
    EXPECT_EQ(grid.GetCell(3, 3)->staticCircles.GetCount(), 1);

    auto* segment = new StaticCollisionLineSegment();
    // Half of this segment lies left of the grid. The part outside clamps to column 0, where the
    // rest lies too, and the cell must still list the segment once.
    segment->SetLineSegment(Math::LineSegment2D({-50, 20}, {30, 20}));
    layer.AddObject(segment, {});
    int cellsWithSegment = 0;
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r)
            cellsWithSegment += grid.GetCell(c, r)->staticLineSegments.GetCount();
    EXPECT_EQ(cellsWithSegment, 1);
    EXPECT_EQ(grid.GetCell(0, 0)->staticLineSegments.GetCount(), 1);
}

// The body's box overlaps both the circle and the used tile, so only its lack of motion explains
// why the circle is neither hit nor marked as visited.
TEST(LayerPass, AStillObjectMeetsTileMapsButNoStatics) {
    auto body = LayerBox();
    (*body)->SetCollisionType(true);
    CollisionLayer layer;
    layer.AddObject(NewCircle({100, 100}, 30), {});
    auto* map = new Collision2D::TileMap();
    map->Resize(4, 4, 50, 1);
    const int32_t image = 0;
    const float time = 1;
    const uint8_t id = 6;
    map->GetTile(0)->SetFrames(1, &image, &time, &id);
    // With tiles of 50 units, column 2 spans 100 to 150 in x, which takes in the body's 105 to
    // 145. No other cell of the map is put to use.
    map->UseCell(2, 2, 0);
    map->SetBoundingRectangle(QwRect(200, 0, 200, 0));
    layer.AddObject(map, {0, 0});
    Place(layer, *body, {125, 125}, {125, 125});
    layer.Update(0.02f);
    EXPECT_EQ(body->Results().tileMapHits.GetCurrentNumber(), 1);
    EXPECT_EQ(body->Results().circleHits.GetCurrentNumber(), 0);
    EXPECT_FALSE(layer.GetStaticCircle(1)->IsVisited());
}

TEST(LayerPass, MoversSweepStaticsFoundThroughTheGrid) {
    struct Case {
        const char* name;
        bool geometry;
        bool gridSetAfterCircle;
        int circleHits;
    };
    // Statics enter the grid when they are added, and setting the grid later does not enter them
    // again. A layer's grid must therefore be set before its statics are added, or movers pass
    // them by as in the last case.
    const Case cases[] = {
        {"a geometry mover meets the circle", true, false, 1},
        {"a rectangle-only mover marks it without a test", false, false, 0},
        {"a circle added before the grid was set is not found", true, true, 0},
    };
    for (const Case& c : cases) {
        auto body = std::make_unique<Mover>(
            CollisionTest::BodyShapes{QwRect(5, -5, 5, -5), {}, {CollisionTest::CircleShape{{0, 0}, 5}}});
        (*body)->SetCanCollid(0, true);
        (*body)->SetCollisionType(c.geometry);
        CollisionLayer layer;
        if (c.gridSetAfterCircle)
            layer.AddObject(NewCircle({150, 50}, 10), {});
        layer.SetGrid({0, 0}, 400, 200, 2, 4, 100);
        if (!c.gridSetAfterCircle)
            layer.AddObject(NewCircle({150, 50}, 10), {});
        Place(layer, *body, {100, 50}, {150, 50});
        layer.Update(0.02f);
        EXPECT_EQ(body->Results().circleHits.GetCurrentNumber(), c.circleHits) << c.name;
        // Visited means that the sweep found the circle through the grid, whether or not geometry
        // was tested. The rectangle-only mover therefore marks it with no hit recorded.
        EXPECT_EQ(layer.GetStaticCircle(1)->IsVisited(), !c.gridSetAfterCircle) << c.name;
    }
}

TEST(LayerStream, SaveAndLoadKeepSlotsCountersAndRemovals) {
    std::vector<std::unique_ptr<Mover>> bodies;
    CollisionLayer::ResetLayerCounter();
    // Takes layer index 0, so the layer under test gets 1 and the load has an index to restore
    // that differs from a fresh layer's.
    CollisionLayer unused;
    CollisionLayer layer;
    ASSERT_EQ(layer.GetLayerIndex(), 1);
    for (int i = 0; i < 5; ++i) {
        bodies.push_back(LayerBox());
        layer.AddObject(bodies.back()->Release(), {10.0f * i, 0});
    }
    for (int i = 0; i < 3; ++i) {
        layer.AddObject(NewCircle({100, 100.0f + i}, 5), {});
        auto* segment = new StaticCollisionLineSegment();
        segment->SetLineSegment(Math::LineSegment2D({0, 10.0f * i}, {100, 10.0f * i}));
        layer.AddObject(segment, {});
        auto* map = new Collision2D::TileMap();
        map->Resize(2, 2, 10, 1);
        layer.AddObject(map, {0, 0});
    }
    // Slot 4 goes before slot 2 so that the free list reads 4, 2. Since the oldest entry is reused
    // first, the loaded list must keep that order and not be sorted.
    layer.RemoveDynamicObject(4);
    layer.RemoveDynamicObject(2);
    layer.RemoveStaticCircle(2);
    layer.RemoveStaticLineSegment(1);
    layer.RemoveTileMap(3);
    Core::MemoryFile stream;
    layer.Save(stream);
    const std::vector<uint8_t> bytes = CollisionTest::Bytes(stream);

    CollisionLayer::ResetLayerCounter();
    Core::MemoryFile reader = CollisionTest::Reader(bytes);
    // Loading takes two steps on one reader: the constructor starts on the stream and Load
    // continues from where it stopped. Load must also bring back index 1 and a layer counter of 2,
    // although the counter was reset just before.
    CollisionLayer loaded(reader);
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(reader.GetBytesLeft(), 0u);
    EXPECT_EQ(loaded.GetLayerIndex(), 1);
    EXPECT_EQ(CollisionLayer::GetLayerCounter(), 2);
    EXPECT_EQ(loaded.GetDynamicObject(2), nullptr);
    EXPECT_EQ(loaded.GetDynamicObject(4), nullptr);
    ASSERT_NE(loaded.GetDynamicObject(3), nullptr);
    EXPECT_EQ(loaded.GetDynamicObject(3)->GetPosition().x, 20.0f);
    EXPECT_EQ(loaded.GetDynamicFreeSlots(), (Collision2D::PoolVector<int32_t>{4, 2}));
    EXPECT_EQ(loaded.GetStaticCircle(2), nullptr);
    EXPECT_NE(loaded.GetStaticCircle(3), nullptr);
    EXPECT_EQ(loaded.GetStaticLineSegment(1), nullptr);
    EXPECT_EQ(loaded.GetTileMap(3), nullptr);
    EXPECT_EQ(loaded.GetTileMap(2)->GetColumnCount(), 2);

    Core::MemoryFile again;
    loaded.Save(again);
    // Saving the loaded layer must give the same bytes, which covers the fields that have no check
    // of their own above.
    EXPECT_EQ(CollisionTest::Bytes(again), bytes);

    // Every cut of the record fails cleanly.
    for (size_t length = 0; length < bytes.size(); length += 13) {
        Core::MemoryFile cut(bytes.data(), length);
        CollisionLayer damaged(cut);
        EXPECT_FALSE(damaged.Load(cut)) << length;
    }
}

// The id counters count constructions: within one level they pass a layer's
// slot range, and a save taken then must restore them as they stood.
TEST(LayerStream, CountersPastTheSlotRangeComeBackOnLoad) {
    StaticCollisionCircle::ResetIdCounter();
    // Each round creates and at once destroys a circle. Destruction does not lower the counter, so
    // it ends above the slot range while the layer itself holds one circle.
    for (int i = 0; i < CollisionLayer::kMaxStaticCircles + 10; ++i)
        StaticCollisionCircle();
    CollisionLayer layer;
    layer.AddObject(NewCircle({100, 100}, 5), {});
    const int32_t counter = StaticCollisionCircle::GetIdCounter();
    ASSERT_GT(counter, CollisionLayer::kMaxStaticCircles + 1);
    Core::MemoryFile stream;
    layer.Save(stream);
    const std::vector<uint8_t> bytes = CollisionTest::Bytes(stream);

    StaticCollisionCircle::ResetIdCounter();
    Core::MemoryFile reader = CollisionTest::Reader(bytes);
    CollisionLayer loaded(reader);
    ASSERT_TRUE(loaded.Load(reader));
    // The load builds a circle of its own, yet the counter must end at the saved value, not at a
    // count started from the reset. The circle keeps its old id, one below the counter, while its
    // slot is 1.
    EXPECT_EQ(StaticCollisionCircle::GetIdCounter(), counter);
    EXPECT_EQ(loaded.GetStaticCircle(1)->GetId(), counter - 1);
    Core::MemoryFile again;
    loaded.Save(again);
    EXPECT_EQ(CollisionTest::Bytes(again), bytes);
}

TEST(LayerStream, FreeSlotListsMustNameDistinctSlotsOfTheTable) {
    CollisionLayer layer;
    Core::MemoryFile stream;
    layer.Save(stream);
    std::vector<uint8_t> bytes = CollisionTest::Bytes(stream);
    // A dynamic free list naming slot 1 of a table of count 1.
    std::vector<uint8_t> forged = {1, 0, 0, 0, 1, 0, 0, 0};
    // Replaces the first four bytes, the empty free list's count, with a count of 1 and the slot
    // number 1. The rest is unchanged, so only that entry is wrong: a table of count 1 has just
    // slot 0.
    forged.insert(forged.end(), bytes.begin() + 4, bytes.end());
    Core::MemoryFile reader = CollisionTest::Reader(forged);
    CollisionLayer loaded(reader);
    EXPECT_FALSE(loaded.Load(reader));
}

}  // namespace
