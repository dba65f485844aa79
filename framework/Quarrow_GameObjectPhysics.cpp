// A game object's rigid body and the script methods that read its collision
// results of the last pass and drive its body.

#include <cstring>

#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Collision_ResultsScript.h"
#include "Collision_ScriptSupport.h"
#include "Collision_TileMap.h"
#include "Lua_ScriptEngine.h"
#include "Physics_Engine.h"
#include "Physics_ScriptSupport.h"
#include "Quarrow_GameEngines.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_ScriptArguments.h"

namespace Quarrow {

// ---- Rigid body ----------------------------------------------------------------------

bool GameObject::AddPhysicalProperties(const Physics2D::MassProperties& massProperties, int32_t solverType) {
    // A second body is refused while physicsId is non-zero, since the object has room for a single
    // id and the first body could no longer be reached through it. RemoveRigidBody has to run
    // before another call can succeed.
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    if (physicsId != 0 || !engine)
        return false;
    // The object passes itself as the user data. The two callbacks cast that pointer back to a
    // GameObject, and RemoveRigidBody compares it to tell its own body from another object's, so
    // the body must not be left in the engine after the object is gone.
    auto* body = new ("Quarrow_GameObject", __LINE__)
        Physics2D::RigidBody(massProperties, solverType, &FollowRigidBody, &FollowRigidBodyAfterCollision, this);
    // The pose is copied before the body enters the engine, so the first step starts from where
    // the object stands and the callbacks do not pull it elsewhere.
    body->SetPosition(position);
    body->SetOrientation(rotation);
    physicsId = engine->AddRigidBody(body);
    return true;
}

// Sets the two callbacks again on bodies that already exist, such as those of a loaded engine.
// User data is not touched here; a body whose user data is null still gets the callbacks, and they
// return without doing anything.
void GameObject::RestoreRigidBodyCallbacks(const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies) {
    for (const Core::SmartPointer<Physics2D::RigidBody>& body : bodies) {
        if (!body)
            continue;
        body->SetUpdateCallback(&FollowRigidBody);
        body->SetPostCollisionUpdateCallback(&FollowRigidBodyAfterCollision);
    }
}

// Copies the body's pose to the object, which is the opposite direction to PlaceRigidBody. The
// flag followingBody is held around the setters so that a PlaceRigidBody call made in the meantime
// does not write the pose back into the engine.
void GameObject::FollowRigidBody(Physics2D::RigidBody* body, void* data) {
    auto* object = static_cast<GameObject*>(data);
    if (!object)
        return;
    // The body already stands where it puts the object.
    object->followingBody = true;
    object->SetPosition(body->GetPosition());
    object->SetRotationAngle(body->GetOrientation());
    // The flag is cleared outright, not put back to an earlier value, so one follow callback must
    // not run inside another for the same object.
    object->followingBody = false;
}

// Changes the old position and angle and leaves the current ones to FollowRigidBody.
void GameObject::FollowRigidBodyAfterCollision(Physics2D::RigidBody* body, void* data) {
    auto* object = static_cast<GameObject*>(data);
    if (!object)
        return;
    // The next swept test starts where the physics left the body.
    object->followingBody = true;
    object->SetOldPosition(body->GetPosition());
    object->SetOldRotationAngle(body->GetOrientation());
    object->followingBody = false;
}

// Copies the object's pose to the body. The two flags let a caller that changed just the position
// or just the angle leave the other value of the body as the physics has it. Nothing happens
// without a body, without an engine, or while a callback is moving the object.
void GameObject::PlaceRigidBody(bool place, bool turn) {
    Physics2D::PhysicsEngine* engine = physicsId != 0 && !followingBody ? CurrentPhysicsEngine() : nullptr;
    if (!engine)
        return;
    if (place)
        engine->SetRigidBodyPosition(physicsId, position);
    if (turn)
        engine->SetRigidBodyOrientation(physicsId, rotation);
}

// The engine takes mass properties as a whole set, so the current ones are read first and one
// field is replaced. Passing a fresh set instead would reset the body's other properties to their
// defaults.
void GameObject::SetRigidBodyCenterOfMass(const Math::Point2D& point) {
    Physics2D::PhysicsEngine* engine = physicsId != 0 ? CurrentPhysicsEngine() : nullptr;
    Physics2D::MassProperties properties;
    if (!engine || !engine->GetMassProperties(physicsId, properties))
        return;
    properties.centerOfMass = point;
    engine->SetMassProperties(physicsId, properties);
}

void GameObject::RemoveRigidBody() {
    // An id left over from an engine that was reset or loaded since may name
    // another object's body: only this object's (or an unlinked one) goes.
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    // The id alone does not prove ownership, so the body is fetched first and its user data
    // decides below whether it may be removed.
    const Physics2D::RigidBody* body = engine ? engine->GetRigidBody(physicsId) : nullptr;
    if (body && (body->GetUserData() == this || !body->GetUserData()))
        engine->RemoveRigidBody(physicsId);
    // The id is dropped even when no body was removed. A stale id would otherwise make
    // AddPhysicalProperties refuse a new body.
    physicsId = 0;
}

// A true result also proves that a physics engine exists. ScriptSetSpeed and
// ScriptSetVelocityDirection depend on this when they use CurrentPhysicsEngine() without testing
// it again, so keep the engine test here.
bool GameObject::ReadVelocity(Math::Vector2D& velocity) const {
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    return engine && engine->GetRigidBodyVelocity(physicsId, velocity);
}

// ---- Script methods: collision object and rigid body -------------------------------------

namespace {

// Reads the first script argument. Anything but a table is turned down before the conversion, and
// the callers then return no value to the script, which differs from the false they push when
// there is no body.
bool ReadVectorArgument(lua_State* state, Math::Vector2D& vector) {
    if (!lua_istable(state, 1))
        return false;
    LuaToVector2D(vector, state, 1);
    return true;
}

// Returns 1, the number of Lua results, so a script method can hand the return value straight on.
int PushFlag(lua_State* state, bool value) {
    lua_pushboolean(state, value);
    return 1;
}

// The record of the used hit at the index, or null.
template <class Record>
const Record* UsedHit(const Collision2D::RecordBuffer<Record>& buffer, int32_t index) {
    // With three used hits the indices 0 to 2 are valid; -1 and 3 give null. The pointer leads
    // into the buffer itself, so it is meant for use at once and not for keeping beyond the
    // current results.
    return index >= 0 && index < buffer.GetCurrentNumber() ? &buffer.GetEntry(index) : nullptr;
}

// Pushes the record's table, or nil for a missing record.
template <class Record>
int PushRecordOrNil(lua_State* state, const Record* record, int (*push)(lua_State*, const Record*)) {
    // The null test comes first, so push is not called without a record. A negative return from
    // push is treated like a missing record, and the script gets exactly one value in either case.
    if (!record || push(state, record) < 0)
        lua_pushnil(state);
    return 1;
}

// Whether any used static hit (circle or line segment) has that user id.
template <class Record>
bool AnyUserId(const Collision2D::RecordBuffer<Record>& hits, uint32_t userId) {
    for (int32_t i = 0; i < hits.GetCurrentNumber(); ++i) {
        if (hits.GetEntry(i).userId == userId)
            return true;
    }
    return false;
}

// The filters of a tile-map entry query; each is ignored at its "any" value.
struct TileEntryFilter {
    // The defaults are the "any" values, so a filter that a query does not take, such as the side
    // in a static hot spot query, stays out of the comparison.
    int32_t id = 255;
    int32_t hotSpotIndex = -1;
    int32_t cellX = -1;
    int32_t cellY = -1;
    int32_t collisionSide = 0;

