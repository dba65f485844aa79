#pragma once
// The single entry point of the collision subsystem: it owns one collision
// layer per framework layer, runs every layer's pass once per frame, and
// reaches every collision object through its ObjectId (Collision_ObjectId.h).
//
// A game has one engine, but a program may make more beside it, for example
// to read a saved game while the game runs. Layer indices and the static and
// tile-map ids come from process-wide counters, which the stream form
// carries. The first engine made while no other holds those counters uses
// them in place; any other engine keeps a set of its own and puts it in their
// place only for its own calls that number or renumber (adding layers,
// removing them all, saving, loading, cloning). So every engine numbers its
// layers from 0, its identifiers name its own layers, and no engine's load or
// reset moves another's counters. Static elements and tile maps take their
// ids when made, from the counters in place; those given to an engine that
// keeps its own counters are renumbered from them as they enter.
//
// Stream form (little-endian): int32 number of layers, then each layer's
// stream form in index order (Collision_Layer.h).

#include <cstdint>

#include <lua5.1/lua.hpp>

#include "Collision_Containers.h"
#include "Collision_ObjectId.h"
#include "Collision_QwRect.h"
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

class CollisionLayer;
class CollisionResults;
class DynamicObject;
class TileMap;

class CollisionEngine {
public:
    static constexpr const char* kScriptName = "CollisionEngine";
    static const ScriptMethodEntry scriptMethods[];

    CollisionEngine();
    CollisionEngine(const CollisionEngine&) = delete;
    CollisionEngine& operator=(const CollisionEngine&) = delete;
    virtual ~CollisionEngine();

    virtual Quarrow::ScriptObject* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);

    // ---- Layers -------------------------------------------------------------------
    // Appends a new layer and returns its index.
    int32_t AddLayer();
    // Deletes every layer with its objects and restarts the layer counter and
    // the static and tile-map id counters.
    void RemoveAllLayers();
    int32_t GetLayerCount() const { return static_cast<int32_t>(layers.size()); }
    // Null for an index that names no layer.
    CollisionLayer* GetLayer(uint32_t layerIndex) const;
    // A square grid over the area: the cell is at least 50; rows and columns
    // take one more than fit. The cells start empty, so static geometry is
    // added after the grid is set.
    void SetLayerGrid(uint32_t layerIndex, const Math::Point2D& corner, int32_t width, int32_t height,
                      int32_t cellSize);

    // The collision pass of every layer, in index order.
    void Update(float dt);

    void Save(Core::File& file) const;
    // Appends the stored layers behind those present. False, appending
    // nothing, when the stream is damaged.
    bool Load(Core::File& file);

    // ---- Objects --------------------------------------------------------------------
    // The layer takes the object and owns it; 0 (the object stays the
    // caller's) for a layer index that names no layer or an object the layer
    // refuses.
    ObjectId AddObject(MainCollisionObject* object, uint8_t layerIndex, const Math::Point2D& position);
    // Dynamic objects and tile maps are placed at the position and given the
    // game object; static copies keep the source's.
    ObjectId CloneObject(ObjectId id, const Math::Point2D& position, Quarrow::GameObject* gameObject);
    void RemoveObject(ObjectId id);
    // Deletes every static circle and static line segment of the layer.
    void RemoveStaticGeometry(uint32_t layerIndex);

    // Identifiers naming no object give null, false or an empty rectangle,
    // and setters do nothing.
    MainCollisionObject* GetObject(ObjectId id) const;
    DynamicObject* GetDynamicObject(ObjectId id) const;
    TileMap* GetTileMap(ObjectId id) const;
    CollisionResults* GetObjectCollisionResults(ObjectId id) const;
    // True when the dynamic object has any hit of the last pass.
    bool ObjectInCollision(ObjectId id) const;

    void SetObjectPosition(ObjectId id, const Math::Point2D& point);
    void SetObjectOffset(ObjectId id, const Math::Point2D& point);
    void SetObjectOldPosition(ObjectId id, const Math::Point2D& point);
    void SetObjectOrientation(ObjectId id, float angle);
    void SetObjectOldOrientation(ObjectId id, float angle);
    // Changes the object's group; the identifier keeps the old one.
    void SetObjectZCollision(ObjectId id, uint8_t z);
    void SetObjectBoundingRectangle(ObjectId id, const QwRect& rectangle);
    // Dynamic object: its local rectangle; tile map: its bounds rectangle.
    QwRect GetObjectBoundingRectangle(ObjectId id) const;
    // Dynamic object: its rectangle at the current pose; tile map: the
    // rectangle the pass tests.
    QwRect GetCurrentObjectBoundingRectangle(ObjectId id) const;

private:
    // The counters that number layers and static and tile-map objects.
    struct Counters {
        uint8_t layer = 0;
        int32_t circle = 1;
        int32_t lineSegment = 1;
        int32_t tileMap = 1;

        static Counters InPlace();
        void PutInPlace() const;
    };
    // Puts an engine's own counters in place for one call when it does not
    // hold the process-wide ones, and puts those back after.
    class CounterScope;

    // A static element or tile map given to an engine that does not hold the
    // process-wide counters took its id from them when it was made: it gives
    // that id back when no later object took one, and takes the engine's own
    // next, as it would have from a sole engine's counters.
    void TakeOwnId(MainCollisionObject& object) const;

    PoolVector<CollisionLayer*> layers;
    // Used instead of the process-wide counters while another engine holds
    // them; brought up to date at the end of every call that uses them.
    mutable Counters ownCounters;
};

}  // namespace Collision2D
