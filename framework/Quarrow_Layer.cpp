/*
 * Keeps the game objects of one layer under a single transformation group, and passes the layer's
 * static collision shapes to the collision engine under its collision id. Adding or removing an
 * object only queues it and updates the name index. The next Update moves queued objects into or
 * out of the map of live objects and calls their start and end hooks, and the frame passes then
 * walk that map. Save and Load write and read the same containers in the same order, so the two
 * must change together. The script methods at the end check their Lua arguments and call the C++
 * methods.
 */
#include "Quarrow_Layer.h"

#include <algorithm>
#include <fstream>

#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Collision_GeometricCollision.h"
#include "Collision_Layer.h"
#include "Core_File.h"
#include "Lua_ScriptEngine.h"
#include "Math_Matrix4x4.h"
#include "PAL_Platform.h"
#include "Quarrow_Circle.h"
#include "Quarrow_Game.h"
#include "Quarrow_Line.h"
#include "Quarrow_ScriptArguments.h"
#include "Quarrow_StaticCollision.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Layer, "Quarrow::Layer", "Quarrow_Layer")

namespace {

const ScriptClassRegistration kLayerClass(Layer::scriptMethods);

// Null while there is no game instance, so callers test the result before using it.
Collision2D::CollisionEngine* Collisions() {
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

QwNet* Network() {
    Game* game = Game::GetInstance();
    return game ? game->GetNetworkEngine() : nullptr;
}

// The first object of a class-checked list read; the rest of the list is read
// even after a null so that the stream stays in step.
template <class Visit>
bool ReadObjectList(Core::File& file, Visit visit) {
    // Returns false when the count cannot be read or the stream fails part way. The caller then
    // stops, because what follows in the stream can no longer be matched to its fields.
    uint32_t count = 0;
    if (!Core::ReadListCount(file, count))
        return false;
    // Testing for failure on each round keeps a damaged stream with a huge count from running the
    // loop to its end.
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
        if (GameObject* object = file.ReadObjectAs<GameObject>())
            visit(object);
    }
    return !file.HasFailed();
}

}  // namespace

// Makes the group but asks the engine for no collision layer, so collisionId keeps its initial
// value until Load reads one.
Layer::Layer() : group(new ("Quarrow_Layer", __LINE__) Engine::TransformationGroup()) { BuildTransformation(); }

// The delegated constructor has already built a matrix from the initial depth, so it is built
// again once the given one is stored.
Layer::Layer(float zOrder) : Layer() {
    this->zOrder = zOrder;
    if (Collision2D::CollisionEngine* engine = Collisions())
        collisionId = static_cast<uint8_t>(engine->AddLayer());
    BuildTransformation();
}

// Release comes first, so live objects are disposed while their layer pointer still names this
// layer. The live map needs no pass of its own: an object that was added stays in the name index
// until its removal puts it in pendingEnds.
Layer::~Layer() {
    Release();
    // Objects that outlive their layer must not keep naming it.
    const auto forget = [this](const ObjectList& list) {
        for (const Core::SmartPointer<GameObject>& object : list) {
            // An object can be in more than one of these lists. After the first visit its layer is
            // null, so later visits pass over it, and an object that names another layer is left
            // alone.
            if (object->GetLayer() == this)
                object->SetLayer(nullptr);
        }
    };
    forget(pendingStarts);
    forget(pendingEnds);
    for (const auto& entry : nameIndex)
        forget(entry.second);
}

void Layer::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// Composes translation, rotation and scaling in that order; swapping the factors would change the
// result. The depth enters as the z translation, and a z scale of 1 leaves it unchanged.
void Layer::BuildTransformation() {
    Math::Matrix4x4 matrix = Math::Matrix4x4::Translation(0.0f, 0.0f, zOrder);
    matrix.Multiply(matrix, Math::Matrix4x4::RotationZ(rotation));
    matrix.Multiply(matrix, Math::Matrix4x4::Scaling(scaleX, scaleY, 1.0f));
    group->SetTransformation(matrix);
}