    bool Matches(const Collision2D::TMAP_DATA_BASE& entry) const {
        // An id of 255 matches every entry. Other ids are cut to their low byte before the
        // comparison, so 259 is compared as 3. Hot spot and cells are ignored when negative,
        // because 0 is a real index there, while the side is ignored at 0.
        return (id == 255 || static_cast<uint8_t>(id) == entry.id) &&
               (hotSpotIndex < 0 || hotSpotIndex == entry.hotSpotIndex) && (cellX < 0 || cellX == entry.cellX) &&
               (cellY < 0 || cellY == entry.cellY) && (collisionSide == 0 || collisionSide == entry.collisionSide);
    }
};

// A table of the numbers (as bytes) of the matching entries among the used
// ones, from start on.
template <class Entry>
int PushMatchingEntries(lua_State* state, const Collision2D::RecordBuffer<Entry>* entries, int32_t start,
                        const TileEntryFilter& filter) {
    // The table is pushed before the null test, so a missing hit gives the script an empty table
    // that it can loop over without testing for nil.
    lua_createtable(state, 0, 0);
    if (!entries)
        return 1;
    // Keys count the matches, not the entries, which keeps the table a gapless Lua array from 1.
    // With five used entries, start 1 and matches at 2 and 4, the result is {2, 4} under keys 1
    // and 2.
    lua_Number key = 0;
    // A negative start means the beginning; a start at or past the used number leaves the table
    // empty.
    for (int32_t i = start < 0 ? 0 : start; i < entries->GetCurrentNumber(); ++i) {
        if (!filter.Matches(entries->GetEntry(i)))
            continue;
        lua_pushnumber(state, ++key);
        lua_pushnumber(state, static_cast<uint8_t>(i));
        // Takes the key and value off the stack again, so the table is back on top for the next
        // round and for the return.
        lua_settable(state, -3);
    }
    return 1;
}

// The tile-map hit at the index of the results, or null.
const Collision2D::TMAP_C* TileMapHit(const CollisionQuery& query, int32_t index) {
    const Collision2D::CollisionResults* results = query.GetResults();
    return results ? UsedHit(results->tileMapHits, index) : nullptr;
}

// The tile-map entry queries. Arguments: id, [hot spot index,] cell x,
// cell y, [collision side,] hit index, first entry.
template <class List>
int PushTileMapEntries(lua_State* state, const CollisionQuery& query, List Collision2D::TMAP_C::*entries,
                       bool hotSpot, bool side) {
    // Five arguments are common to all forms, and each of the two optional filters adds one. With
    // both, seven are needed: id 1, hot spot 2, cells 3 and 4, side 5, hit index 6 and first entry
    // 7.
    if (!HasArguments(state, 5 + (hotSpot ? 1 : 0) + (side ? 1 : 0)))
        return 0;
    // The position moves on with each argument read, so the order of the statements below is the
    // order the script must pass them in. Moving one changes the script interface.
    int argument = 1;
    TileEntryFilter filter;
    filter.id = ToScriptInt(state, argument++);
    if (hotSpot)
        filter.hotSpotIndex = ToScriptInt(state, argument++);
    filter.cellX = ToScriptInt(state, argument++);
    filter.cellY = ToScriptInt(state, argument++);
    if (side)
        filter.collisionSide = ToScriptInt(state, argument++);
    const Collision2D::TMAP_C* hit = TileMapHit(query, ToScriptInt(state, argument++));
    // The member pointer selects the new or the static list of the hit. It is applied just when
    // there is a hit; otherwise null goes on and produces the empty table.
    return PushMatchingEntries(state, hit ? &(hit->*entries) : nullptr, ToScriptInt(state, argument), filter);
}

}  // namespace

int GameObject::ScriptAddCollision(lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    // The argument may be either kind of collision object, so the dynamic object is tried first
    // and the tile map second. An argument that is neither leaves the object's collision as it
    // was, and the script gets no value in any case.
    Collision2D::MainCollisionObject* object = Collision2D::ToScriptObject<Collision2D::DynamicObject>(state, 1);
    if (!object)
        object = Collision2D::ToScriptObject<Collision2D::TileMap>(state, 1);
    const int32_t layerIndex = ToScriptInt(state, 2);
    // The layer is cut to a byte, so 256 ends up as layer 0.
    if (object)
        AddCollision(object, static_cast<uint8_t>(layerIndex));
    return 0;
}

int GameObject::ScriptRemoveCollision(lua_State*) {
    if (Collision2D::CollisionEngine* engine = CurrentCollisionEngine())
        engine->RemoveObject(collisionId);
    // The slot may go to another object: the old id must not name it.
    collisionId = 0;
    return 0;
}

int GameObject::ScriptObjectInCollision(lua_State* state) { return PushFlag(state, ObjectInCollision()); }

int GameObject::ScriptGetCollisionId(lua_State* state) { return PushNumber(state, collisionId); }

int GameObject::ScriptGetCollisionObject(lua_State* state) {
    Collision2D::DynamicObject* object = GetCollisionObject();
    if (!object)
        return 0;
    object->PushToScript(state);
    return 1;
}

int GameObject::ScriptGetTileMapCollisionObject(lua_State* state) {
    uint32_t index = 0;
    uint8_t layerIndex = 0;
    uint8_t z = 0;
    // The collision id packs an index, a layer and a z value. The index range tells the kind of
    // object: above kTileMapBase and below kDynamicObjectBase is a tile map, and the engine is
    // asked for one just in that range.
    Collision2D::SplitObjectId(collisionId, index, layerIndex, z);
    Collision2D::CollisionEngine* engine = CurrentCollisionEngine();
    Collision2D::TileMap* tileMap = nullptr;
    if (engine && index > Collision2D::kTileMapBase && index < Collision2D::kDynamicObjectBase)
        tileMap = engine->GetTileMap(collisionId);
    // A missing tile map is reported as an explicit nil, whereas ScriptGetCollisionObject returns
    // no value at all.
    if (tileMap)
        tileMap->PushToScript(state);
    else
        lua_pushnil(state);
    return 1;
}

// No value comes back when arguments are missing or the first is not a set of mass properties.
// False means the call was well formed but the object already has a body or there is no engine.
int GameObject::ScriptAddPhysicalProperties(lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    const Physics2D::MassProperties* properties = Physics2D::MassProperties::FromScript(state, 1);
    const int32_t solverType = ToScriptInt(state, 2);
    if (!properties)
        return 0;
    return PushFlag(state, AddPhysicalProperties(*properties, solverType));
}

int GameObject::ScriptRemovePhysicalProperties(lua_State* state) {
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    // RemoveRigidBody returns nothing, so the body is looked up beforehand to have a result for
    // the script. In the false case physicsId keeps its value.
    if (!engine || !engine->GetRigidBody(physicsId))
        return PushFlag(state, false);
    RemoveRigidBody();
    return PushFlag(state, true);
}

// Replaces the whole set, unlike SetRigidBodyCenterOfMass. The script gets no result, so a bad
// argument or a missing engine passes silently.
int GameObject::ScriptSetMassProperties(lua_State* state) {
    const Physics2D::MassProperties* properties =
        HasArguments(state, 1) ? Physics2D::MassProperties::FromScript(state, 1) : nullptr;
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    if (properties && engine)
        engine->SetMassProperties(physicsId, *properties);
    return 0;
}

int GameObject::ScriptGetMassProperties(lua_State* state) {
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    Physics2D::MassProperties properties;
    if (!engine || !engine->GetMassProperties(physicsId, properties))
        return 0;
    // The properties are in a local variable that ends with this call, so the script must be given
    // a copy.
    Physics2D::MassProperties::PushScriptCopy(state, properties);
    return 1;
}

int GameObject::ScriptGetCenterOfMass(lua_State* state) {
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    Math::Point2D centre;
    if (!engine || !engine->GetRigidBodyCenterOfMass(physicsId, centre))
        return 0;
    return LuaPushPoint2D(state, centre.x, centre.y);
}

int GameObject::ScriptSetVelocity(lua_State* state) {
    Math::Vector2D velocity;
    if (!ReadVectorArgument(state, velocity))
        return 0;
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    return PushFlag(state, engine && engine->SetRigidBodyVelocity(physicsId, velocity));
}

int GameObject::ScriptGetVelocity(lua_State* state) {
    Math::Vector2D velocity;
    if (!ReadVelocity(velocity))
        return 0;
    return LuaPushVector2D(state, velocity.x, velocity.y);
}

int GameObject::ScriptSetAngularVelocity(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const float degreesPerSecond = CheckFloat(state, 1);
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    return PushFlag(state, engine && engine->SetRigidBodyAngularVelocity(physicsId, degreesPerSecond));
}

int GameObject::ScriptGetAngularVelocity(lua_State* state) {
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    float degreesPerSecond = 0.0f;
    // The value is set back to zero on failure, so whatever a failed call may have left in it does
    // not reach the script. An object without a body thus reads as not turning.
    if (!engine || !engine->GetRigidBodyAngularVelocity(physicsId, degreesPerSecond))
        degreesPerSecond = 0.0f;
    return PushNumber(state, degreesPerSecond);
}

int GameObject::ScriptSetSpeed(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const float speed = CheckFloat(state, 1);
    Math::Vector2D velocity;
    if (!ReadVelocity(velocity))
        return PushFlag(state, false);
    // A body at rest has no direction and stays at rest.
    velocity.Normalize();
    // Keeps the direction and replaces the length: velocity (3, 4) with speed 10 becomes (0.6,
    // 0.8) and then (6, 8). A negative speed turns the body round.
    CurrentPhysicsEngine()->SetRigidBodyVelocity(physicsId, Math::Vector2D(velocity.x * speed, velocity.y * speed));
    return PushFlag(state, true);
}

int GameObject::ScriptGetSpeed(lua_State* state) {
    Math::Vector2D velocity;
    // Without a body the speed is 0, so a script cannot tell that case from a body at rest by this
    // value; ScriptGetVelocity returns no value instead.
    return PushNumber(state, ReadVelocity(velocity) ? velocity.Length() : 0.0f);
}

int GameObject::ScriptSetVelocityDirection(lua_State* state) {
    Math::Vector2D direction;
    if (!ReadVectorArgument(state, direction))
        return 0;
    Math::Vector2D velocity;
    if (!ReadVelocity(velocity))
        return PushFlag(state, false);
    // The speed is taken from the old velocity before it is replaced. Velocity (3, 4) has length
    // 5, so direction (0, 2) is normalized to (0, 1) and gives (0, 5). A body at rest has speed 0
    // and does not start moving.
    const float speed = velocity.Length();
    direction.Normalize();
    CurrentPhysicsEngine()->SetRigidBodyVelocity(physicsId, Math::Vector2D(direction.x * speed, direction.y * speed));
    return PushFlag(state, true);
}

int GameObject::ScriptGetVelocityDirection(lua_State* state) {
    Math::Vector2D velocity;
    if (!ReadVelocity(velocity))
        return 0;
    velocity.Normalize();
    return LuaPushVector2D(state, velocity.x, velocity.y);
}

int GameObject::ScriptAddForce(lua_State* state) {
    Physics2D::Force* force = HasArguments(state, 1) ? Physics2D::Script::ToForce(state, 1) : nullptr;
    if (!force)
        return 0;
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    uint32_t forceIndex = 0;
    // The engine call needs somewhere to put the force's index, but the script is told only
    // whether the force was added.
    return PushFlag(state, engine && engine->AddRigidBodyForce(physicsId, force, forceIndex));
}

int GameObject::ScriptRemoveForce(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const uint32_t forceIndex = Physics2D::Script::IndexArgument(state, 1);
    Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine();
    return PushFlag(state, engine && engine->RemoveRigidBodyForce(physicsId, forceIndex));
}

int GameObject::ScriptRemoveAllForces(lua_State*) {
    if (Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine())
        engine->RemoveAllRigidBodyForces(physicsId);
    return 0;
}

int GameObject::ScriptGetPhysicsId(lua_State* state) { return PushNumber(state, physicsId); }

// ---- Script methods: collision results ------------------------------------------------------

int GameObject::ScriptGetNumberOfCollidedSprites(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    return PushNumber(state, GetCollisionQuery().GetNumberOfCollidedSprites(lua_toboolean(state, 1) != 0));
}

int GameObject::ScriptGetNumberOfCollidedCircles(lua_State* state) {
    return PushNumber(state, GetCollisionQuery().GetNumberOfCollidedCircles());
}

int GameObject::ScriptGetNumberOfCollidedLineSegments(lua_State* state) {
    return PushNumber(state, GetCollisionQuery().GetNumberOfCollidedLineSegments());
}

int GameObject::ScriptGetNumberOfCollidedTileMaps(lua_State* state) {
    return PushNumber(state, GetCollisionQuery().GetNumberOfCollidedTileMaps());
}

int GameObject::ScriptGetCollidedSprite(lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    const int32_t index = ToScriptInt(state, 1);
    // The flag chooses between the geometry hits and the bounding rectangle hits, so an index is
    // meaningful only with the same flag that was used to ask for the number of sprites.
    GameObject* partner = GetCollisionQuery().GetCollidedSprite(index, lua_toboolean(state, 2) != 0);
    if (!partner)
        return 0;
    partner->PushToScript(state);
    return 1;
}

int GameObject::ScriptGetCollidedTileMap(lua_State*) { return 0; }

int GameObject::ScriptIsCollidedWithSprite(lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    const char* wanted = luaL_checkstring(state, 1);
    const bool geometry = lua_toboolean(state, 2) != 0;
    const CollisionQuery query = GetCollisionQuery();
    // Count and lookup use the same flag, because the two kinds of hits are separate lists with
    // their own lengths.
    const int32_t count = query.GetNumberOfCollidedSprites(geometry);
    for (int32_t i = 0; i < count; ++i) {
        const GameObject* partner = query.GetCollidedSprite(i, geometry);
        // A hit whose partner object cannot be found is passed over, and the search goes on. Names
        // need not be unique: the first partner with the wanted name settles it.
        if (partner && partner->GetName() == wanted)
            return PushFlag(state, true);
    }
    return PushFlag(state, false);
}

int GameObject::ScriptIsCollidedWithSpriteLineSegment(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const uint32_t userId = Collision2D::ScriptNumberToBits32(luaL_checknumber(state, 1));
    const Collision2D::CollisionResults* results = GetCollisionQuery().GetResults();
    // Each geometry hit stands for one partner and has its own list of line segments, so the id is
    // searched partner by partner. It does not tell which partner matched, and two partners using
    // the same user id are not told apart.
    for (int32_t i = 0; results && i < results->geometryHits.GetCurrentNumber(); ++i) {
        if (AnyUserId(results->geometryHits.GetEntry(i).lineSegments, userId))
            return PushFlag(state, true);
    }
    return PushFlag(state, false);
}

int GameObject::ScriptIsCollidedWithSpriteCircle(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const uint32_t userId = Collision2D::ScriptNumberToBits32(luaL_checknumber(state, 1));
    const Collision2D::CollisionResults* results = GetCollisionQuery().GetResults();
    for (int32_t i = 0; results && i < results->geometryHits.GetCurrentNumber(); ++i) {
        if (AnyUserId(results->geometryHits.GetEntry(i).circles, userId))
            return PushFlag(state, true);
    }
    return PushFlag(state, false);
}

int GameObject::ScriptIsCollidedWithLineSegment(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const uint32_t userId = Collision2D::ScriptNumberToBits32(luaL_checknumber(state, 1));
    const Collision2D::CollisionResults* results = GetCollisionQuery().GetResults();
    // Looks at the static line segments of the results; segments that belong to another object are
    // covered by ScriptIsCollidedWithSpriteLineSegment.
    return PushFlag(state, results && AnyUserId(results->lineSegmentHits, userId));
}

int GameObject::ScriptIsCollidedWithCircle(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const uint32_t userId = Collision2D::ScriptNumberToBits32(luaL_checknumber(state, 1));
    const Collision2D::CollisionResults* results = GetCollisionQuery().GetResults();
    return PushFlag(state, results && AnyUserId(results->circleHits, userId));
}

int GameObject::ScriptIsCollidedWithTileMap(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const char* wanted = luaL_checkstring(state, 1);
    const Collision2D::CollisionResults* results = GetCollisionQuery().GetResults();
    Collision2D::CollisionEngine* engine = CurrentCollisionEngine();
    // The hit holds just the tile map's id, so the name is reached in two steps, from the id to
    // the tile map in the engine and from there to its game object. A hit that fails at either
    // step is skipped, and without an engine the answer is false.
    for (int32_t i = 0; results && engine && i < results->tileMapHits.GetCurrentNumber(); ++i) {
        const Collision2D::TileMap* tileMap =
            engine->GetTileMap(static_cast<Collision2D::ObjectId>(results->tileMapHits.GetEntry(i).id));
        const GameObject* owner = tileMap ? tileMap->GetGameObject() : nullptr;
        if (owner && owner->GetName() == wanted)
            return PushFlag(state, true);
    }
    return PushFlag(state, false);
}

// Tells whether one of this object's own elements was hit, optionally by a partner element with a
// given user id. The circle flag selects the kind of this object's element, not the partner's,
// which is why hits on both circles and line segments are searched.
int GameObject::IsMyElementCollided(lua_State* state, bool circle) {
    if (!HasArguments(state, 1))
        return 0;
    const int32_t mine = Collision2D::ScriptNumberToInt32(luaL_checknumber(state, 1));
    // The second argument is optional. A separate flag records whether it was given, so that 0
    // stays usable as a real partner id.
    const bool withOther = HasArguments(state, 2);
    const uint32_t other = withOther ? Collision2D::ScriptNumberToBits32(luaL_checknumber(state, 2)) : 0;
    const auto own = [circle](const Collision2D::ContactRecord& hit) {
        return circle ? hit.myCircleUserId : hit.myLineSegmentUserId;
    };
    const auto partnerMatches = [withOther, other](const Collision2D::ContactRecord& hit) {
        return !withOther || hit.userId == other;
    };
    // Static hits name this object's element per contact point.
    const auto anyPoint = [&](const auto& hits) {
        for (int32_t i = 0; i < hits.GetCurrentNumber(); ++i) {
            const Collision2D::ContactRecord& hit = hits.GetEntry(i);
            // The count limits how many of the per-point entries are read, and it is held between
            // 0 and 4: 6 becomes 4 and -1 becomes 0. With 2 points and own ids 3 and 7, element 7
            // matches at j = 1; with 1 point it does not.
            const int32_t points = std::min(std::max(hit.numberOfIntersectedPoints, 0), 4);
            for (int32_t j = 0; j < points; ++j) {
                // Both conditions must hold for the same hit. Testing them over the whole list
                // separately would combine this object's element from one hit with the partner
                // from another.
                if (own(hit)[j] == mine && partnerMatches(hit))
                    return true;
            }
        }
        return false;
    };
    // A partial hit of two objects names it in its first entry.
    const auto firstEntry = [&](const auto& hits) {
        for (int32_t i = 0; i < hits.GetCurrentNumber(); ++i) {
            // The number of contact points is not consulted here, since the id is in entry 0
            // whatever that number is.
            if (own(hits.GetEntry(i))[0] == mine && partnerMatches(hits.GetEntry(i)))
                return true;
        }
        return false;
    };
    const Collision2D::CollisionResults* results = GetCollisionQuery().GetResults();
    if (!results)
        return PushFlag(state, false);
    // The static hits are tried first and end the search on a match; the hits with other objects
    // follow, partner by partner.
    if (anyPoint(results->circleHits) || anyPoint(results->lineSegmentHits))
        return PushFlag(state, true);
    for (int32_t i = 0; i < results->geometryHits.GetCurrentNumber(); ++i) {
        const Collision2D::DGEO_C& hit = results->geometryHits.GetEntry(i);
        if (firstEntry(hit.circles) || firstEntry(hit.lineSegments))
            return PushFlag(state, true);
    }
    return PushFlag(state, false);
}

int GameObject::ScriptIsMyLineSegmentCollided(lua_State* state) { return IsMyElementCollided(state, false); }

int GameObject::ScriptIsMyCircleCollided(lua_State* state) { return IsMyElementCollided(state, true); }

int GameObject::ScriptGetTileMapNewEntries_UsingBoundingRectangle(lua_State* state) {
    // Takes six arguments: id, cell x, cell y, side, hit index and first entry. No hot spot is
    // asked for, so that filter stays at its "any" value.
    return PushTileMapEntries(state, GetCollisionQuery(), &Collision2D::TMAP_C::newEntries, false, true);
}

int GameObject::ScriptGetTileMapStaticEntries_UsingBoundingRectangle(lua_State* state) {
    return PushTileMapEntries(state, GetCollisionQuery(), &Collision2D::TMAP_C::staticEntries, false, true);
}

int GameObject::ScriptGetTileMapNewEntries_UsingHotSpot(lua_State* state) {
    // The longest form, with seven arguments, since both the hot spot and the side are given.
    return PushTileMapEntries(state, GetCollisionQuery(), &Collision2D::TMAP_C::newEntries, true, true);
}

int GameObject::ScriptGetTileMapStaticEntries_UsingHotSpot(lua_State* state) {
    // Static entries by hot spot are not filtered by side, so six arguments are needed and the hit
    // index is the fifth, directly after cell y.
    return PushTileMapEntries(state, GetCollisionQuery(), &Collision2D::TMAP_C::staticEntries, true, false);
}

int GameObject::ScriptGetCollidedCircleData(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    return PushRecordOrNil(state, GetCollisionQuery().GetCircleHit(ToScriptInt(state, 1)), &Collision2D::PushCIR_C);
}

int GameObject::ScriptGetCollidedLineSegmentData(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    return PushRecordOrNil(state, GetCollisionQuery().GetLineSegmentHit(ToScriptInt(state, 1)),
                           &Collision2D::PushLNS_C);
}

int GameObject::ScriptGetCollidedTileMapData(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    // An index outside the used hits, or results that are not there, gives nil; no value at all is
    // returned only when the argument is missing.
    return PushRecordOrNil(state, TileMapHit(GetCollisionQuery(), ToScriptInt(state, 1)), &Collision2D::PushTMAP_C);
}

int GameObject::ScriptGetCollidedSpriteData(lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    const int32_t index = ToScriptInt(state, 1);
    const CollisionQuery query = GetCollisionQuery();
    // The two kinds of hits have different record types and so different tables. The script must
    // read the fields that belong to the flag it passed, and count the hits with that same flag.
    if (lua_toboolean(state, 2))
        return PushRecordOrNil(state, query.GetSpriteHit(index), &Collision2D::PushDGEO_C);
    return PushRecordOrNil(state, query.GetRectangleHit(index), &Collision2D::PushBRECT_C);
}

}  // namespace Quarrow
