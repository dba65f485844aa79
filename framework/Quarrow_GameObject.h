#pragma once
// The base of every object in a level's scene: a name and an ID, a 2D
// transform carried into a scene-graph node of its own, mounted objects that
// follow its moves, a modulation colour and an opacity, a life time, the ids
// of its collision object and rigid body, and an optional script with hooks.
// A layer starts, ticks, ends and disposes it.
//
// Stream layout (Save and Load through Core::File; f32 and u32 4 bytes,
// points as two f32, colours as R, G, B, A f32):
//   position, centre        point each
//   rotation                f32 (degrees)
//   mount count             u32, then each mount as an object
//   mount support, layer    object each
//   name                    string
//   scale X, scale Y        f32 each
//   opacity                 f32
//   modulation colour       colour
//   node visible            u8
//   life time, age, z-order f32 each
//   ID, collision id, physics id               u32 each
//   destroyed, destroy requested, transform enabled, disposed,
//   script hooks enabled    u8 each
//   script name             string
//   script cloned, script loaded               u8 each
//   with running script hooks: each managed object's own Save data in order,
//   then the script's "Save"
// The script name must be a plain file name; any other name reads as none.
//
// The network full state and update are laid out in
// Quarrow_GameObjectNetwork.cpp; the rigid body and the collision result
// queries live in Quarrow_GameObjectPhysics.cpp.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Collision_ObjectId.h"
#include "Core_Object.h"
#include "Core_Script.h"
#include "Engine_TransformationGroup.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"
#include "Quarrow_CollisionQuery.h"
#include "Quarrow_LuaScript.h"
#include "Quarrow_NetObjectID.h"

namespace Collision2D {
class CollisionEngine;
class DynamicObject;
}  // namespace Collision2D

namespace Physics2D {
class MassProperties;
class RigidBody;
}  // namespace Physics2D

namespace Quarrow {

class Layer;
class QwPlayer;

class GameObject : public Core::Object {
    CORE_DECLARE_CLASS(GameObject)
public:
    static constexpr const char* kScriptName = "GameObject";
    // The table in its fixed order; the subclasses' tables start with it.
    static const ScriptMethodEntry scriptMethods[];
    static const size_t kScriptMethodCount;

    GameObject();
    // The copy that templates are cloned by: a new ID, node and collision
    // object, no layer, no mounts.
    GameObject(const GameObject& source);
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    ScriptObject* GetScript() override { return script; }
    void PushToScript(lua_State* state) override;
    GameObject* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // ---- Slots in their fixed order --------------------------------------------
    virtual void Destroy();
    virtual void ReservedHook() {}
    virtual void NetworkSave(Core::File& file);
    virtual void NetworkLoad(Core::File& file);
    virtual bool ReservedQuery() { return true; }
    virtual void NetworkSyncSend(Core::File& file);
    virtual void NetworkSyncReceive(Core::File& file);
    virtual void OnStart();
    virtual void OnEnd();
    virtual void Tick(float dt);
    virtual void Update(float dt);
    virtual void CreateComponentManager() {}
    virtual void Dispose();
    virtual void PostUpdate(float) {}
    virtual void PrePhysicsUpdate(float) {}
    virtual void ReservedUpdateHook(float) {}
    virtual void ApplyModulationColor(float) {}
    virtual void ReservedFinalHook() {}

    // ---- Identity ------------------------------------------------------------------
    void SetName(const std::string& newName);
    const std::string& GetName() const { return name; }
    uint32_t GetID() const { return id; }
    static void ResetIdCounter();
    static uint32_t GetIdCounter();
    static void SetIdCounter(uint32_t value);

    // ---- Layer and lifetime --------------------------------------------------------
    Layer* GetLayer() const { return layer; }
    void SetLayer(Layer* holder) { layer = holder; }
    bool IsDestroyed() const { return destroyed; }
    bool IsDestroyRequested() const { return destroyRequested; }
    void SetLifeTime(float seconds) { lifeTime = seconds; }
    float GetLifeTime() const { return lifeTime; }
    float GetAge() const { return age; }

    // ---- Transform -----------------------------------------------------------------
    const Math::Point2D& GetPosition() const { return position; }
    float GetPositionX() const { return position.x; }
    float GetPositionY() const { return position.y; }
    void SetPosition(const Math::Point2D& point);
    void SetPositionXY(float x, float y) { SetPosition(Math::Point2D(x, y)); }
    void SetPositionX(float x) { SetPosition(Math::Point2D(x, position.y)); }
    void SetPositionY(float y) { SetPosition(Math::Point2D(position.x, y)); }
    void SetOldPosition(const Math::Point2D& point);
    void SetOldPositionXY(float x, float y) { SetOldPosition(Math::Point2D(x, y)); }
    float GetRotationAngle() const { return rotation; }
    void SetRotationAngle(float degrees);
    void SetOldRotationAngle(float degrees);
    void SetDirectionX(float x);
    void SetDirectionY(float y);
    void SetScale(float x, float y);
    void SetScaleX(float x);
    void SetScaleY(float y);
    float GetScaleX() const { return scaleX; }
    float GetScaleY() const { return scaleY; }
    void SetCenter(const Math::Point2D& point);
    const Math::Point2D& GetCenter() const { return center; }
    void SetZOrder(float z);
    float GetZOrder() const { return zOrder; }
    void UpdateTransform();