// The group holds only the finished matrix, so each setter of depth, scale or rotation has to
// rebuild it for the new value to show.
void Layer::SetZOrder(float z) {
    zOrder = z;
    BuildTransformation();
}

void Layer::SetScale(float x, float y) {
    scaleX = x;
    scaleY = y;
    BuildTransformation();
}

void Layer::SetRotation(float degrees) {
    rotation = degrees;
    BuildTransformation();
}

// The flag lets the destructor call this again after an explicit release without disposing the
// objects twice. It is also saved, so a layer loaded as released skips the work too.
void Layer::Release() {
    if (released)
        return;
    for (const auto& entry : liveObjects)
        entry.second->Dispose();
    if (Collision2D::CollisionEngine* engine = Collisions())
        engine->RemoveStaticGeometry(collisionId);
    released = true;
}

// ---- Static geometry -------------------------------------------------------------------

void Layer::SetCollisionProperties(const Math::Point2D& corner, int32_t width, int32_t height, int32_t cellSize) {
    // The fields are stored even without an engine, so that Save can still write the grid.
    if (Collision2D::CollisionEngine* engine = Collisions())
        engine->SetLayerGrid(collisionId, corner, width, height, cellSize);
    gridCorner = corner;
    gridWidth = width;
    gridHeight = height;
    gridCellSize = cellSize;
}

// Returns the engine's id for the segment, or 0 when there is no engine or the engine did not take
// it.
uint32_t Layer::AddLineSegment(const Math::Point2D& pointA, const Math::Point2D& pointB, uint8_t z, uint32_t userId) {
    Collision2D::CollisionEngine* engine = Collisions();
    if (!engine)
        return 0;
    auto* segment = new ("Quarrow_Layer", __LINE__) Collision2D::StaticCollisionLineSegment();
    segment->SetLineSegment(Math::LineSegment2D(pointA, pointB));
    segment->SetZCollision(z);
    segment->SetUserId(userId);
    // An id of 0 means the segment was not taken and still belongs to this method, which frees it.
    // With any other id it must not be deleted here.
    const Collision2D::ObjectId added = engine->AddObject(segment, collisionId, Math::Point2D());
    if (added == 0)
        delete segment;
    return added;
}

uint32_t Layer::AddCircle(const Math::Point2D& centre, float radius, uint8_t z, uint32_t userId) {
    Collision2D::CollisionEngine* engine = Collisions();
    if (!engine)
        return 0;
    auto* circle = new ("Quarrow_Layer", __LINE__) Collision2D::StaticCollisionCircle();
    circle->SetCircle(Math::Circle2D(centre, radius));
    circle->SetZCollision(z);
    circle->SetUserId(userId);
    const Collision2D::ObjectId added = engine->AddObject(circle, collisionId, Math::Point2D());
    if (added == 0)
        delete circle;
    return added;
}

// A file that cannot be opened leaves the layer as it was. Existing shapes are not cleared first,
// so reading the same file again hands its shapes to the engine a second time.
void Layer::ReadInformation_StaticCollision(const std::string& path) {
    std::ifstream in(PAL::ResolvePath(path));
    if (!in)
        return;
    StaticCollisionRecords records;
    ReadStaticCollision(in, records);
    for (const StaticSegmentRecord& segment : records.segments)
        AddLineSegment(segment.pointA, segment.pointB, segment.z, segment.userId);
    for (const StaticCircleRecord& circle : records.circles)
        AddCircle(circle.centre, circle.radius, circle.z, circle.userId);
}

// ---- Objects -------------------------------------------------------------------------------

void Layer::EraseFrom(ObjectList& list, const GameObject* object) {
    // Removes the first match only, and does nothing when the object is not in the list.
    const auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end())
        list.erase(found);
}

// From here on the object can be found by name, but it is found by id only after the next Update
// has put it in liveObjects.
void Layer::InsertGameObject(GameObject* object) {
    object->SetLayer(this);
    pendingStarts.emplace_back(object);
    nameIndex[object->GetName()].emplace_back(object);
}

