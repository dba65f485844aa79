/*
 * Keeps one position, angle, scale and centre for an object and copies them to where they are
 * needed: the scene node, and the collision object and rigid body, both known here by id. A
 * position or angle setter stores its value, tells the engines, carries the mounted objects along,
 * then rebuilds the node's matrix. RunScript loads a Lua script whose hooks are called from Tick
 * and the lifetime and stream methods, while Lua calls back through the method table near the end.
 * Destroy requests removal from the layer; Dispose gives up the engine objects, the script and the
 * mount links. Save and Load share one fixed field order, and Load has to run the script before it
 * can fill the managed objects.
 */
#include "Quarrow_GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Core_File.h"
#include "Lua_ScriptEngine.h"
#include "Math_Matrix4x4.h"
#include "Physics_Engine.h"
#include "Quarrow_Game.h"
#include "Quarrow_GameEngines.h"
#include "Quarrow_Layer.h"
#include "Quarrow_ScriptArguments.h"
#include "Quarrow_ScriptValues.h"

namespace Quarrow {

CORE_DEFINE_CLASS(GameObject, "Quarrow::GameObject", "Quarrow_GameObject")

namespace {

// Rotation is stored in degrees, while the standard trigonometric functions take and return
// radians; these two factors are pi/180 and 180/pi.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// The id the next object gets. Both constructors take it and step it, so a clone never shares its
// source's id through construction. Load replaces an object's id with the one in the stream and
// leaves this counter as it is.
uint32_t g_idCounter = 0;

// Looked up at each call and not cached, so objects can be built, moved and disposed without a
// game; callers must test for null.
Collision2D::CollisionEngine* Collisions() {
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

// The point the matrix carries (x, y, 0) to.
Math::Point2D TransformPoint(const Math::Matrix4x4& matrix, const Math::Point2D& point) {
    Math::Vector3D out;
    Math::Matrix4x4::TransformPoint(out, matrix, Math::Vector3D(point.x, point.y, 0.0f));
    return Math::Point2D(out.x, out.y);
}

}  // namespace

// Ends by giving the node a matrix made from the initial field values, so the node does not have
// to wait for the first setter call.
GameObject::GameObject()
    : node(new ("Quarrow_GameObject", __LINE__) Engine::TransformationGroup()), id(g_idCounter++) {
    UpdateTransform();
}

// Copies the plain state, but not the layer or the mount links: the clone starts in no layer,
// mounted on nothing and carrying nothing. Collision object, rigid body, script and managed
// objects are duplicated in the body, because sharing their ids or pointers would let one object's
// Dispose take them from the other.
GameObject::GameObject(const GameObject& source)
    : Core::Object(),
      node(new ("Quarrow_GameObject", __LINE__) Engine::TransformationGroup()),
      position(source.position),
      center(source.center),
      rotation(source.rotation),
      name(source.name),
      scaleX(source.scaleX),
      scaleY(source.scaleY),
      opacity(source.opacity),
      modulationColor(source.modulationColor),
      lifeTime(source.lifeTime),
      age(source.age),
      zOrder(source.zOrder),
      id(g_idCounter++),
      destroyed(source.destroyed),
      destroyRequested(source.destroyRequested),
      transformEnabled(source.transformEnabled),
      disposed(source.disposed) {
    node->SetVisible(source.GetVisible(), true);
    scriptHooksEnabled = source.scriptHooksEnabled;
    scriptName = source.scriptName;
    scriptLoaded = source.scriptLoaded;
    // The position field is already copied by now, so the collision clone is placed where the
    // source stands and names this object as its owner.
    if (Collision2D::CollisionEngine* engine = Collisions())
        collisionId = engine->CloneObject(source.collisionId, position, this);
    // A physics id of 0 means no rigid body, so a source without one gives a clone without one.
    if (source.physicsId != 0)
        if (Physics2D::PhysicsEngine* engine = CurrentPhysicsEngine())
            physicsId = engine->CloneRigidBody(source.physicsId, this);
    // Refers to the source's own script even when the branch below makes no script for the clone.
    sharedScript = source.script;
    // With hooks enabled the clone needs its own script, since globals such as self differ between
    // the two objects. The script is only created here; ScriptClone loads the code into it.
    if (source.scriptHooksEnabled && source.script) {
        scriptCloned = true;
        script = LuaScript::Create();
        // Managed objects are cloned one by one, and the clone's script gets them under the same
        // global names, so it works on its own copies and not on the source's. The object and name
        // lists run in parallel: index i in one belongs to index i in the other.
        for (size_t i = 0; i < source.managedObjects.size(); ++i) {
            GameObject* copy = source.managedObjects[i]->Clone();
            managedNames.push_back(source.managedNames[i]);
            managedObjects.emplace_back(copy);
            script->SetGlobalObject(source.managedNames[i].c_str(), copy);
        }
    }
    UpdateTransform();
}

GameObject::~GameObject() {
    Dispose();
    // Mount links are plain pointers: they go with the object even when it
    // was already disposed (a stream may say so).
    DetachMounts();
}

// Cuts the links in both directions, downwards first and then upwards. Afterwards no other
// object's mount list or support pointer refers to this one.
void GameObject::DetachMounts() {
    // The children's pointers are cleared directly: calling UnMount here would erase from the list
    // while it is being walked.
    for (GameObject* mount : mounts)
        mount->mountSupport = nullptr;
    mounts.clear();
    // UnMount on the support also sets this object's mountSupport to null, so no further reset is
    // needed.
    if (mountSupport)
        mountSupport->UnMount(this);
}

void GameObject::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

GameObject* GameObject::Clone() const { return new ("Quarrow_GameObject", __LINE__) GameObject(*this); }

void GameObject::ResetIdCounter() { g_idCounter = 0; }

uint32_t GameObject::GetIdCounter() { return g_idCounter; }

// The next object built gets exactly this value: after SetIdCounter(40) the next two objects are
// 40 and 41.
void GameObject::SetIdCounter(uint32_t value) { g_idCounter = value; }

// ---- Lifetime -----------------------------------------------------------------------

void GameObject::Destroy() {
    // Does nothing for an object that is already disposed or already on its way out. Nothing is
    // released here; the engine objects and the script stay until Dispose.
    if (destroyed || destroyRequested)
        return;
    // The hook runs while the collision object, the body and the managed objects still exist.
    // Unlike OnStart, OnEnd and Update, it does not depend on scriptHooksEnabled.
    if (script && !script->IsNotLoaded())
        script->CallHook("Destroy");
    destroyRequested = true;
    if (layer)
        layer->RemoveGameObject(this);
}

// Releases what the object holds in the engines and leaves an empty shell: ids 0, no script, no
// layer, no mounts. The disposed flag makes a repeated call harmless, which the destructor relies
// on when Dispose was called earlier.
void GameObject::Dispose() {
    if (disposed)
        return;
    // The layer is only forgotten, not told; taking the object out of the layer's lists is what
    // Destroy asks for.
    layer = nullptr;
    destroyed = true;
    DetachMounts();
    if (Collision2D::CollisionEngine* engine = Collisions())
        engine->RemoveObject(collisionId);
    collisionId = 0;
    if (physicsId != 0)
        RemoveRigidBody();
    // The pointer is cleared right after the removal, so GetHookScript returns null from here on
    // and later hook calls do nothing.
    LuaScript::Remove(script);
    script = nullptr;
    // A layer may hold a managed object too: it goes with its last reference.
    managedObjects.clear();
    managedNames.clear();
    disposed = true;
}

// Returns the script only when hooks are enabled, a script exists and its code is loaded;
// otherwise null. Callers can therefore use the result without further checks.
LuaScript* GameObject::GetHookScript() const {
    return scriptHooksEnabled && script && !script->IsNotLoaded() ? script : nullptr;
}

// Runs the OnClone function of the clone's script with the source object as its argument. It
// applies only to an object whose copy constructor made it a script of its own.
void GameObject::CallCloneHook(const GameObject& source) {
    if (!scriptCloned || !script)
        return;
    // The stack height is noted so that it can be restored whatever is left on top: a value that
    // is not a function when OnClone is not defined, or the error message of a failed call.
    lua_State* thread = script->GetThread();
    const int top = lua_gettop(thread);
    lua_getfield(thread, LUA_GLOBALSINDEX, "OnClone");
    // The protected call keeps a script error from leaving this method. Its result is not looked
    // at, so a failing OnClone does not stop the cloning.
    if (lua_isfunction(thread, -1)) {
        const_cast<GameObject&>(source).PushToScript(thread);
        lua_pcall(thread, 1, 0, 0);
    }
    lua_settop(thread, top);
}

// Builds a method table for a derived class: its own name first, then this class's methods except
// those in without, then extra, then the null terminator. Listing "SetScale" in both without and
// extra, for example, replaces that method. The entries keep pointers to the names, not copies, so
// the text passed in must outlive the table.
std::vector<ScriptMethodEntry> GameObject::DerivedScriptTable(const char* scriptName,
                                                              std::initializer_list<const char*> without,
                                                              std::initializer_list<ScriptMethodEntry> extra) {
    std::vector<ScriptMethodEntry> table{{scriptName, nullptr}};
    // Starts at 1 because entry 0 carries the class name and not a method, and stops at the
    // terminator, whose name is null.
    for (const ScriptMethodEntry* entry = scriptMethods + 1; entry->name; ++entry) {
        const bool left = std::any_of(without.begin(), without.end(),
                                      [entry](const char* name) { return std::strcmp(name, entry->name) == 0; });
        if (!left)
            table.push_back(*entry);
    }
    table.insert(table.end(), extra.begin(), extra.end());
    table.push_back({nullptr, nullptr});
    return table;
}

void GameObject::OnStart() {
    if (LuaScript* hooks = GetHookScript())
        hooks->CallHook("OnStart");
}

void GameObject::OnEnd() {
    if (LuaScript* hooks = GetHookScript())
        hooks->CallHook("OnEnd");
}

// Tick calls this after the ageing step, so an object that has just expired gets no further
// Update.
void GameObject::Update(float dt) {
    if (LuaScript* hooks = GetHookScript())
        hooks->CallHook("Update", dt);
}

// Ages the object, then updates it, then applies its colour. With lifeTime 2 and dt 0.5 the age is
// exactly 2 after four ticks, which is not yet over the limit; the fifth tick makes it 2.5 and
// destroys the object.
void GameObject::Tick(float dt) {
    // A replica follows its host's updates and does not age.
    if (IsRemoteDriven()) {
        // The early return also skips Update, so the script's Update hook is not called for a
        // replica.
        ApproachNetworkTarget();
        ApplyModulationColor(dt);
        return;
    }
    // A lifeTime of 0 or less means no limit. The age stands still then, as it is only counted for
    // objects that can expire.
    if (lifeTime > 0.0f) {
        age += dt;
        if (age > lifeTime) {
            Destroy();
            return;
        }
    }
    Update(dt);
    ApplyModulationColor(dt);
}

// The layer hears of the change before the field is overwritten, and gets both names, the old one
// to find the entry by and the new one to replace it. An object without a layer just changes its
// field.
void GameObject::SetName(const std::string& newName) {
    if (newName == name)
        return;
    if (layer)
        layer->RenameGameObject(this, name, newName);
    name = newName;
}

// ---- Transform ------------------------------------------------------------------------

void GameObject::UpdateTransform() {
    // While the transform is disabled the node keeps its last matrix; the fields still change and
    // take effect at the next call after it is enabled.
    if (!transformEnabled)
        return;
    // Read from the last factor to the first: scale, move the centre to the origin, rotate, move
    // back, then go to the position. The result is position + R(S p - center), so the centre
    // always lands on the position. With position (10, 5), center (2, 1) and scale 1, local point
    // (2, 1) ends at (10, 5) at any angle. The centre is measured after scaling: at scale 2 the
    // point (1, 0.5) lands there instead.
    Math::Matrix4x4 matrix =
        Math::Matrix4x4::Translation(position.x - center.x, position.y - center.y, zOrder);
    matrix.Multiply(matrix, Math::Matrix4x4::Translation(center.x, center.y, 0.0f));
    matrix.Multiply(matrix, Math::Matrix4x4::RotationZ(rotation));
    matrix.Multiply(matrix, Math::Matrix4x4::Translation(-center.x, -center.y, 0.0f));
    matrix.Multiply(matrix, Math::Matrix4x4::Scaling(scaleX, scaleY, 1.0f));
    node->SetTransformation(matrix);
}

// Pushes position and angle together, where the setters push just the part they changed. The flag
// chooses whether they are written as the engine's old values or its current ones.
void GameObject::PlaceCollisionObject(bool old) {
    Collision2D::CollisionEngine* engine = Collisions();
    if (!engine)
        return;
    if (old) {
        engine->SetObjectOldPosition(collisionId, position);
        engine->SetObjectOldOrientation(collisionId, rotation);
    } else {
        engine->SetObjectPosition(collisionId, position);
        engine->SetObjectOrientation(collisionId, rotation);
    }
}

// Moves the object and takes its whole mount tree along by the same offset. From (10, 10) to (13,
// 14) the offset is (3, 4), so a mount at (20, 10) goes to (23, 14).
void GameObject::SetPosition(const Math::Point2D& point) {
    // Must be computed before position is overwritten, or the offset would be zero and the mounts
    // would stay behind.
    const Math::Vector2D offset(point.x - position.x, point.y - position.y);
    position = point;
    if (Collision2D::CollisionEngine* engine = Collisions())
        engine->SetObjectPosition(collisionId, position);
    PlaceRigidBody(true, false);
    for (GameObject* mount : mounts)
        mount->MoveMounted(position, offset, 0.0f);
    UpdateTransform();
}

// Differs from SetPosition only in the collision engine, where the old position is written instead
// of the current one. The mounts are moved by the same MoveMounted call, which writes their
// current position.
void GameObject::SetOldPosition(const Math::Point2D& point) {
    const Math::Vector2D offset(point.x - position.x, point.y - position.y);
    position = point;
    if (Collision2D::CollisionEngine* engine = Collisions())
        engine->SetObjectOldPosition(collisionId, position);
    PlaceRigidBody(true, false);
    for (GameObject* mount : mounts)
        mount->MoveMounted(position, offset, 0.0f);
    UpdateTransform();
}

// Turns the object and swings its mounts about its position by the same difference. Angles are not
// wrapped: going from 350 to 10 gives a difference of -340, which leaves mounts where +20 would,
// but lowers their stored angle by 340.
void GameObject::SetRotationAngle(float degrees) {
    const float delta = degrees - rotation;
    rotation = degrees;
    if (Collision2D::CollisionEngine* engine = Collisions())
        engine->SetObjectOrientation(collisionId, degrees);
    PlaceRigidBody(false, true);
    for (GameObject* mount : mounts)
        mount->MoveMounted(position, Math::Vector2D(0.0f, 0.0f), delta);
    UpdateTransform();
}

// As SetRotationAngle, but the collision engine gets the angle as its old orientation.
void GameObject::SetOldRotationAngle(float degrees) {
    const float delta = degrees - rotation;
    rotation = degrees;
    if (Collision2D::CollisionEngine* engine = Collisions())
        engine->SetObjectOldOrientation(collisionId, degrees);
    PlaceRigidBody(false, true);
    for (GameObject* mount : mounts)
        mount->MoveMounted(position, Math::Vector2D(0.0f, 0.0f), delta);
    UpdateTransform();
}

// Carries a mounted object along with the one that holds it: first a turn about the pivot, then a
// shift. With pivot (10, 10) and angle 180, a mount at (12, 10) goes to (8, 10) and its own angle
// grows by 180.
void GameObject::MoveMounted(const Math::Point2D& pivot, const Math::Vector2D& offset, float angle) {
    Collision2D::CollisionEngine* engine = Collisions();
    // SetPosition and SetOldPosition pass angle 0, so plain moves skip the matrix work and leave
    // the orientation alone; the pivot is not used then.
    if (angle != 0.0f) {
        // Moves the pivot to the origin, rotates there and moves back, so the distance from the
        // pivot is kept.
        Math::Matrix4x4 turn = Math::Matrix4x4::Translation(pivot.x, pivot.y, 0.0f);
        turn.Multiply(turn, Math::Matrix4x4::RotationZ(angle));
        turn.Multiply(turn, Math::Matrix4x4::Translation(-pivot.x, -pivot.y, 0.0f));
        position = TransformPoint(turn, position);
        rotation += angle;
        if (engine)
            engine->SetObjectOrientation(collisionId, rotation);
        PlaceRigidBody(false, true);
    }
    position.x += offset.x;
    position.y += offset.y;
    if (engine)
        engine->SetObjectPosition(collisionId, position);
    PlaceRigidBody(true, false);
    // Nested mounts get the same pivot, not this object's position, so the whole tree turns as one
    // rigid piece. The recursion ends because Mount refuses cycles.
    for (GameObject* mount : mounts)
        mount->MoveMounted(pivot, offset, angle);
    UpdateTransform();
}

// Keeps the sine of the current angle and replaces the cosine with x. At 90 degrees, x = 1 gives
// atan2(1, 1), that is 45 degrees. Only the angle is stored, so the direction read back has length
// 1 and its x is about 0.707.
void GameObject::SetDirectionX(float x) {
    const float r = rotation * kDegreesToRadians;
    SetRotationAngle(std::atan2(std::sin(r), x) * kRadiansToDegrees);
}

// The counterpart of SetDirectionX: the cosine is kept and the sine replaced. At 180 degrees, y =
// 1 gives atan2(1, -1), that is 135 degrees.
void GameObject::SetDirectionY(float y) {
    const float r = rotation * kDegreesToRadians;
    SetRotationAngle(std::atan2(y, std::cos(r)) * kRadiansToDegrees);
}

// Scale goes into the node's matrix only; this call tells neither the engines nor the mounts.
void GameObject::SetScale(float x, float y) {
    scaleX = x;
    scaleY = y;
    UpdateTransform();
}

void GameObject::SetScaleX(float x) {
    scaleX = x;
    UpdateTransform();
}

void GameObject::SetScaleY(float y) {
    scaleY = y;
    UpdateTransform();
}

// The centre serves three users: the collision object's offset, the body's centre of mass and the
// pivot of the matrix. The position stays, so the drawn content shifts: at angle 0, a centre
// changed from (0, 0) to (8, 8) moves it by (-8, -8).
void GameObject::SetCenter(const Math::Point2D& point) {
    center = point;
    if (Collision2D::CollisionEngine* engine = Collisions())
        engine->SetObjectOffset(collisionId, point);
    SetRigidBodyCenterOfMass(point);
    UpdateTransform();
}

// The order is the z translation of the matrix, so it reaches the node only through a rebuild.
void GameObject::SetZOrder(float z) {
    zOrder = z;
    UpdateTransform();
}

// Visibility lives in the node and has no field here, which is why the copy constructor and the
// stream carry it separately.
void GameObject::SetVisible(bool visible) { node->SetVisible(visible, true); }

bool GameObject::GetVisible() const { return node->IsVisible(); }

// ---- Mounts ----------------------------------------------------------------------------

bool GameObject::Mount(GameObject* child) {
    // Returns false for a null child or one that would close a cycle. Mounting changes only the
    // links; the child keeps its place and angle until this object next moves.
    if (!child)
        return false;
    // Walks from this object up through its supports. Finding the child there means it is this
    // object itself or already carries it, and accepting it would make MoveMounted recurse without
    // end.
    for (const GameObject* support = this; support; support = support->mountSupport) {
        if (support == child)
            return false;
    }
    // An object has at most one support, so it leaves the former one first. This also covers a
    // child already mounted here: it is taken out and appended again, not listed twice.
    if (child->mountSupport)
        child->mountSupport->UnMount(child);
    mounts.push_back(child);
    child->mountSupport = this;
    return true;
}

// An object that is not mounted here is left untouched, so its link to another support survives.
// Later mounts move down one place, which changes the indices that ScriptGetMount takes.
void GameObject::UnMount(GameObject* child) {
    const auto found = std::find(mounts.begin(), mounts.end(), child);
    if (found == mounts.end())
        return;
    child->mountSupport = nullptr;
    mounts.erase(found);
}

// ---- Scripts ---------------------------------------------------------------------------

void GameObject::AddManagedObject(GameObject* object, const std::string& objectName) {
    // Null is dropped before either list grows, which keeps objects and names the same length. The
    // name is not set as a global here; it is used when a clone hands its copies to its script.
    if (!object)
        return;
    managedObjects.emplace_back(object);
    managedNames.push_back(objectName);
}

// Loads the script named by scriptName and, unless told to skip it, calls its Constructor hook.
// The LuaScript is made first, so it exists even when the name is refused.
void GameObject::RunScript(bool skipConstructor) {
    if (!script)
        script = LuaScript::Create();
    // The name is appended to a directory below, so anything but a plain file name is reported and
    // not opened.
    if (!IsPlainFileName(scriptName)) {
        LuaScript::ReportLoadFailure(("cannot open script \"" + scriptName + "\"").c_str());
        return;
    }
    const std::string path = Game::GetDirectory() + "\\Resources\\Scripts\\" + scriptName;
    // When another object's script already came from this path, its code is taken over instead of
    // reading the file again. The test against script itself keeps a rerun from loading from its
    // own copy.
    sharedScript = LuaScript::FindByPath(path);
    // Set before the Constructor hook runs, so the hook can already use self.
    script->SetGlobalObject("self", this);
    if (sharedScript && sharedScript != script)
        script->LoadFromScript(*sharedScript);
    else
        script->LoadFile(path.c_str());
    // Records that a load was tried; whether it worked is asked with IsNotLoaded. Save writes this
    // flag, and Load reruns the script only when it is set.
    scriptLoaded = true;
    if (!skipConstructor)
        script->CallHook("Constructor");
}

// ---- Collision -------------------------------------------------------------------------

Collision2D::ObjectId GameObject::AddCollision(Collision2D::MainCollisionObject* object, uint8_t layerIndex) {
    // Returns the new id, or 0 for a null object or without an engine, in which case the present
    // collisionId is kept.
    Collision2D::CollisionEngine* engine = Collisions();
    if (!object || !engine)
        return 0;
    // The owner is set before the engine takes the object, so the engine never holds it without
    // one.
    object->SetGameObject(this);
    collisionId = engine->AddObject(object, layerIndex, position);
    return collisionId;
}

Collision2D::DynamicObject* GameObject::GetCollisionObject() const {
    Collision2D::CollisionEngine* engine = Collisions();
    return engine ? engine->GetDynamicObject(collisionId) : nullptr;
}

// Without an engine the query is built on null, so users have to test GetResults before reading
// hits, as ObjectInCollision does.
CollisionQuery GameObject::GetCollisionQuery() const {
    Collision2D::CollisionEngine* engine = Collisions();
    return CollisionQuery(engine ? engine->GetObjectCollisionResults(collisionId) : nullptr);
}

bool GameObject::ObjectInCollision() const {
    const CollisionQuery query = GetCollisionQuery();
    return query.GetResults() && query.GetResults()->HasHits();
}

// ---- Stream ----------------------------------------------------------------------------

void GameObject::Save(Core::File& file) const {
    // The stream has no field tags: the order and width of each value here must match Load
    // exactly, and a change in one needs the same change in the other. Flags are written as single
    // bytes.
    file << position.x << position.y << center.x << center.y << rotation;
    file << static_cast<uint32_t>(mounts.size());
    for (const GameObject* mount : mounts)
        file.WriteObject(mount);
    file.WriteObject(mountSupport);
    file.WriteObject(layer);
    file << name;
    file << scaleX << scaleY << opacity;
    Math::WriteColor(file, modulationColor);
    file << static_cast<uint8_t>(GetVisible());
    file << lifeTime << age << zOrder;
    file << id << collisionId << physicsId;
    file << static_cast<uint8_t>(destroyed) << static_cast<uint8_t>(destroyRequested)
         << static_cast<uint8_t>(transformEnabled) << static_cast<uint8_t>(disposed)
         << static_cast<uint8_t>(scriptHooksEnabled);
    file << scriptName;
    file << static_cast<uint8_t>(scriptCloned) << static_cast<uint8_t>(scriptLoaded);
    // Managed objects are written without a count. Load fills the ones the rerun script has added
    // by then, so the script has to add the same objects in the same order. The Save hook comes
    // last, as the Load hook does on reading.
    if (scriptHooksEnabled && script && !script->IsNotLoaded() && scriptLoaded) {
        for (const Core::SmartPointer<GameObject>& object : managedObjects)
            object->Save(file);
        script->CallHook("Save");
    }
}

void GameObject::Load(Core::File& file) {
    // The mount tree is rebuilt from each object's support alone, so that
    // mounts and supports always agree and a stream cannot make a cycle: a
    // mount read here attaches itself when its own support names this object.
    DetachMounts();
    file >> position.x >> position.y >> center.x >> center.y >> rotation;
    uint32_t count = 0;
    // A bad count ends the load here; the position, centre and angle already read stay in the
    // fields.
    if (!Core::ReadListCount(file, count))
        return;
    // Mounts, support and layer are plain references: one first met here
    // belongs to nobody yet, so the stream keeps it until it closes (a layer
    // list read later may take it).
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
        file.KeepUntilClosed(file.ReadObjectAs<GameObject>());
    // Mount is called on the support, so its cycle check applies to what the stream says: a
    // support that is this object or hangs below it is refused, and the object stays unmounted.
    GameObject* support = file.ReadObjectAs<GameObject>();
    file.KeepUntilClosed(support);
    if (support)
        support->Mount(this);
    // The layer that holds the object sets it while it loads its lists.
    file.KeepUntilClosed(file.ReadObjectAs<Layer>());
    file >> name;
    file >> scaleX >> scaleY >> opacity;
    Math::ReadColor(file, modulationColor);
    uint8_t visible = 1;
    file >> visible;
    file >> lifeTime >> age >> zOrder;
    // The ids replace those given at construction. They are only stored here; the engines are not
    // called.
    file >> id >> collisionId >> physicsId;
    // The five flags come in the order Save wrote them. They start at 0, so one that cannot be
    // read counts as false.
    uint8_t flags[5] = {};
    for (uint8_t& flag : flags)
        file >> flag;
    destroyed = flags[0] != 0;
    destroyRequested = flags[1] != 0;
    transformEnabled = flags[2] != 0;
    disposed = flags[3] != 0;
    scriptHooksEnabled = flags[4] != 0;
    // Name and script flags go into locals first, so a failed stream leaves the object's own
    // script fields unchanged.
    std::string readScriptName;
    file >> readScriptName;
    uint8_t cloned = 0;
    uint8_t loaded = 0;
    file >> cloned >> loaded;
    // Only a link to another script; RunScript looks it up again by path when the script is run.
    sharedScript = nullptr;
    node->SetVisible(visible != 0, true);
    // After a failed read neither the matrix is rebuilt nor the script run.
    if (file.HasFailed())
        return;
    // A name from the stream becomes a path: only a plain file name is kept.
    scriptName = IsPlainFileName(readScriptName) ? readScriptName : std::string();
    scriptCloned = cloned != 0;
    scriptLoaded = loaded != 0;
    UpdateTransform();
    if (!scriptHooksEnabled || scriptName.empty() || !scriptLoaded)
        return;
    // Has to come before the loop below: the managed objects are added by the script, and their
    // data follows next in the stream.
    RunScript();
    if (script && !script->IsNotLoaded()) {
        for (const Core::SmartPointer<GameObject>& object : managedObjects)
            object->Load(file);
        script->CallHook("Load");
    }
}

// ---- Script methods ----------------------------------------------------------------------

namespace {

// The point at position 1: a point table, or two numbers.
bool ReadPointArguments(lua_State* state, Math::Point2D& point) {
    // Lets a script write either SetPosition({...}) with a point table or SetPosition(3, 4). On
    // false the point is untouched and the callers change nothing.
    if (lua_istable(state, 1)) {
        LuaToPoint2D(point, state, 1);
        return true;
    }
    if (!HasArguments(state, 2))
        return false;
    point = Math::Point2D(CheckFloat(state, 1), CheckFloat(state, 2));
    return true;
}

}  // namespace

int GameObject::ScriptObjectFunction(lua_State* state) { return LuaScript::ObjectFunction(script, state); }

// The pattern of the script methods: when the arguments are not enough, nothing is changed, and
// the return value is the number of results pushed for Lua.
int GameObject::ScriptAddManagedObject(lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    GameObject* object = ToScriptObject<GameObject>(state, 1);
    const char* objectName = luaL_checkstring(state, 2);
    AddManagedObject(object, objectName);
    return 0;
}

int GameObject::ScriptMount(lua_State* state) {
    Mount(ToScriptObject<GameObject>(state, 1));
    return 0;
}

// The index counts from 0, unlike Lua's own tables. An index out of range gives no result.
int GameObject::ScriptGetMount(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const lua_Number index = luaL_checknumber(state, 1);
    // The comparison is made on the Lua number before the cast, so huge values cannot overflow it.
    // Written as !(index >= 0), it rejects NaN too. A fraction is cut: 1.7 gives mount 1.
    if (!(index >= 0) || index >= static_cast<lua_Number>(mounts.size()))
        return 0;
    Core::PushObjectToScript(state, mounts[static_cast<size_t>(index)], kScriptName);
    return 1;
}

int GameObject::ScriptUnMount(lua_State* state) {
    if (GameObject* child = ToScriptObject<GameObject>(state, 1))
        UnMount(child);
    return 0;
}

int GameObject::ScriptGetMountsCount(lua_State* state) { return PushNumber(state, static_cast<double>(mounts.size())); }

int GameObject::ScriptIsMounted(lua_State* state) {
    lua_pushboolean(state, mountSupport != nullptr);
    return 1;
}

// Gives nil when the object is not mounted, so the script gets one result either way.
int GameObject::ScriptGetMountSupport(lua_State* state) {
    if (mountSupport)
        mountSupport->PushToScript(state);
    else
        lua_pushnil(state);
    return 1;
}

int GameObject::ScriptGetLayer(lua_State* state) {
    if (layer)
        layer->PushToScript(state);
    else
        lua_pushnil(state);
    return 1;
}

int GameObject::ScriptSetName(lua_State* state) {
    if (HasArguments(state, 1))
        SetName(luaL_checkstring(state, 1));
    return 0;
}

int GameObject::ScriptGetName(lua_State* state) {
    // Passing the length hands over the whole name, even if it contains a zero byte.
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int GameObject::ScriptGetID(lua_State* state) { return PushNumber(state, id); }

// The age is not reset: an object aged 5 that is given a lifeTime of 3 expires at its next Tick
// unless ResetAge is called or it is driven remotely.
int GameObject::ScriptSetLifeTime(lua_State* state) {
    if (HasArguments(state, 1))
        lifeTime = CheckFloat(state, 1);
    return 0;
}

int GameObject::ScriptGetLifeTime(lua_State* state) { return PushNumber(state, lifeTime); }

int GameObject::ScriptGetAge(lua_State* state) { return PushNumber(state, age); }

int GameObject::ScriptResetAge(lua_State*) {
    age = 0.0f;
    return 0;
}

int GameObject::ScriptSetVisible(lua_State* state) {
    if (HasArguments(state, 1))
        SetVisible(lua_toboolean(state, 1) != 0);
    return 0;
}

int GameObject::ScriptGetVisible(lua_State* state) {
    lua_pushboolean(state, GetVisible());
    return 1;
}

int GameObject::ScriptDestroy(lua_State*) {
    Destroy();
    return 0;
}

// Reads the flag that Dispose sets; Destroy itself sets only destroyRequested.
int GameObject::ScriptIsDestroyed(lua_State* state) {
    lua_pushboolean(state, destroyed);
    return 1;
}

int GameObject::ScriptSetPosition(lua_State* state) {
    Math::Point2D point;
    if (ReadPointArguments(state, point))
        SetPosition(point);
    return 0;
}

int GameObject::ScriptSetPositionX(lua_State* state) {
    if (HasArguments(state, 1))
        SetPositionX(CheckFloat(state, 1));
    return 0;
}

int GameObject::ScriptSetPositionY(lua_State* state) {
    if (HasArguments(state, 1))
        SetPositionY(CheckFloat(state, 1));
    return 0;
}

int GameObject::ScriptGetPosition(lua_State* state) {
    LuaPushPoint2D(state, position.x, position.y);
    return 1;
}

int GameObject::ScriptGetPositionX(lua_State* state) { return PushNumber(state, position.x); }

int GameObject::ScriptGetPositionY(lua_State* state) { return PushNumber(state, position.y); }

int GameObject::ScriptSetOldPosition(lua_State* state) {
    Math::Point2D point;
    if (ReadPointArguments(state, point))
        SetOldPosition(point);
    return 0;
}

int GameObject::ScriptSetZOrder(lua_State* state) {
    if (HasArguments(state, 1))
        SetZOrder(CheckFloat(state, 1));
    return 0;
}

int GameObject::ScriptGetZOrder(lua_State* state) { return PushNumber(state, zOrder); }

int GameObject::ScriptSetRotationAngle(lua_State* state) {
    if (HasArguments(state, 1))
        SetRotationAngle(CheckFloat(state, 1));
    return 0;
}

int GameObject::ScriptSetOldRotationAngle(lua_State* state) {
    if (HasArguments(state, 1))
        SetOldRotationAngle(CheckFloat(state, 1));
    return 0;
}

int GameObject::ScriptGetRotationAngle(lua_State* state) { return PushNumber(state, rotation); }

// Only the direction of the vector counts, not its length: (1, 1) and (3, 3) both give 45 degrees.
// A zero vector gives angle 0.
int GameObject::ScriptSetDirection(lua_State* state) {
    if (!lua_istable(state, 1))
        return 0;
    Math::Vector2D direction;
    LuaToVector2D(direction, state, 1);
    SetRotationAngle(std::atan2(direction.y, direction.x) * kRadiansToDegrees);
    return 0;
}

int GameObject::ScriptSetDirectionX(lua_State* state) {
    if (HasArguments(state, 1))
        SetDirectionX(CheckFloat(state, 1));
    return 0;
}

int GameObject::ScriptSetDirectionY(lua_State* state) {
    if (HasArguments(state, 1))
        SetDirectionY(CheckFloat(state, 1));
    return 0;
}

// Derived from the angle, so the vector has length 1 whatever was passed to SetDirection.
int GameObject::ScriptGetDirection(lua_State* state) {
    const float r = rotation * kDegreesToRadians;
    LuaPushVector2D(state, std::cos(r), std::sin(r));
    return 1;
}

int GameObject::ScriptGetDirectionX(lua_State* state) { return PushNumber(state, std::cos(rotation * kDegreesToRadians)); }

int GameObject::ScriptGetDirectionY(lua_State* state) { return PushNumber(state, std::sin(rotation * kDegreesToRadians)); }

int GameObject::ScriptSetScale(lua_State* state) {
    if (HasArguments(state, 2))
        SetScale(CheckFloat(state, 1), CheckFloat(state, 2));
    return 0;
}

int GameObject::ScriptSetScaleX(lua_State* state) {
    if (HasArguments(state, 1))
        SetScaleX(CheckFloat(state, 1));
    return 0;
}

int GameObject::ScriptSetScaleY(lua_State* state) {
    if (HasArguments(state, 1))
        SetScaleY(CheckFloat(state, 1));
    return 0;
}

int GameObject::ScriptGetScale(lua_State* state) {
    LuaPushVector2D(state, scaleX, scaleY);
    return 1;
}

int GameObject::ScriptGetScaleX(lua_State* state) { return PushNumber(state, scaleX); }

int GameObject::ScriptGetScaleY(lua_State* state) { return PushNumber(state, scaleY); }

int GameObject::ScriptSetCenter(lua_State* state) {
    if (!lua_istable(state, 1))
        return 0;
    Math::Point2D point;
    LuaToPoint2D(point, state, 1);
    SetCenter(point);
    return 0;
}

// Goes through SetCenter with the other coordinate unchanged, so the collision offset and the
// centre of mass follow as well.
int GameObject::ScriptSetCenterX(lua_State* state) {
    if (HasArguments(state, 1))
        SetCenter(Math::Point2D(CheckFloat(state, 1), center.y));
    return 0;
}

int GameObject::ScriptSetCenterY(lua_State* state) {
    if (HasArguments(state, 1))
        SetCenter(Math::Point2D(center.x, CheckFloat(state, 1)));
    return 0;
}

int GameObject::ScriptGetCenter(lua_State* state) {
    LuaPushPoint2D(state, center.x, center.y);
    return 1;
}

int GameObject::ScriptGetCenterX(lua_State* state) { return PushNumber(state, center.x); }

int GameObject::ScriptGetCenterY(lua_State* state) { return PushNumber(state, center.y); }

// Changes only the stored colour; Tick calls ApplyModulationColor later. A value that is not a
// table is ignored.
int GameObject::ScriptSetModulationColor(lua_State* state) {
    if (lua_istable(state, 1))
        LuaToColor(modulationColor, state, 1);
    return 0;
}

int GameObject::ScriptSetModulationR(lua_State* state) {
    if (HasArguments(state, 1))
        modulationColor.r = CheckFloat(state, 1);
    return 0;
}

int GameObject::ScriptSetModulationG(lua_State* state) {
    if (HasArguments(state, 1))
        modulationColor.g = CheckFloat(state, 1);
    return 0;
}

int GameObject::ScriptSetModulationB(lua_State* state) {
    if (HasArguments(state, 1))
        modulationColor.b = CheckFloat(state, 1);
    return 0;
}

int GameObject::ScriptGetModulationColor(lua_State* state) {
    LuaPushColor(state, modulationColor.r, modulationColor.g, modulationColor.b, modulationColor.a);
    return 1;
}

int GameObject::ScriptGetModulationR(lua_State* state) { return PushNumber(state, modulationColor.r); }

int GameObject::ScriptGetModulationG(lua_State* state) { return PushNumber(state, modulationColor.g); }

int GameObject::ScriptGetModulationB(lua_State* state) { return PushNumber(state, modulationColor.b); }

// The value is stored as given, with no clamping to a range.
int GameObject::ScriptSetOpacity(lua_State* state) {
    if (HasArguments(state, 1))
        opacity = CheckFloat(state, 1);
    return 0;
}

int GameObject::ScriptGetOpacity(lua_State* state) { return PushNumber(state, opacity); }

// Stores the name only. It is checked and the file loaded when RunScript is called.
int GameObject::ScriptSetScript(lua_State* state) {
    if (HasArguments(state, 1))
        scriptName = luaL_checkstring(state, 1);
    return 0;
}

int GameObject::ScriptRunScript(lua_State* state) {
    // The script cannot be reloaded from inside its own call: its thread is running.
    if (script && script->GetThread() == state)
        return 0;
    RunScript();
    return 0;
}

// Finishes the work of the copy constructor, which created the clone's script without loading code
// into it. The clone has a script only if the source had one with hooks enabled.
int GameObject::ScriptClone(lua_State* state) {
    GameObject* copy = Clone();
    if (LuaScript* copyScript = copy->script) {
        // Set before the code is loaded, so self in the clone's script means the clone and not the
        // source.
        copyScript->SetGlobalObject("self", copy);
        if (script)
            copyScript->LoadFromScript(*script);
    }
    copy->PushToScript(state);
    return 1;
}

int GameObject::ScriptSaveNetworkData(lua_State* state) { return SaveNetworkData(state, networkStream); }

int GameObject::ScriptLoadNetworkData(lua_State* state) { return LoadNetworkData(state, networkStream); }

// Makes the Lua name and the method from one word, so they cannot drift apart:
// GAME_OBJECT_METHOD(SetName) gives the text "SetName" and the wrapper of ScriptSetName.
#define GAME_OBJECT_METHOD(Name) {#Name, &ScriptMethod<GameObject, &GameObject::Script##Name>}

// The first entry holds the class name and the last is the null terminator. DerivedScriptTable
// depends on both, so new methods go between them.
const ScriptMethodEntry GameObject::scriptMethods[] = {
    {kScriptName, nullptr},
    GAME_OBJECT_METHOD(ObjectFunction),
    GAME_OBJECT_METHOD(AddManagedObject),
    GAME_OBJECT_METHOD(Mount),
    GAME_OBJECT_METHOD(GetMount),
    GAME_OBJECT_METHOD(UnMount),
    GAME_OBJECT_METHOD(GetMountsCount),
    GAME_OBJECT_METHOD(IsMounted),
    GAME_OBJECT_METHOD(GetMountSupport),
    GAME_OBJECT_METHOD(GetLayer),
    GAME_OBJECT_METHOD(SetName),
    GAME_OBJECT_METHOD(GetName),
    GAME_OBJECT_METHOD(GetID),
    GAME_OBJECT_METHOD(SetLifeTime),
    GAME_OBJECT_METHOD(GetLifeTime),
    GAME_OBJECT_METHOD(GetAge),
    GAME_OBJECT_METHOD(ResetAge),
    GAME_OBJECT_METHOD(SetVisible),
    GAME_OBJECT_METHOD(GetVisible),
    GAME_OBJECT_METHOD(Destroy),
    GAME_OBJECT_METHOD(IsDestroyed),
    GAME_OBJECT_METHOD(SetPosition),
    GAME_OBJECT_METHOD(SetPositionX),
    GAME_OBJECT_METHOD(SetPositionY),
    GAME_OBJECT_METHOD(GetPosition),
    GAME_OBJECT_METHOD(GetPositionX),
    GAME_OBJECT_METHOD(GetPositionY),
    GAME_OBJECT_METHOD(SetOldPosition),
    GAME_OBJECT_METHOD(SetZOrder),
    GAME_OBJECT_METHOD(GetZOrder),
    GAME_OBJECT_METHOD(SetRotationAngle),
    GAME_OBJECT_METHOD(SetOldRotationAngle),
    GAME_OBJECT_METHOD(GetRotationAngle),
    GAME_OBJECT_METHOD(SetDirection),
    GAME_OBJECT_METHOD(SetDirectionX),
    GAME_OBJECT_METHOD(SetDirectionY),
    GAME_OBJECT_METHOD(GetDirection),
    GAME_OBJECT_METHOD(GetDirectionX),
    GAME_OBJECT_METHOD(GetDirectionY),
    GAME_OBJECT_METHOD(SetScale),
    GAME_OBJECT_METHOD(SetScaleX),
    GAME_OBJECT_METHOD(SetScaleY),
    GAME_OBJECT_METHOD(GetScale),
    GAME_OBJECT_METHOD(GetScaleX),
    GAME_OBJECT_METHOD(GetScaleY),
    GAME_OBJECT_METHOD(SetCenter),
    GAME_OBJECT_METHOD(SetCenterX),
    GAME_OBJECT_METHOD(SetCenterY),
    GAME_OBJECT_METHOD(GetCenter),
    GAME_OBJECT_METHOD(GetCenterX),
    GAME_OBJECT_METHOD(GetCenterY),
    GAME_OBJECT_METHOD(SetModulationColor),
    GAME_OBJECT_METHOD(SetModulationR),
    GAME_OBJECT_METHOD(SetModulationG),
    GAME_OBJECT_METHOD(SetModulationB),
    GAME_OBJECT_METHOD(GetModulationColor),
    GAME_OBJECT_METHOD(GetModulationR),
    GAME_OBJECT_METHOD(GetModulationG),
    GAME_OBJECT_METHOD(GetModulationB),
    GAME_OBJECT_METHOD(SetOpacity),
    GAME_OBJECT_METHOD(GetOpacity),
    GAME_OBJECT_METHOD(SetScript),
    GAME_OBJECT_METHOD(RunScript),
    // Collision and physics.
    GAME_OBJECT_METHOD(AddCollision),
    GAME_OBJECT_METHOD(RemoveCollision),
    GAME_OBJECT_METHOD(ObjectInCollision),
    GAME_OBJECT_METHOD(GetCollisionId),
    GAME_OBJECT_METHOD(GetCollisionObject),
    GAME_OBJECT_METHOD(GetTileMapCollisionObject),
    GAME_OBJECT_METHOD(AddPhysicalProperties),
    GAME_OBJECT_METHOD(RemovePhysicalProperties),
    GAME_OBJECT_METHOD(SetMassProperties),
    GAME_OBJECT_METHOD(GetMassProperties),
    GAME_OBJECT_METHOD(GetCenterOfMass),
    GAME_OBJECT_METHOD(SetVelocity),
    GAME_OBJECT_METHOD(GetVelocity),
    GAME_OBJECT_METHOD(SetAngularVelocity),
    GAME_OBJECT_METHOD(GetAngularVelocity),
    GAME_OBJECT_METHOD(SetSpeed),
    GAME_OBJECT_METHOD(GetSpeed),
    GAME_OBJECT_METHOD(SetVelocityDirection),
    GAME_OBJECT_METHOD(GetVelocityDirection),
    GAME_OBJECT_METHOD(AddForce),
    GAME_OBJECT_METHOD(RemoveForce),
    GAME_OBJECT_METHOD(RemoveAllForces),
    GAME_OBJECT_METHOD(GetPhysicsId),
    GAME_OBJECT_METHOD(GetNumberOfCollidedSprites),
    GAME_OBJECT_METHOD(GetNumberOfCollidedCircles),
    GAME_OBJECT_METHOD(GetNumberOfCollidedLineSegments),
    GAME_OBJECT_METHOD(GetNumberOfCollidedTileMaps),
    GAME_OBJECT_METHOD(GetCollidedSprite),
    GAME_OBJECT_METHOD(GetCollidedTileMap),
    GAME_OBJECT_METHOD(IsCollidedWithSprite),
    GAME_OBJECT_METHOD(IsCollidedWithSpriteLineSegment),
    GAME_OBJECT_METHOD(IsCollidedWithSpriteCircle),
    GAME_OBJECT_METHOD(IsCollidedWithLineSegment),
    GAME_OBJECT_METHOD(IsCollidedWithCircle),
    GAME_OBJECT_METHOD(IsCollidedWithTileMap),
    GAME_OBJECT_METHOD(IsMyLineSegmentCollided),
    GAME_OBJECT_METHOD(IsMyCircleCollided),
    GAME_OBJECT_METHOD(GetTileMapNewEntries_UsingBoundingRectangle),
    GAME_OBJECT_METHOD(GetTileMapStaticEntries_UsingBoundingRectangle),
    GAME_OBJECT_METHOD(GetTileMapNewEntries_UsingHotSpot),
    GAME_OBJECT_METHOD(GetTileMapStaticEntries_UsingHotSpot),
    GAME_OBJECT_METHOD(GetCollidedCircleData),
    GAME_OBJECT_METHOD(GetCollidedLineSegmentData),
    GAME_OBJECT_METHOD(GetCollidedTileMapData),
    GAME_OBJECT_METHOD(GetCollidedSpriteData),
    // Networking.
    GAME_OBJECT_METHOD(GetNetworkKeyboard),
    GAME_OBJECT_METHOD(GetNetworkMouse),
    GAME_OBJECT_METHOD(GetNetworkOwner),
    GAME_OBJECT_METHOD(ChangeNetworkOwner),
    {nullptr, nullptr},
};

#undef GAME_OBJECT_METHOD

// The 2 stands for the class name entry and the terminator. The line must follow the table, as its
// size is known only after the definition.
const size_t GameObject::kScriptMethodCount = sizeof(scriptMethods) / sizeof(scriptMethods[0]) - 2;

namespace {
// Registers the class during static initialisation. Objects of one source file are initialised in
// the order of their definition, so the table above is ready by then.
const ScriptClassRegistration kGameObjectClass(GameObject::scriptMethods);
}  // namespace

}  // namespace Quarrow