    // ---- Appearance ----------------------------------------------------------------
    void SetVisible(bool visible);
    bool GetVisible() const;
    void SetOpacity(float value) { opacity = value; }
    float GetOpacity() const { return opacity; }
    void SetModulationColor(const Math::Color& color) { modulationColor = color; }
    const Math::Color& GetModulationColor() const { return modulationColor; }
    Engine::TransformationGroup* GetNode() const { return node; }

    // ---- Mounts ----------------------------------------------------------------------
    // False for the object itself or an object this one is mounted on (a
    // cycle); a child mounted elsewhere leaves its old support first.
    bool Mount(GameObject* child);
    void UnMount(GameObject* child);
    size_t GetMountsCount() const { return mounts.size(); }
    // Null outside 0 .. count - 1.
    GameObject* GetMount(size_t index) const { return index < mounts.size() ? mounts[index] : nullptr; }
    GameObject* GetMountSupport() const { return mountSupport; }

    // ---- Managed objects and scripts ----------------------------------------------
    // Held counted until Dispose.
    void AddManagedObject(GameObject* object, const std::string& objectName);
    size_t GetManagedObjectsCount() const { return managedObjects.size(); }
    void SetScript(const std::string& fileName) { scriptName = fileName; }
    const std::string& GetScriptName() const { return scriptName; }
    void SetScriptHooksEnabled(bool enabled) { scriptHooksEnabled = enabled; }
    bool GetScriptHooksEnabled() const { return scriptHooksEnabled; }
    bool IsScriptCloned() const { return scriptCloned; }
    void RunScript(bool skipConstructor = false);
    // The stream the network layer points the object at while it saves or
    // loads it; null otherwise.
    void SetNetworkStream(Core::File* stream) { networkStream = stream; }
    Core::File* GetNetworkStream() const { return networkStream; }

    // ---- Collision and physics ----------------------------------------------------
    Collision2D::ObjectId AddCollision(Collision2D::MainCollisionObject* object, uint8_t layerIndex);
    Collision2D::DynamicObject* GetCollisionObject() const;
    Collision2D::ObjectId GetCollisionId() const { return collisionId; }
    uint32_t GetPhysicsId() const { return physicsId; }
    CollisionQuery GetCollisionQuery() const;
    bool ObjectInCollision() const;
    // Gives the object a rigid body at its place; false when it has one.
    bool AddPhysicalProperties(const Physics2D::MassProperties& massProperties, int32_t solverType);
    // Gives every body of the list the callbacks that write its place back
    // into its object (loaded bodies come without them).
    static void RestoreRigidBodyCallbacks(const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies);

    // ---- Networking ----------------------------------------------------------------
    // The network identity; null while the object is not networked.
    bool IsNetworked() const { return networkIdentity != nullptr; }
    // Networked while this machine runs a network game and is not its host:
    // a replica that its host's updates drive.
    bool IsRemoteDriven() const;
    NetObjectID* GetNetworkIdentity() const { return networkIdentity.Get(); }
    void SetNetworkIdentity(NetObjectID* identity) { networkIdentity = identity; }
    // The base net object this one was cloned from (or is).
    const std::string& GetNetworkBaseName() const { return networkBaseName; }
    void SetNetworkBaseName(const std::string& baseName) { networkBaseName = baseName; }
    const Math::Point2D& GetNetworkTargetPosition() const { return networkTargetPosition; }
    float GetNetworkTargetRotation() const { return networkTargetRotation; }
    bool IsFirstSyncPending() const { return firstSyncPending; }
    // Makes the player (the local player for null) the owner; nothing is
    // sent. False when the object is not networked.
    bool ChangeNetworkOwner(QwPlayer* player);
    // Moves a replica half-way toward the last place and rotation received;
    // a replica's Tick does this instead of ageing and updating.
    void ApproachNetworkTarget();

protected:
    // The script when its hooks may run.
    LuaScript* GetHookScript() const;
    // Calls the copy's script global "OnClone" with the source when this copy
    // came from a running script; failures are ignored.
    void CallCloneHook(const GameObject& source);
    // The shared "Clone" script method: the copy, its script loaded from this
    // object's compiled script, pushed for the caller.
    int ScriptClone(lua_State* state);
    int ScriptSaveNetworkData(lua_State* state);
    int ScriptLoadNetworkData(lua_State* state);