void Layer::AddGameObject(GameObject* object, bool networked, QwPlayer* owner) {
    // An object that already names a layer is refused, so one object cannot be queued in two
    // layers.
    if (!object || object->GetLayer() || object->IsDestroyed())
        return;
    if (Collision2D::CollisionEngine* engine = Collisions()) {
        // The engine keeps its own position and angle for the object, so both are brought up to
        // date before the motion is reset from them.
        engine->SetObjectPosition(object->GetCollisionId(), object->GetPosition());
        engine->SetObjectOrientation(object->GetCollisionId(), object->GetRotationAngle());
        // The first collision pass must see no sweep from an old place.
        if (Collision2D::DynamicObject* dynamic = engine->GetDynamicObject(object->GetCollisionId()))
            dynamic->ResetMotion();
    }
    if (networked) {
        // Only the host of a running network game shares objects.
        QwNet* network = Network();
        // When the network refuses the object, it is not inserted, not even as a local one. The
        // layer's index goes along with the request.
        if (!network || !network->AddNetObject(object, static_cast<uint32_t>(index), owner))
            return;
    }
    InsertGameObject(object);
}

void Layer::EraseGameObject(GameObject* object) {
    // The queue takes its reference before the name list drops one, so the object survives the
    // erase. It stays in liveObjects until the next Update. If it was added and removed between
    // two updates, that Update runs its OnStart, then its OnEnd, then Dispose.
    pendingEnds.emplace_back(object);
    const auto list = nameIndex.find(object->GetName());
    if (list != nameIndex.end())
        EraseFrom(list->second, object);
}

void Layer::RemoveGameObject(GameObject* object) {
    if (!object || object->GetLayer() != this || object->IsDestroyed())
        return;
    if (object->IsNetworked()) {
        // Clients never remove what the host shares; the host tells them.
        QwNet* network = Network();
        // If the network does not confirm the removal, the object stays in the layer unchanged.
        if (!network || !network->IsServer() || !network->RemoveNetObject(object))
            return;
    }
    EraseGameObject(object);
}

// Needs the old name because the lists are keyed by it. The object goes to the end of the new
// name's list, and a list left empty keeps its key and is saved with a count of 0.
void Layer::RenameGameObject(GameObject* object, const std::string& oldName, const std::string& newName) {
    const auto list = nameIndex.find(oldName);
    if (list != nameIndex.end())
        EraseFrom(list->second, object);
    nameIndex[newName].emplace_back(object);
}

// Works only on the server of a running network game, and returns null in all other cases, when
// the base name is unknown, or when the clone is not accepted.
GameObject* Layer::AddNetworkGameObject(const std::string& baseName, QwPlayer* owner) {
    QwNet* network = Network();
    if (!network || !network->IsNetworkGame() || !network->IsServer())
        return nullptr;
    GameObject* base = network->FindBaseNetObject(baseName);
    if (!base)
        return nullptr;
    Core::Object* copy = base->Clone();
    const Core::SmartPointer<GameObject> clone = dynamic_cast<GameObject*>(copy);
    if (!clone) {
        // A copy that is not a GameObject has no owner yet. Taking one reference and dropping it
        // lets the reference count free it. The copy may also be null, which gives a null clone as
        // well.
        if (copy) {
            copy->AddReference();
            copy->ReleaseReference();
        }
        return nullptr;
    }
    // Must come before AddGameObject, which passes the clone to the network, so that the base name
    // is already set by then.
    clone->SetNetworkBaseName(base->GetNetworkBaseName());
    AddGameObject(clone, true, owner);
    // The layer holds the clone when it was added.
    return clone->GetLayer() == this ? clone.Get() : nullptr;
}

// Finds started objects only; one still waiting in pendingStarts gives null.
GameObject* Layer::FindGameObject(uint32_t id) const {
    const auto found = liveObjects.find(id);
    return found != liveObjects.end() ? found->second.Get() : nullptr;
}

void Layer::CollectGameObjects(std::vector<Core::Object*>& objects) const {
    objects.clear();
    AppendGameObjects(objects);
}

