#include "Collision_Layer.h"

#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"
#include "Collision_ScriptSupport.h"
#include "Collision_TileMap.h"
#include "Core_File.h"

namespace Collision2D {

namespace {

uint8_t layerCounter = 0;

constexpr int32_t kDynamicGrowth = 25;
constexpr int32_t kStaticGrowth = 10;

}  // namespace

uint8_t CollisionLayer::GetLayerCounter() { return layerCounter; }

void CollisionLayer::ResetLayerCounter() { layerCounter = 0; }

CollisionLayer::CollisionLayer() : layerIndex(layerCounter++) {
    dynamics.capacity = kDynamicGrowth;
    dynamics.slots.assign(kDynamicGrowth, nullptr);
    circles.capacity = kStaticGrowth;
    circles.slots.assign(kStaticGrowth, nullptr);
    lineSegments.capacity = kStaticGrowth;
    lineSegments.slots.assign(kStaticGrowth, nullptr);
    tileMaps.capacity = kStaticGrowth;
    tileMaps.slots.assign(kStaticGrowth, nullptr);
    grid.Build(Math::Point2D(0.0f, 0.0f), 640, 480, 4, 6, 100);
}

CollisionLayer::CollisionLayer(Core::File&) {}

CollisionLayer::~CollisionLayer() {
    for (DynamicObject* object : dynamics.slots)
        delete object;
    for (StaticCollisionCircle* circle : circles.slots)
        delete circle;
    for (StaticCollisionLineSegment* segment : lineSegments.slots)
        delete segment;
    for (TileMap* map : tileMaps.slots)
        delete map;
}

void CollisionLayer::PushToScript(lua_State* state) { PushScriptObject(state, this); }

void CollisionLayer::SetGrid(const Math::Point2D& origin, int32_t width, int32_t height, int32_t rows,
                             int32_t columns, int32_t cellSize) {
    grid.Build(origin, width, height, rows, columns, cellSize);
}

DynamicObject* CollisionLayer::GetDynamicObject(int32_t slot) const { return dynamics.Get(slot); }

StaticCollisionCircle* CollisionLayer::GetStaticCircle(int32_t slot) const { return circles.Get(slot); }

StaticCollisionLineSegment* CollisionLayer::GetStaticLineSegment(int32_t slot) const {
    return lineSegments.Get(slot);
}

TileMap* CollisionLayer::GetTileMap(int32_t slot) const { return tileMaps.Get(slot); }

ObjectId CollisionLayer::AddObject(MainCollisionObject*, const Math::Point2D&) { return 0; }

ObjectId CollisionLayer::CloneObject(uint32_t, const Math::Point2D&, Quarrow::GameObject*) { return 0; }

void CollisionLayer::RemoveDynamicObject(int32_t) {}

void CollisionLayer::RemoveStaticCircle(int32_t) {}

void CollisionLayer::RemoveStaticLineSegment(int32_t) {}

void CollisionLayer::RemoveTileMap(int32_t) {}

void CollisionLayer::RemoveAllStaticCircles() {}

void CollisionLayer::RemoveAllStaticLineSegments() {}

void CollisionLayer::Update(float) {}

void CollisionLayer::EnterStaticCircle(int32_t) {}

void CollisionLayer::EnterStaticLineSegment(int32_t) {}

void CollisionLayer::Save(Core::File&) const {}

bool CollisionLayer::Load(Core::File&) { return false; }

}  // namespace Collision2D