    // A subclass's table: this table without the names listed, then the
    // extra entries, headed by the script name and ended by a null entry.
    static std::vector<ScriptMethodEntry> DerivedScriptTable(const char* scriptName,
                                                             std::initializer_list<const char*> without,
                                                             std::initializer_list<ScriptMethodEntry> extra);

    int ScriptObjectFunction(lua_State* state);
    int ScriptAddManagedObject(lua_State* state);
    int ScriptMount(lua_State* state);
    int ScriptGetMount(lua_State* state);
    int ScriptUnMount(lua_State* state);
    int ScriptGetMountsCount(lua_State* state);
    int ScriptIsMounted(lua_State* state);
    int ScriptGetMountSupport(lua_State* state);
    int ScriptGetLayer(lua_State* state);
    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptGetID(lua_State* state);
    int ScriptSetLifeTime(lua_State* state);
    int ScriptGetLifeTime(lua_State* state);
    int ScriptGetAge(lua_State* state);
    int ScriptResetAge(lua_State* state);
    int ScriptSetVisible(lua_State* state);
    int ScriptGetVisible(lua_State* state);
    int ScriptDestroy(lua_State* state);
    int ScriptIsDestroyed(lua_State* state);
    int ScriptSetPosition(lua_State* state);
    int ScriptSetPositionX(lua_State* state);
    int ScriptSetPositionY(lua_State* state);
    int ScriptGetPosition(lua_State* state);
    int ScriptGetPositionX(lua_State* state);
    int ScriptGetPositionY(lua_State* state);
    int ScriptSetOldPosition(lua_State* state);
    int ScriptSetZOrder(lua_State* state);
    int ScriptGetZOrder(lua_State* state);
    int ScriptSetRotationAngle(lua_State* state);
    int ScriptSetOldRotationAngle(lua_State* state);
    int ScriptGetRotationAngle(lua_State* state);
    int ScriptSetDirection(lua_State* state);
    int ScriptSetDirectionX(lua_State* state);
    int ScriptSetDirectionY(lua_State* state);
    int ScriptGetDirection(lua_State* state);
    int ScriptGetDirectionX(lua_State* state);
    int ScriptGetDirectionY(lua_State* state);
    int ScriptSetScale(lua_State* state);
    int ScriptSetScaleX(lua_State* state);
    int ScriptSetScaleY(lua_State* state);
    int ScriptGetScale(lua_State* state);
    int ScriptGetScaleX(lua_State* state);
    int ScriptGetScaleY(lua_State* state);
    int ScriptSetCenter(lua_State* state);
    int ScriptSetCenterX(lua_State* state);
    int ScriptSetCenterY(lua_State* state);
    int ScriptGetCenter(lua_State* state);
    int ScriptGetCenterX(lua_State* state);
    int ScriptGetCenterY(lua_State* state);
    int ScriptSetModulationColor(lua_State* state);
    int ScriptSetModulationR(lua_State* state);
    int ScriptSetModulationG(lua_State* state);
    int ScriptSetModulationB(lua_State* state);
    int ScriptGetModulationColor(lua_State* state);
    int ScriptGetModulationR(lua_State* state);
    int ScriptGetModulationG(lua_State* state);
    int ScriptGetModulationB(lua_State* state);
    int ScriptSetOpacity(lua_State* state);
    int ScriptGetOpacity(lua_State* state);
    int ScriptSetScript(lua_State* state);
    int ScriptRunScript(lua_State* state);