// Adds to the vector without clearing it, so one vector can gather the objects of several layers.
// The pointers are borrowed and do not keep the objects alive.
void Layer::AppendGameObjects(std::vector<Core::Object*>& objects) const {
    for (const auto& entry : liveObjects)
        objects.push_back(entry.second.Get());
}

// Gives the objects added since the last Update, which the id map does not show yet.
void Layer::CollectStartingGameObjects(std::vector<Core::Object*>& objects) const {
    objects.clear();
    for (const Core::SmartPointer<GameObject>& object : pendingStarts)
        objects.push_back(object.Get());
}

void Layer::GetGameObjectsByName(const std::string& objectName, std::vector<Core::Object*>& objects) const {
    objects.clear();
    AppendGameObjectsByName(objectName, objects);
}

// Includes objects that wait for their start and leaves out those queued for their end. Using find
// instead of the index operator avoids creating an empty list for an unknown name.
void Layer::AppendGameObjectsByName(const std::string& objectName, std::vector<Core::Object*>& objects) const {
    const auto list = nameIndex.find(objectName);
    if (list == nameIndex.end())
        return;
    for (const Core::SmartPointer<GameObject>& object : list->second)
        objects.push_back(object.Get());
}

// ---- Frame passes --------------------------------------------------------------------------

void Layer::Update(float dt) {
    // Objects started or ended by a hook join the same pass: the length is
    // read again after each one.
    for (size_t i = 0; i < pendingStarts.size(); ++i) {
        // Copied rather than referenced, because OnStart may add objects and make the list move
        // its elements. The copy also keeps the object alive through the hook.
        const Core::SmartPointer<GameObject> object = pendingStarts[i];
        // The node and the id entry are in place before OnStart, so the hook can already find its
        // own object by id.
        group->AddChild(object->GetNode());
        liveObjects[object->GetID()] = object;
        object->OnStart();
    }
    // An object added by an OnEnd hook below arrives after this clear and so waits for the next
    // Update, while one removed by an OnStart hook is still ended in this one.
    pendingStarts.clear();
    for (size_t i = 0; i < pendingEnds.size(); ++i) {
        const Core::SmartPointer<GameObject> object = pendingEnds[i];
        group->RemoveChild(object->GetNode());
        // The entry is erased only if it still holds this object, since another object may have
        // been stored under the same id.
        const auto live = liveObjects.find(object->GetID());
        if (live != liveObjects.end() && live->second == object)
            liveObjects.erase(live);
        // The hook runs before Dispose, so it still sees an undisposed object.
        object->OnEnd();
        object->Dispose();
    }
    pendingEnds.clear();
    UpdateHook(dt);
    // AddGameObject and RemoveGameObject leave liveObjects alone, so a Tick may call them without
    // breaking this loop. An object added in a Tick of frame 5 gets its OnStart in the Update of
    // frame 6.
    for (const auto& entry : liveObjects)
        entry.second->Tick(dt);
}

// Replicas are driven by their host's updates: they skip both passes.
void Layer::PostUpdateObjects(float dt) {
    for (const auto& entry : liveObjects)
        if (!entry.second->IsRemoteDriven())
            entry.second->PostUpdate(dt);
}

void Layer::PrePhysicsUpdateObjects(float dt) {
    for (const auto& entry : liveObjects)
        if (!entry.second->IsRemoteDriven())
            entry.second->PrePhysicsUpdate(dt);
}

// Replicas are included here, unlike in the two passes above.
void Layer::UpdateTransforms() {
    for (const auto& entry : liveObjects)
        entry.second->UpdateTransform();
}

// Calls the end hooks only. The objects stay in the map, and Release disposes them.
void Layer::EndGameObjects() {
    for (const auto& entry : liveObjects)
        entry.second->OnEnd();
}

// ---- Collision display -----------------------------------------------------------------------

