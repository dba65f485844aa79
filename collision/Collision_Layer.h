#pragma once
// The collision objects of one framework layer and their collision pass.
// Four slot tables hold the dynamic objects, static circles, static line
// segments and tile maps; slot 0 of each is never used and an empty slot is
// null. A uniform grid serves as broad phase: statics enter it once when
// added, dynamic objects every pass by their swept rectangles.
//
// Stream form (little-endian):
//   four free-slot lists (dynamic, circle, segment, tile map), each int32 n
//     and n int32 slot numbers
//   int32 dynamic capacity, int32 dynamic count, then every dynamic object
//     held in slots 1 to count - 1, in slot order (Collision_DynamicObject.h)
//   int32 circle capacity, int32 circle count, then the circle of every slot
//     1 to count - 1 not named in the circle free-slot list
//     (Collision_GeometricCollision.h)
//   the same for line segments and for tile maps (Collision_TileMap.h)
//   uint8 the layer counter, uint8 layerIndex
//   reservedRectangle (top, left, right, bottom: float32), reservedPoint
//   (x, y: float32)
//   the grid (Collision_Grid.h)
// A slot emptied by a removal is named in its kind's free-slot list, so the
// stream needs no entry for it. Only dynamic slots are reused.

#include <cstdint>

#include <lua5.1/lua.hpp>

#include "Collision_Containers.h"
#include "Collision_Grid.h"
#include "Collision_ObjectId.h"
#include "Collision_QwRect.h"
#include "Collision_SweptPairs.h"
#include "Core_Script.h"
#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Quarrow {
class GameObject;
class ScriptObject;
}  // namespace Quarrow

namespace Collision2D {

class DynamicObject;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
class TileMap;

class CollisionLayer {
public:
    static constexpr const char* kScriptName = "CollisionLayer";
    // Methods "GetLineSegments", "GetCircles", "GetLineSegmentsNumber",
    // "GetCirclesNumber".
    static const ScriptMethodEntry scriptMethods[];

    // The most objects of each kind, so that a slot plus its kind's base
    // stays within the kind's identifier range.
    static constexpr int32_t kMaxStaticCircles = 2999;
    static constexpr int32_t kMaxStaticLineSegments = 2999;
    static constexpr int32_t kMaxTileMaps = 999;
    static constexpr int32_t kMaxDynamicObjects = 56000;

    // Takes its index from the layer counter; the default grid covers
    // 640 x 480 from (0, 0) with 6 columns and 4 rows of 100.
    CollisionLayer();
    // An empty layer for Load to fill: no tables, no index of its own.
    explicit CollisionLayer(Core::File& stream);
    CollisionLayer(const CollisionLayer&) = delete;
    CollisionLayer& operator=(const CollisionLayer&) = delete;
    virtual ~CollisionLayer();

    virtual Quarrow::ScriptObject* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);

    // Rebuilds the grid with empty cells: statics added before are no longer
    // found through it.
    void SetGrid(const Math::Point2D& origin, int32_t width, int32_t height, int32_t rows, int32_t columns,
                 int32_t cellSize);
    const CollisionGrid& GetGrid() const { return grid; }

    // Stores the object by its kind and returns its identifier. The layer
    // owns what it stores; 0 means the object was refused (a kind without a
    // class, or the kind's table is full) and stays the caller's.
    ObjectId AddObject(MainCollisionObject* object, const Math::Point2D& position);
    // Copies the object named by an identifier's low 16 bits.
    ObjectId CloneObject(uint32_t index, const Math::Point2D& position, Quarrow::GameObject* gameObject);

    void RemoveDynamicObject(int32_t slot);
    void RemoveStaticCircle(int32_t slot);
    void RemoveStaticLineSegment(int32_t slot);
    void RemoveTileMap(int32_t slot);
    void RemoveAllStaticCircles();
    void RemoveAllStaticLineSegments();

    // The collision pass of one frame.
    void Update(float dt);

    // Slot counts: one more than the slots ever appended.
    int32_t GetDynamicObjectsNumber() const { return dynamics.count; }
    int32_t GetCirclesNumber() const { return circles.count; }
    int32_t GetLineSegmentsNumber() const { return lineSegments.count; }
    int32_t GetTileMapsNumber() const { return tileMaps.count; }

    // The object in a slot; null for an empty slot or one out of range.
    DynamicObject* GetDynamicObject(int32_t slot) const;
    StaticCollisionCircle* GetStaticCircle(int32_t slot) const;
    StaticCollisionLineSegment* GetStaticLineSegment(int32_t slot) const;
    TileMap* GetTileMap(int32_t slot) const;

    uint8_t GetLayerIndex() const { return layerIndex; }
    const PoolVector<int32_t>& GetDynamicFreeSlots() const { return dynamics.freeSlots; }

    void Save(Core::File& file) const;
    // Fills a layer made by the stream constructor. False when the stream
    // ran out or holds a table it cannot carry; the layer is then to be
    // deleted.
    bool Load(Core::File& file);

    // The process-wide counter that numbers new layers.
    static uint8_t GetLayerCounter();
    static void ResetLayerCounter();
    static void SetLayerCounter(uint8_t value);

private:
    void EnterStaticCircle(int32_t slot);
    void EnterStaticLineSegment(int32_t slot);
    // The pass, step by step.
    void FillGrid();
    void FindPairs();
    void TestPairs();
    void TestStaticsAndTileMaps(DynamicObject& object);
    // Clears the marks of the statics the previous object met (all of them
    // the first time in a pass).
    void ClearVisitedMarks();

    // Slot 0 is never used; an empty slot is null. The capacity is a number
    // kept for the stream; the slots vector always holds that many entries.
    template <class T>
    struct SlotTable {
        PoolVector<T*> slots;
        int32_t count = 1;
        int32_t capacity = 0;
        // Slots emptied by removals, oldest first.
        PoolVector<int32_t> freeSlots;

        T* Get(int32_t slot) const {
            return slot >= 1 && slot < count ? slots[static_cast<size_t>(slot)] : nullptr;
        }
    };

    SlotTable<DynamicObject> dynamics;
    SlotTable<StaticCollisionCircle> circles;
    SlotTable<StaticCollisionLineSegment> lineSegments;
    SlotTable<TileMap> tileMaps;
    uint8_t layerIndex = 0;
    QwRect reservedRectangle;
    Math::Point2D reservedPoint;
    CollisionGrid grid;

    // Work lists of the pass, kept so that a steady scene allocates nothing.
    PoolVector<DynamicObject*> activeObjects;
    SweptPairFinder pairFinder;
    PoolVector<int32_t> visitedCircles;
    PoolVector<int32_t> visitedLineSegments;
    bool visitedMarksCleared = false;
};

}  // namespace Collision2D