    int ScriptAddCollision(lua_State* state);
    int ScriptRemoveCollision(lua_State* state);
    int ScriptObjectInCollision(lua_State* state);
    int ScriptGetCollisionId(lua_State* state);
    int ScriptGetCollisionObject(lua_State* state);
    int ScriptGetTileMapCollisionObject(lua_State* state);
    int ScriptAddPhysicalProperties(lua_State* state);
    int ScriptRemovePhysicalProperties(lua_State* state);
    int ScriptSetMassProperties(lua_State* state);
    int ScriptGetMassProperties(lua_State* state);
    int ScriptGetCenterOfMass(lua_State* state);
    int ScriptSetVelocity(lua_State* state);
    int ScriptGetVelocity(lua_State* state);
    int ScriptSetAngularVelocity(lua_State* state);
    int ScriptGetAngularVelocity(lua_State* state);
    int ScriptSetSpeed(lua_State* state);
    int ScriptGetSpeed(lua_State* state);
    int ScriptSetVelocityDirection(lua_State* state);
    int ScriptGetVelocityDirection(lua_State* state);
    int ScriptAddForce(lua_State* state);
    int ScriptRemoveForce(lua_State* state);
    int ScriptRemoveAllForces(lua_State* state);
    int ScriptGetPhysicsId(lua_State* state);
    int ScriptGetNumberOfCollidedSprites(lua_State* state);
    int ScriptGetNumberOfCollidedCircles(lua_State* state);
    int ScriptGetNumberOfCollidedLineSegments(lua_State* state);
    int ScriptGetNumberOfCollidedTileMaps(lua_State* state);
    int ScriptGetCollidedSprite(lua_State* state);
    int ScriptGetCollidedTileMap(lua_State* state);
    int ScriptIsCollidedWithSprite(lua_State* state);
    int ScriptIsCollidedWithSpriteLineSegment(lua_State* state);
    int ScriptIsCollidedWithSpriteCircle(lua_State* state);
    int ScriptIsCollidedWithLineSegment(lua_State* state);
    int ScriptIsCollidedWithCircle(lua_State* state);
    int ScriptIsCollidedWithTileMap(lua_State* state);
    int ScriptIsMyLineSegmentCollided(lua_State* state);
    int ScriptIsMyCircleCollided(lua_State* state);
    int ScriptGetTileMapNewEntries_UsingBoundingRectangle(lua_State* state);
    int ScriptGetTileMapStaticEntries_UsingBoundingRectangle(lua_State* state);
    int ScriptGetTileMapNewEntries_UsingHotSpot(lua_State* state);
    int ScriptGetTileMapStaticEntries_UsingHotSpot(lua_State* state);
    int ScriptGetCollidedCircleData(lua_State* state);
    int ScriptGetCollidedLineSegmentData(lua_State* state);
    int ScriptGetCollidedTileMapData(lua_State* state);
    int ScriptGetCollidedSpriteData(lua_State* state);

    int ScriptGetNetworkKeyboard(lua_State* state);
    int ScriptGetNetworkMouse(lua_State* state);
    int ScriptGetNetworkOwner(lua_State* state);
    int ScriptChangeNetworkOwner(lua_State* state);

private:
    // Moves a mounted object with its support (pivot, offset, angle in degrees).
    void MoveMounted(const Math::Point2D& pivot, const Math::Vector2D& offset, float angle);
    void PlaceCollisionObject(bool old);
    // The rigid body callbacks: after integration, and after the position
    // pass moved the body.
    static void FollowRigidBody(Physics2D::RigidBody* body, void* object);
    static void FollowRigidBodyAfterCollision(Physics2D::RigidBody* body, void* object);
    // Passes the position and/or rotation on to the rigid body.
    void PlaceRigidBody(bool place, bool turn);
    void SetRigidBodyCenterOfMass(const Math::Point2D& point);
    void RemoveRigidBody();
    // The velocity of the rigid body, or false without one.
    bool ReadVelocity(Math::Vector2D& velocity) const;
    // "IsMyLineSegmentCollided" and "IsMyCircleCollided" over one of the two
    // own-element user id lists of the contact records.
    int IsMyElementCollided(lua_State* state, bool circle);
    // The owner of a networked object when it is a known player, else null.
    QwPlayer* FindNetworkOwner() const;
    // Unmounts every mount and leaves its own support.
    void DetachMounts();

    std::vector<Core::SmartPointer<GameObject>> managedObjects;
    std::vector<std::string> managedNames;
    bool scriptCloned = false;
    LuaScript* sharedScript = nullptr;
    LuaScript* script = nullptr;
    std::string scriptName;
    bool scriptHooksEnabled = false;
    bool scriptLoaded = false;
    Core::File* networkStream = nullptr;
    Core::SmartPointer<Engine::TransformationGroup> node;
    Math::Point2D position;
    Math::Point2D center;
    float rotation = 0.0f;
    std::vector<GameObject*> mounts;
    GameObject* mountSupport = nullptr;
    Layer* layer = nullptr;
    std::string name;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float opacity = 1.0f;
    Math::Color modulationColor{1.0f, 1.0f, 1.0f, 1.0f};
    float lifeTime = 0.0f;
    float age = 0.0f;
    float zOrder = 0.0f;
    uint32_t id;
    Collision2D::ObjectId collisionId = 0;
    uint32_t physicsId = 0;
    // Set while a rigid body callback moves the object.
    bool followingBody = false;
    bool destroyed = false;
    bool destroyRequested = false;
    bool transformEnabled = true;
    bool disposed = false;
    Math::Point2D networkTargetPosition;
    float networkTargetRotation = 0.0f;
    bool firstSyncPending = false;
    std::string networkBaseName = "0";
    Core::SmartPointer<NetObjectID> networkIdentity;
};

}  // namespace Quarrow
