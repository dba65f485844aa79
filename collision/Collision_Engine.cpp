/*
 * Owns the collision layers and routes calls that carry an object identifier to the layer, kind
 * and slot it names. SplitObjectId yields the layer and index, SplitIndex turns the index into
 * kind and slot, and Locate joins both for lookups and removal. An identifier that names nothing
 * gives null, false, a default rectangle or no effect. The counters for layers, circles, line
 * segments and tile maps are process-wide: one engine at a time uses them in place, and others
 * swap in their own through a CounterScope.
 */
#include "Collision_Engine.h"

#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"
#include "Collision_Layer.h"
#include "Collision_Results.h"
#include "Collision_ScriptSupport.h"
#include "Collision_TileMap.h"
#include "Core_File.h"

namespace Collision2D {

namespace {

// The object an identifier names: its layer, kind and slot within the kind.
struct ObjectLocation {
    // Null means the identifier names nothing. Test this first: kind and slot may already be
    // filled in when the index sits on a base.
    CollisionLayer* layer = nullptr;
    int32_t kind = kUnsetKind;
    int32_t slot = 0;
};

// Kind and slot from bits 0-15; false below the first base, on a base
// itself and in the reserved range.
bool SplitIndex(uint32_t index, int32_t& kind, int32_t& slot) {
    // The tests run from the highest base down, so the first match is the right range. An index 3
    // above kDynamicObjectBase is dynamic slot 3.
    if (index >= kDynamicObjectBase) {
        kind = kDynamicObjectKind;
        slot = static_cast<int32_t>(index - kDynamicObjectBase);
    } else if (index >= kTileMapBase) {
        kind = kTileMapKind;
        slot = static_cast<int32_t>(index - kTileMapBase);
    } else if (index >= 6535) {
        // Without this branch the indices from here up to the tile map base would pass as line
        // segment slots.
        return false;
    } else if (index >= kStaticLineSegmentBase) {
        kind = kStaticLineSegmentKind;
        slot = static_cast<int32_t>(index - kStaticLineSegmentBase);
    } else if (index >= kStaticCircleBase) {
        kind = kStaticCircleKind;
        slot = static_cast<int32_t>(index - kStaticCircleBase);
    } else {
        return false;
    }
    return slot != 0;
}

// The engine that uses the process-wide counters in place; null while none
// does.
const CollisionEngine* counterHolder = nullptr;

}  // namespace

// Must cover the same counters as PutInPlace; a new one also needs its reset in RemoveAllLayers.
CollisionEngine::Counters CollisionEngine::Counters::InPlace() {
    Counters counters;
    counters.layer = CollisionLayer::GetLayerCounter();
    counters.circle = StaticCollisionCircle::GetIdCounter();
    counters.lineSegment = StaticCollisionLineSegment::GetIdCounter();
    counters.tileMap = TileMap::GetIdCounter();
    return counters;
}

void CollisionEngine::Counters::PutInPlace() const {
    CollisionLayer::SetLayerCounter(layer);
    StaticCollisionCircle::SetIdCounter(circle);
    StaticCollisionLineSegment::SetIdCounter(lineSegment);
    TileMap::SetIdCounter(tileMap);
}

// Puts the engine's own counters in place for the scope's lifetime and does nothing for the
// holder. If the circle counter in place is 40 and the engine's own is 3, the scope works from 3,
// keeps what it reaches and puts 40 back. Scopes of the same borrowing engine must not nest: the
// inner one would start from ownCounters, which the outer one updates only when it ends.
class CollisionEngine::CounterScope {
public:
    explicit CounterScope(const CollisionEngine& engine) : engine(engine), borrowing(counterHolder != &engine) {
        if (!borrowing)
            return;
        found = Counters::InPlace();
        engine.ownCounters.PutInPlace();
    }
    ~CounterScope() {
        if (!borrowing)
            return;
        // The engine's values must be saved before the found ones return, or it would keep the
        // other engine's numbers.
        engine.ownCounters = Counters::InPlace();
        found.PutInPlace();
    }
    CounterScope(const CounterScope&) = delete;
    CounterScope& operator=(const CounterScope&) = delete;

private:
    const CollisionEngine& engine;
    // Decided once, so the destructor undoes exactly what the constructor did even if the holder
    // changes in between.
    const bool borrowing;
    Counters found;
};

CollisionEngine::CollisionEngine() {
    // Later engines borrow. If the holder is destroyed first, they go on borrowing, and the next
    // engine constructed becomes the holder.
    if (!counterHolder)
        counterHolder = this;
}

CollisionEngine::~CollisionEngine() {
    // Has to run while this engine still holds the counters; after the release it would reset only
    // a borrowed set and leave the ones in place as they were.
    RemoveAllLayers();
    // The counters are back at their start for the next engine to hold.
    if (counterHolder == this)
        counterHolder = nullptr;
}

void CollisionEngine::PushToScript(lua_State* state) { PushScriptObject(state, this); }

int32_t CollisionEngine::AddLayer() {
    const CounterScope counters(*this);
    layers.push_back(new CollisionLayer());
    // The index stays valid until RemoveAllLayers, as layers are only appended and never removed
    // singly.
    return static_cast<int32_t>(layers.size()) - 1;
}

void CollisionEngine::RemoveAllLayers() {
    const CounterScope counters(*this);
    for (CollisionLayer* layer : layers)
        delete layer;
    layers.clear();
    // The resets follow the deletions, so they override whatever the layers' destructors did to
    // the counters.
    CollisionLayer::ResetLayerCounter();
    StaticCollisionCircle::ResetIdCounter();
    StaticCollisionLineSegment::ResetIdCounter();
    TileMap::ResetIdCounter();
}

CollisionLayer* CollisionEngine::GetLayer(uint32_t layerIndex) const {
    return layerIndex < layers.size() ? layers[layerIndex] : nullptr;
}

void CollisionEngine::SetLayerGrid(uint32_t layerIndex, const Math::Point2D& corner, int32_t width, int32_t height,
                                   int32_t cellSize) {
    CollisionLayer* layer = GetLayer(layerIndex);
    if (!layer)
        return;
    // The lower limit also keeps a zero or negative size out of the divisions below. A cell size
    // of 30 becomes 50, so a height of 620 gives 13 cells and a width of 1000 gives 21; the added
    // cell takes in the remainder.
    const int32_t cell = cellSize < 50 ? 50 : cellSize;
    layer->SetGrid(corner, width, height, height / cell + 1, width / cell + 1, cell);
}

void CollisionEngine::Update(float dt) {
    for (CollisionLayer* layer : layers)
        layer->Update(dt);
}

void CollisionEngine::Save(Core::File& file) const {
    const CounterScope counters(*this);
    // Load relies on this order: the count, then the layers by index.
    file << static_cast<int32_t>(layers.size());
    for (const CollisionLayer* layer : layers)
        layer->Save(file);
}

bool CollisionEngine::Load(Core::File& file) {
    const CounterScope counters(*this);
    int32_t count = 0;
    file >> count;
    // A layer's stream form takes well over 64 bytes (its four free-slot
    // lists and four table headers alone take 48, the grid more).
    if (file.HasFailed() || count < 0 || static_cast<uint64_t>(count) > file.GetBytesLeft() / 64) {
        file.SetFailed();
        return false;
    }
    // New layers wait here until all have loaded, so a failure leaves the engine's list unchanged.
    PoolVector<CollisionLayer*> loaded;
    for (int32_t i = 0; i < count; ++i) {
        CollisionLayer* layer = new CollisionLayer(file);
        // Added before it is loaded, so that a layer failing halfway is deleted with the others.
        loaded.push_back(layer);
        if (!layer->Load(file) || file.HasFailed()) {
            for (CollisionLayer* done : loaded)
                delete done;
            file.SetFailed();
            return false;
        }
    }
    // Loaded layers go behind those already present: with two in the list, saved layer 0 becomes
    // layer 2. They keep their saved indices only when the list was empty.
    layers.insert(layers.end(), loaded.begin(), loaded.end());
    return true;
}

ObjectId CollisionEngine::AddObject(MainCollisionObject* object, uint8_t layerIndex, const Math::Point2D& position) {
    CollisionLayer* layer = GetLayer(layerIndex);
    const ObjectId id = layer && object ? layer->AddObject(object, position) : 0;
    // An element made outside a CounterScope is numbered from the counters in place, which are not
    // this engine's. Only its own number is replaced; the identifier from the layer is returned
    // unchanged.
    if (id != 0 && counterHolder != this)
        TakeOwnId(*object);
    return id;
}

void CollisionEngine::TakeOwnId(MainCollisionObject& object) const {
    const auto renumber = [this](auto& element) {
        // The old number goes back before the scope opens, to the counters in place, and the new
        // one is taken inside it from this engine's own.
        element.ReturnId();
        const CounterScope counters(*this);
        element.TakeNewId();
    };
    switch (object.GetKind()) {
    case kStaticCircleKind:
        renumber(static_cast<StaticCollisionCircle&>(object));
        break;
    case kStaticLineSegmentKind:
        renumber(static_cast<StaticCollisionLineSegment&>(object));
        break;
    case kTileMapKind:
        renumber(static_cast<TileMap&>(object));
        break;
    default:
        break;
    }
}

ObjectId CollisionEngine::CloneObject(ObjectId id, const Math::Point2D& position, Quarrow::GameObject* gameObject) {
    uint32_t index = 0;
    uint8_t layerIndex = 0;
    uint8_t z = 0;
    SplitObjectId(id, index, layerIndex, z);
    CollisionLayer* layer = GetLayer(layerIndex);
    // Copies of static elements and tile maps take new ids.
    const CounterScope counters(*this);
    return layer ? layer->CloneObject(index, position, gameObject) : 0;
}

namespace {

ObjectLocation Locate(const CollisionEngine& engine, ObjectId id) {
    ObjectLocation location;
    uint32_t index = 0;
    uint8_t layerIndex = 0;
    uint8_t z = 0;
    SplitObjectId(id, index, layerIndex, z);
    CollisionLayer* layer = engine.GetLayer(layerIndex);
    // Says nothing about whether the slot is occupied; that is left to the layer's own methods.
    if (layer && SplitIndex(index, location.kind, location.slot))
        location.layer = layer;
    return location;
}

}  // namespace

void CollisionEngine::RemoveObject(ObjectId id) {
    const ObjectLocation where = Locate(*this, id);
    if (!where.layer)
        return;
    switch (where.kind) {
    case kDynamicObjectKind:
        where.layer->RemoveDynamicObject(where.slot);
        break;
    case kStaticCircleKind:
        where.layer->RemoveStaticCircle(where.slot);
        break;
    case kStaticLineSegmentKind:
        where.layer->RemoveStaticLineSegment(where.slot);
        break;
    case kTileMapKind:
        where.layer->RemoveTileMap(where.slot);
        break;
    default:
        break;
    }
}

// Tile maps and dynamic objects stay in the layer.
void CollisionEngine::RemoveStaticGeometry(uint32_t layerIndex) {
    if (CollisionLayer* layer = GetLayer(layerIndex)) {
        layer->RemoveAllStaticCircles();
        layer->RemoveAllStaticLineSegments();
    }
}

MainCollisionObject* CollisionEngine::GetObject(ObjectId id) const {
    const ObjectLocation where = Locate(*this, id);
    if (!where.layer)
        return nullptr;
    switch (where.kind) {
    case kDynamicObjectKind:
        return where.layer->GetDynamicObject(where.slot);
    case kStaticCircleKind:
        return where.layer->GetStaticCircle(where.slot);
    case kStaticLineSegmentKind:
        return where.layer->GetStaticLineSegment(where.slot);
    case kTileMapKind:
        return where.layer->GetTileMap(where.slot);
    default:
        return nullptr;
    }
}

DynamicObject* CollisionEngine::GetDynamicObject(ObjectId id) const {
    const ObjectLocation where = Locate(*this, id);
    // The kind has to match because slot numbers repeat between kinds: without the test, circle
    // slot 5 would fetch dynamic object 5.
    return where.layer && where.kind == kDynamicObjectKind ? where.layer->GetDynamicObject(where.slot) : nullptr;
}

TileMap* CollisionEngine::GetTileMap(ObjectId id) const {
    const ObjectLocation where = Locate(*this, id);
    return where.layer && where.kind == kTileMapKind ? where.layer->GetTileMap(where.slot) : nullptr;
}

CollisionResults* CollisionEngine::GetObjectCollisionResults(ObjectId id) const {
    DynamicObject* object = GetDynamicObject(id);
    return object ? object->GetCollisionResults() : nullptr;
}

// Reflects the last pass the object took part in: without a frame, PrepareUpdate returns before it
// resets the results, so earlier hits still count.
bool CollisionEngine::ObjectInCollision(ObjectId id) const {
    const CollisionResults* results = GetObjectCollisionResults(id);
    return results && results->HasHits();
}

// Static circles and line segments match neither lookup, so their identifiers change nothing here.
void CollisionEngine::SetObjectPosition(ObjectId id, const Math::Point2D& point) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetPosition(point);
    else if (TileMap* map = GetTileMap(id))
        map->SetPosition(point);
}