void Layer::SetVisibleCollisionData(bool visible) {
    collisionDataVisible = visible;
    if (!visible) {
        // The display objects are destroyed before the lists let go of their references.
        for (const Core::SmartPointer<Circle>& circle : collisionCircleDisplay)
            circle->Destroy();
        for (const Core::SmartPointer<Line>& line : collisionLineDisplay)
            line->Destroy();
        collisionCircleDisplay.clear();
        collisionLineDisplay.clear();
        return;
    }
    Collision2D::CollisionEngine* engine = Collisions();
    Collision2D::CollisionLayer* collisionLayer = engine ? engine->GetLayer(collisionId) : nullptr;
    if (!collisionLayer)
        return;
    // Slots from 1; those shown already keep their display objects.
    for (int32_t slot = 1 + static_cast<int32_t>(collisionCircleDisplay.size());
         slot < collisionLayer->GetCirclesNumber(); ++slot) {
        // Entry 0 of the display list stands for slot 1. With two circles shown and a circles
        // number of 5, the loop starts at slot 3 and adds slots 3 and 4.
        const Collision2D::StaticCollisionCircle* source = collisionLayer->GetStaticCircle(slot);
        const Math::Circle2D* shape = source ? source->GetCircle() : nullptr;
        // An empty slot still gets a display object, with radius 0. Skipping it would make the
        // list shorter than the slots covered, and a later call would start at the wrong slot.
        auto* display = new ("Quarrow_Layer", __LINE__) Circle(shape ? shape->radius : 0.0f);
        collisionCircleDisplay.emplace_back(display);
        if (shape)
            display->SetPosition(shape->center);
        display->SetVisible(true);
        display->SetModulationColor(collisionDataColor);
        // The display is an ordinary game object: it appears at the next Update, is counted among
        // the live objects and is written by Save.
        AddGameObject(display);
    }
    for (int32_t slot = 1 + static_cast<int32_t>(collisionLineDisplay.size());
         slot < collisionLayer->GetLineSegmentsNumber(); ++slot) {
        const Collision2D::StaticCollisionLineSegment* source = collisionLayer->GetStaticLineSegment(slot);
        // As with circles, an empty slot gets a placeholder, here a line between two default
        // points, to keep list size and slot number in step.
        const Math::LineSegment2D* shape = source ? source->GetLineSegment() : nullptr;
        auto* display = new ("Quarrow_Layer", __LINE__)
            Line(shape ? shape->pointA : Math::Point2D(), shape ? shape->pointB : Math::Point2D());
        collisionLineDisplay.emplace_back(display);
        display->SetVisible(true);
        display->SetModulationColor(collisionDataColor);
        AddGameObject(display);
    }
}

// Recolours what is shown now; displays made later take the stored colour when they are created.
void Layer::SetCollisionDataColor(const Math::Color& color) {
    collisionDataColor = color;
    for (const Core::SmartPointer<Circle>& circle : collisionCircleDisplay)
        circle->SetModulationColor(color);
    for (const Core::SmartPointer<Line>& line : collisionLineDisplay)
        line->SetModulationColor(color);
}

void Layer::SetLayerPartitionColor(const Math::Color& color) {
    layerPartitionColor = color;
    for (const Core::SmartPointer<GameObject>& object : partitionDisplay)
        object->SetModulationColor(color);
}

// ---- Stream -------------------------------------------------------------------------------

void Layer::Save(Core::File& file) const {
    file << name << zOrder << scaleX << scaleY << rotation;
    // Signed values are written as u32 and cast back on loading, so an index of -1 goes out as
    // 4294967295 and returns as -1.
    file << static_cast<uint32_t>(index);
    file << static_cast<uint8_t>(released) << collisionId;
    file << static_cast<uint32_t>(nameIndex.size());
    for (const auto& entry : nameIndex) {
        file << entry.first << static_cast<uint32_t>(entry.second.size());
        // An object is passed to WriteObject once for each list that holds it, for example here by
        // name and again below as a live object.
        for (const Core::SmartPointer<GameObject>& object : entry.second)
            file.WriteObject(object.Get());
    }
    file << static_cast<uint32_t>(liveObjects.size());
    for (const auto& entry : liveObjects) {
        // The id is written ahead of the object, so Load can file the object under the same key.
        file << entry.first;
        file.WriteObject(entry.second.Get());
    }
    for (const ObjectList* list : {&pendingStarts, &pendingEnds}) {
        file << static_cast<uint32_t>(list->size());
        for (const Core::SmartPointer<GameObject>& object : *list)
            file.WriteObject(object.Get());
    }
    file << static_cast<uint8_t>(collisionDataVisible) << static_cast<uint8_t>(layerPartitionVisible);
    Math::WriteColor(file, collisionDataColor);
    Math::WriteColor(file, layerPartitionColor);
    file << gridCorner.x << gridCorner.y;
    file << static_cast<uint32_t>(gridWidth) << static_cast<uint32_t>(gridHeight)
         << static_cast<uint32_t>(gridCellSize);
}

// Reads the fields in the order Save wrote them and adds to the containers without clearing them.
// After an early return the remaining members keep the values they had.
void Layer::Load(Core::File& file) {
    file >> name >> zOrder >> scaleX >> scaleY >> rotation;
    uint32_t readIndex = 0;
    uint8_t flag = 0;
    file >> readIndex >> flag >> collisionId;
    index = static_cast<int>(readIndex);
    released = flag != 0;
    // The matrix itself is not in the stream, so it is rebuilt from the values just read.
    BuildTransformation();

    uint32_t entries = 0;
    if (!Core::ReadListCount(file, entries))
        return;
    for (uint32_t i = 0; i < entries && !file.HasFailed(); ++i) {
        std::string key;
        file >> key;
        // A name that occurs twice in the stream adds to the same list.
        ObjectList& list = nameIndex[key];
        if (!ReadObjectList(file, [this, &list](GameObject* object) {
                object->SetLayer(this);
                list.emplace_back(object);
            }))
            return;
    }
    uint32_t live = 0;
    if (!Core::ReadListCount(file, live))
        return;
    for (uint32_t i = 0; i < live && !file.HasFailed(); ++i) {
        uint32_t key = 0;
        file >> key;
        GameObject* object = file.ReadObjectAs<GameObject>();
        if (!object || file.HasFailed()) {
            // A damaged object is not taken; the stream frees it when it closes.
            file.KeepUntilClosed(object);
            continue;
        }
        object->SetLayer(this);
        liveObjects[key] = object;
        // The node joins the group as it does in Update, but OnStart is not called: a live object
        // carries on from its saved state. Only objects in pendingStarts get their hook at the
        // next Update.
        group->AddChild(object->GetNode());
    }
    const auto pending = [this, &file](ObjectList& list) {
        return ReadObjectList(file, [this, &list](GameObject* object) {
            object->SetLayer(this);
            list.emplace_back(object);
        });
    };
    // The second list is read only if the first one succeeded, which follows the order in the
    // stream.
    if (!pending(pendingStarts) || !pending(pendingEnds))
        return;
    file >> flag;
    collisionDataVisible = flag != 0;
    file >> flag;
    layerPartitionVisible = flag != 0;
    Math::ReadColor(file, collisionDataColor);
    Math::ReadColor(file, layerPartitionColor);
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t cellSize = 1;
    file >> gridCorner.x >> gridCorner.y >> width >> height >> cellSize;
    gridWidth = static_cast<int32_t>(width);
    gridHeight = static_cast<int32_t>(height);
    gridCellSize = static_cast<int32_t>(cellSize);
}

// ---- Script methods ---------------------------------------------------------------------------

int Layer::ScriptSetName(lua_State* state) {
    // With too few arguments the call changes nothing, as in the other setters here. An argument
    // that is neither a string nor a number raises a Lua error in luaL_checkstring.
    if (HasArguments(state, 1))
        name = luaL_checkstring(state, 1);
    return 0;
}