void CollisionEngine::SetObjectOffset(ObjectId id, const Math::Point2D& point) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOffset(point);
    else if (TileMap* map = GetTileMap(id))
        map->SetOffset(point);
}

void CollisionEngine::SetObjectOldPosition(ObjectId id, const Math::Point2D& point) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOldPosition(point);
}

void CollisionEngine::SetObjectOrientation(ObjectId id, float angle) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOrientation(angle);
}

void CollisionEngine::SetObjectOldOrientation(ObjectId id, float angle) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetOldOrientation(angle);
}

void CollisionEngine::SetObjectZCollision(ObjectId id, uint8_t z) {
    MainCollisionObject* object = GetObject(id);
    if (!object)
        return;
    // The casts rely on GetKind naming the object's real class. A new kind needs its own case, or
    // its calls are silently ignored.
    switch (object->GetKind()) {
    case kDynamicObjectKind:
        static_cast<DynamicObject*>(object)->SetZCollision(z);
        break;
    case kStaticCircleKind:
        static_cast<StaticCollisionCircle*>(object)->SetZCollision(z);
        break;
    case kStaticLineSegmentKind:
        static_cast<StaticCollisionLineSegment*>(object)->SetZCollision(z);
        break;
    case kTileMapKind:
        static_cast<TileMap*>(object)->SetZCollision(z);
        break;
    default:
        break;
    }
}

// For a dynamic object showing a frame, the next PrepareUpdate takes the local rectangle from that
// frame again.
void CollisionEngine::SetObjectBoundingRectangle(ObjectId id, const QwRect& rectangle) {
    if (DynamicObject* object = GetDynamicObject(id))
        object->SetLocalRectangle(rectangle);
    else if (TileMap* map = GetTileMap(id))
        map->SetCurrentRectangle(rectangle);
}

QwRect CollisionEngine::GetObjectBoundingRectangle(ObjectId id) const {
    if (const DynamicObject* object = GetDynamicObject(id))
        return object->GetLocalRectangle();
    if (const TileMap* map = GetTileMap(id))
        return map->GetBoundingRectangle();
    return QwRect();
}

QwRect CollisionEngine::GetCurrentObjectBoundingRectangle(ObjectId id) const {
    if (const DynamicObject* object = GetDynamicObject(id))
        return object->GetCurrentBoundingRectangle();
    if (const TileMap* map = GetTileMap(id))
        return map->GetCurrentRectangle();
    return QwRect();
}

}  // namespace Collision2D