int Layer::ScriptGetName(lua_State* state) {
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int Layer::ScriptSetZOrder(lua_State* state) {
    if (HasArguments(state, 1))
        SetZOrder(CheckFloat(state, 1));
    return 0;
}

int Layer::ScriptGetZOrder(lua_State* state) { return PushNumber(state, zOrder); }

int Layer::ScriptSetScale(lua_State* state) {
    if (HasArguments(state, 2))
        SetScale(CheckFloat(state, 1), CheckFloat(state, 2));
    return 0;
}

int Layer::ScriptGetScale(lua_State* state) {
    LuaPushVector2D(state, scaleX, scaleY);
    return 1;
}

int Layer::ScriptSetRotation(lua_State* state) {
    if (HasArguments(state, 1))
        SetRotation(CheckFloat(state, 1));
    return 0;
}

int Layer::ScriptGetRotation(lua_State* state) { return PushNumber(state, rotation); }

int Layer::ScriptGetIndex(lua_State* state) { return PushNumber(state, index); }

int Layer::ScriptGetLayerCollision(lua_State* state) {
    Collision2D::CollisionEngine* engine = Collisions();
    Collision2D::CollisionLayer* collisionLayer = engine ? engine->GetLayer(collisionId) : nullptr;
    // Returning no results makes the script see nil when it assigns the call.
    if (!collisionLayer)
        return 0;
    collisionLayer->PushToScript(state);
    return 1;
}

int Layer::ScriptAddGameObject(lua_State* state) {
    GameObject* object = ToScriptObject<GameObject>(state, 1);
    if (!object)
        return 0;
    // The second argument is optional and counts as false when left out. Scripts cannot name an
    // owner, so it is null.
    const bool networked = HasArguments(state, 2) && lua_toboolean(state, 2) != 0;
    AddGameObject(object, networked, nullptr);
    return 0;
}

int Layer::ScriptAddNetworkGameObject(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    GameObject* object = AddNetworkGameObject(luaL_checkstring(state, 1), nullptr);
    if (!object)
        return 0;
    object->PushToScript(state);
    return 1;
}

int Layer::ScriptRemoveGameObject(lua_State* state) {
    // A value that is not a game object arrives as null, which RemoveGameObject ignores.
    RemoveGameObject(ToScriptObject<GameObject>(state, 1));
    return 0;
}

// The type of the second argument picks the shape: a table is the second end of a segment,
// anything else the radius of a circle. A point followed by 3, 1, 7 gives a circle of radius 3
// with z 1 and user id 7; without the 7 the user id is 0.
int Layer::ScriptAddCollisionData(lua_State* state) {
    if (!HasArguments(state, 3) || !lua_istable(state, 1))
        return 0;
    Math::Point2D first;
    LuaToPoint2D(first, state, 1);
    if (lua_istable(state, 2)) {
        Math::Point2D second;
        LuaToPoint2D(second, state, 2);
        // Only the low eight bits are kept, so 257 becomes 1.
        const uint8_t z = static_cast<uint8_t>(ToScriptInt(state, 3));
        const uint32_t userId = HasArguments(state, 4) ? static_cast<uint32_t>(ToScriptInt(state, 4)) : 0;
        AddLineSegment(first, second, z, userId);
    } else {
        const float radius = CheckFloat(state, 2);
        const uint8_t z = static_cast<uint8_t>(ToScriptInt(state, 3));
        const uint32_t userId = HasArguments(state, 4) ? static_cast<uint32_t>(ToScriptInt(state, 4)) : 0;
        AddCircle(first, radius, z, userId);
    }
    return 0;
}

int Layer::ScriptReadInformation_StaticCollision(lua_State* state) {
    if (HasArguments(state, 1))
        ReadInformation_StaticCollision(luaL_checkstring(state, 1));
    return 0;
}

int Layer::ScriptSetCollisionProperties(lua_State* state) {
    if (!HasArguments(state, 3) || !lua_istable(state, 1))
        return 0;
    Math::Point2D corner;
    LuaToPoint2D(corner, state, 1);
    // Scripts choose the corner, width and height; the cell size is fixed at 100.
    SetCollisionProperties(corner, ToScriptInt(state, 2), ToScriptInt(state, 3), 100);
    return 0;
}

int Layer::ScriptGetCollisionId(lua_State* state) { return PushNumber(state, collisionId); }

int Layer::ScriptGetGameObjects(lua_State* state) {
    luaL_checkstack(state, 3, "object list");
    // The size is only a hint for preallocation, capped at 1048576 entries; the table still grows
    // if there are more objects.
    lua_createtable(state, static_cast<int>(std::min<size_t>(liveObjects.size(), 1 << 20)), 0);
    int position = 1;
    for (const auto& entry : liveObjects) {
        // This must leave exactly one value on the stack, because the next call expects the table
        // just below it and pops the value. Positions start at 1, as Lua arrays do.
        entry.second->PushToScript(state);
        lua_rawseti(state, -2, position++);
    }
    return 1;
}

int Layer::ScriptGetGameObjectsCount(lua_State* state) {
    // Objects waiting for their start are not counted, so the number rises only after the next
    // Update.
    return PushNumber(state, static_cast<double>(liveObjects.size()));
}

int Layer::ScriptSetVisibleCollisionData(lua_State* state) {
    if (HasArguments(state, 1))
        SetVisibleCollisionData(lua_toboolean(state, 1) != 0);
    return 0;
}

int Layer::ScriptGetVisibleCollisionData(lua_State* state) {
    lua_pushboolean(state, collisionDataVisible);
    return 1;
}

int Layer::ScriptSetCollisionDataColor(lua_State* state) {
    if (!lua_istable(state, 1))
        return 0;
    // Starts from the current colour, so LuaToColor writes over a complete value.
    Math::Color color = collisionDataColor;
    LuaToColor(color, state, 1);
    SetCollisionDataColor(color);
    return 0;
}

int Layer::ScriptGetCollisionDataColor(lua_State* state) {
    LuaPushColor(state, collisionDataColor.r, collisionDataColor.g, collisionDataColor.b, collisionDataColor.a);
    return 1;
}

int Layer::ScriptSetLayerPartitionColor(lua_State* state) {
    if (!lua_istable(state, 1))
        return 0;
    Math::Color color = layerPartitionColor;
    LuaToColor(color, state, 1);
    SetLayerPartitionColor(color);
    return 0;
}

// Builds an entry from one name: LAYER_METHOD(SetName) pairs the string "SetName" with the wrapper
// of Layer::ScriptSetName, so a method listed this way needs the Script prefix.
#define LAYER_METHOD(Name) {#Name, &ScriptMethod<Layer, &Layer::Script##Name>}

// The first entry carries the class's script name with no function, and the pair of nulls closes
// the table. New methods go between the two.
const ScriptMethodEntry Layer::scriptMethods[] = {
    {kScriptName, nullptr},
    LAYER_METHOD(SetName),
    LAYER_METHOD(GetName),
    LAYER_METHOD(SetZOrder),
    LAYER_METHOD(GetZOrder),
    LAYER_METHOD(SetScale),
    LAYER_METHOD(GetScale),
    LAYER_METHOD(SetRotation),
    LAYER_METHOD(GetRotation),
    LAYER_METHOD(GetIndex),
    LAYER_METHOD(GetLayerCollision),
    LAYER_METHOD(AddGameObject),
    LAYER_METHOD(AddNetworkGameObject),
    LAYER_METHOD(RemoveGameObject),
    LAYER_METHOD(AddCollisionData),
    LAYER_METHOD(ReadInformation_StaticCollision),
    LAYER_METHOD(SetCollisionProperties),
    LAYER_METHOD(GetCollisionId),
    LAYER_METHOD(GetGameObjects),
    LAYER_METHOD(GetGameObjectsCount),
    LAYER_METHOD(SetVisibleCollisionData),
    LAYER_METHOD(GetVisibleCollisionData),
    LAYER_METHOD(SetCollisionDataColor),
    LAYER_METHOD(GetCollisionDataColor),
    // The partition display acts on the collision data display.
    {"SetVisibleLayerPartition", &ScriptMethod<Layer, &Layer::ScriptSetVisibleCollisionData>},
    {"GetVisibleLayerPartition", &ScriptMethod<Layer, &Layer::ScriptGetVisibleCollisionData>},
    LAYER_METHOD(SetLayerPartitionColor),
    {"GetLayerPartitionColor", &ScriptMethod<Layer, &Layer::ScriptGetCollisionDataColor>},
    {nullptr, nullptr},
};

#undef LAYER_METHOD

}  // namespace Quarrow
