// The script face of the physics engine. A method given fewer arguments
// than it needs does nothing and returns nothing; object arguments of
// another class count as missing.

#include <algorithm>

#include "Physics_Engine.h"
#include "Physics_ScriptSupport.h"

namespace Physics2D {

namespace {
namespace methods {

using Script::ArgumentCount;
using Script::FloatArgument;
using Script::IndexArgument;
using Script::PushFlag;
using Script::PushNumber;

// Entries the engine keeps for its table's order; they read and change nothing.
int DoNothing(PhysicsEngine*, lua_State*) { return 0; }

// The index the engine assigns is dropped, so the script gets no value back even when the body was
// added.
int AddRigidBody(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        if (RigidBody* body = Script::ToBody(state, 1))
            self->AddRigidBody(body);
    return 0;
}

// The engine's success flag is not passed on, so a script cannot tell a removed body from an index
// that named none.
int RemoveRigidBody(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->RemoveRigidBody(IndexArgument(state, 1));
    return 0;
}

// Returns the joint the engine hands back, or nothing when an argument is missing, the third is no
// joint, or neither index names a body. One index may be 0: the static body then takes that side,
// which is how a script pins a body to the world.
int AddJoint(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 3)
        return 0;
    const uint32_t index1 = IndexArgument(state, 1);
    const uint32_t index2 = IndexArgument(state, 2);
    Joint* joint = Script::ToJoint(state, 3);
    if (!joint)
        return 0;
    Joint* added = self->AddJoint(index1, index2, joint);
    if (!added)
        return 0;
    // The joint goes out under the name of Joint itself and not through its own PushToScript, so
    // the script sees the general joint's methods whatever kind it passed in.
    Core::PushObjectToScript(state, added, Joint::kScriptName);
    return 1;
}

// An argument that is no joint is ignored without an error, and the script is not told whether
// anything was removed.
int RemoveJoint(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        if (Joint* joint = Script::ToJoint(state, 1))
            self->RemoveJoint(joint);
    return 0;
}

int AddContact(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 3)
        return 0;
    const uint32_t index1 = IndexArgument(state, 1);
    const uint32_t index2 = IndexArgument(state, 2);
    Contact* contact = Script::ToContact(state, 3);
    if (!contact)
        return 0;
    // Null comes back when neither index names a body; the script then receives no value at all,
    // which reads as nil in an assignment.
    Contact* added = self->AddContact(index1, index2, contact);
    if (!added)
        return 0;
    Core::PushObjectToScript(state, added, Contact::kScriptName);
    return 1;
}

int RemoveContact(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        if (Contact* contact = Script::ToContact(state, 1))
            self->RemoveContact(contact);
    return 0;
}

// The pointer is not checked here: what a script receives for an index without a body is up to
// PushObject.
int GetRigidBody(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 1)
        return 0;
    return Script::PushObject(state, self->GetRigidBody(IndexArgument(state, 1)));
}

// Freed slots are left out: their keys hold nil.
int GetRigidBodyList(PhysicsEngine* self, lua_State* state) {
    const auto& bodies = self->GetRigidBodyList();
    // Room for the table and the body being pushed, with one slot to spare. Lua raises an error
    // here if its stack cannot grow, before anything has been pushed.
    luaL_checkstack(state, 3, "body list");
    // The size is only a hint for preallocation, capped at 1048576 entries; a longer list still
    // fits, as the table grows while it is filled.
    lua_createtable(state, static_cast<int>(std::min<size_t>(bodies.size(), 1u << 20)), 0);
    // The absolute position is kept because every pushed body moves the top of the stack, and a
    // relative index would then point at the body instead of the table.
    const int table = lua_gettop(state);
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i])
            continue;
        bodies[i]->PushToScript(state);
        // Slot i goes to key i + 1, which is the body's engine index, so keys can be passed
        // straight to the other methods. With slots A, freed, C the table holds keys 1 and 3;
        // scripts should walk it with pairs, since the length operator is unreliable with holes.
        // Storing also pops the body, so the stack is level again for the next turn.
        lua_rawseti(state, table, static_cast<int>(i + 1));
    }
    return 1;
}

// Returns nothing when the second argument is no mass properties object, and otherwise the
// engine's flag, so a script can tell a bad argument from a refused index.
int SetMassProperties(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t index = IndexArgument(state, 1);
    const MassProperties* properties = MassProperties::FromScript(state, 2);
    return properties ? PushFlag(state, self->SetMassProperties(index, *properties)) : 0;
}

// The second argument is the output: the engine writes through the pointer taken from it, and the
// return value is only the flag.
int GetMassProperties(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t index = IndexArgument(state, 1);
    MassProperties* properties = MassProperties::FromScript(state, 2);
    return properties ? PushFlag(state, self->GetMassProperties(index, *properties)) : 0;
}

// The angle is in degrees.
int SetRigidBodyOrientation(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t index = IndexArgument(state, 1);
    return PushFlag(state, self->SetRigidBodyOrientation(index, FloatArgument(state, 2)));
}

// The table test comes before the conversion, so a plain number as second argument leaves the
// body's velocity alone and returns nothing.
int SetRigidBodyVelocity(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 2 || !lua_istable(state, 2))
        return 0;
    const uint32_t index = IndexArgument(state, 1);
    Math::Vector2D velocity;
    LuaToVector2D(velocity, state, 2);
    return PushFlag(state, self->SetRigidBodyVelocity(index, velocity));
}

// The caller supplies the table to fill, so a script can reuse one table every frame instead of
// creating garbage. When no velocity was found the table keeps its old contents, so the returned
// flag has to be looked at first.
int GetRigidBodyVelocity(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 2 || !lua_istable(state, 2))
        return 0;
    Math::Vector2D velocity;
    const bool found = self->GetRigidBodyVelocity(IndexArgument(state, 1), velocity);
    if (found)
        Script::FillPointTable(state, 2, velocity.x, velocity.y);
    return PushFlag(state, found);
}

// The speed is in degrees per second.
int SetRigidBodyAngularVelocity(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t index = IndexArgument(state, 1);
    return PushFlag(state, self->SetRigidBodyAngularVelocity(index, FloatArgument(state, 2)));
}

// Fills the caller's table in the same way as GetRigidBodyVelocity, and leaves it as it was when
// the flag is false.
int GetRigidBodyCenterOfMass(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 2 || !lua_istable(state, 2))
        return 0;
    Math::Point2D centre;
    const bool found = self->GetRigidBodyCenterOfMass(IndexArgument(state, 1), centre);
    if (found)
        Script::FillPointTable(state, 2, centre.x, centre.y);
    return PushFlag(state, found);
}

// The body's index comes first and the force's second. They count differently: bodies start at 1,
// while the slots a Forces collection hands out start at 0.
int RemoveRigidBodyForce(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t index = IndexArgument(state, 1);
    return PushFlag(state, self->RemoveRigidBodyForce(index, IndexArgument(state, 2)));
}

int RemoveAllRigidBodyForces(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 1)
        return 0;
    return PushFlag(state, self->RemoveAllRigidBodyForces(IndexArgument(state, 1)));
}

// The velocity pass of a frame, which comes before PostCollisionUpdate. The step is handed on as
// given; no limit is applied here.
int Update(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->Update(FloatArgument(state, 1));
    return 0;
}

// The position pass. The contact callback it relies on is the one set from C++, because the script
// entry for that setter is bound to DoNothing.
int PostCollisionUpdate(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->PostCollisionUpdate(FloatArgument(state, 1));
    return 0;
}

// Body indices a script has kept name nothing afterwards, until new bodies are added and take them
// again.
int Reset(PhysicsEngine* self, lua_State*) {
    self->Reset();
    return 0;
}

// The getters without arguments skip the count test, since there is nothing to miss.
int GetPlusInfinity(PhysicsEngine* self, lua_State* state) { return PushNumber(state, self->GetPlusInfinity()); }
int GetMinusInfinity(PhysicsEngine* self, lua_State* state) { return PushNumber(state, self->GetMinusInfinity()); }
int GetSimulationStep(PhysicsEngine* self, lua_State* state) { return PushNumber(state, self->GetSimulationStep()); }
int GetSimulationInverseStep(PhysicsEngine* self, lua_State* state) {
    return PushNumber(state, self->GetSimulationInverseStep());
}

// The limit is class-wide, so it outlives a Reset and even the engine it was set through.
int SetMaximumSimulationStep(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->SetMaximumSimulationStep(FloatArgument(state, 1));
    return 0;
}

int GetMaximumSimulationStep(PhysicsEngine* self, lua_State* state) {
    return PushNumber(state, self->GetMaximumSimulationStep());
}

// Script numbers are clamped before they become a count, so a negative one
// cannot wrap round into billions of sweeps.
int SetAccuracy(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) < 1)
        return 0;
    // Raises a Lua error for a value that is not a number. It stays a double until it has been
    // clamped, because converting a negative or huge double to uint32_t is undefined.
    const double requested = luaL_checknumber(state, 1);
    // Starting from the minimum also covers NaN, which fails both comparisons below and so ends up
    // as 10. Other examples: -5 gives 10, 25.7 gives 25 after the cast, and 1000000 gives 10000.
    double clamped = PhysicsEngine::kMinimumAccuracy;
    if (requested > PhysicsEngine::kMaximumAccuracy)
        clamped = PhysicsEngine::kMaximumAccuracy;
    else if (requested > PhysicsEngine::kMinimumAccuracy)
        clamped = requested;
    self->SetAccuracy(static_cast<uint32_t>(clamped));
    return 0;
}

// Reads the solver's own iteration count, so a script sees the clamped figure and not the one it
// asked for.
int GetAccuracy(PhysicsEngine* self, lua_State* state) { return PushNumber(state, self->GetAccuracy()); }

// Class-wide like the maximum step.
int SetScale(PhysicsEngine* self, lua_State* state) {
    if (ArgumentCount(state) >= 1)
        self->SetScale(FloatArgument(state, 1));
    return 0;
}

int GetScale(PhysicsEngine* self, lua_State* state) { return PushNumber(state, self->GetScale()); }
int GetEpsilon(PhysicsEngine* self, lua_State* state) { return PushNumber(state, self->GetEpsilon()); }
// The script gets the engine's own static body, not a copy. It is shared by the joints and
// contacts that lack a body, so a change to it reaches them all.
int GetStaticBody(PhysicsEngine* self, lua_State* state) { return Script::PushObject(state, self->GetStaticBody()); }

// Makes a plain lua_CFunction from a method that takes the engine pointer. The method is a
// template argument, so each one gets its own instantiation and no upvalue is needed to know which
// to call.
template <int (*Function)(PhysicsEngine*, lua_State*)>
constexpr lua_CFunction Bind = &ScriptFunction<PhysicsEngine, Function>;

}  // namespace methods
}  // namespace

// The first row carries the class name with no function, and the row of nulls ends the table, so
// new methods belong between them. A name bound to DoNothing can still be called: it returns no
// value, where a missing name would fail as a call of nil.
const ScriptMethodEntry PhysicsEngine::scriptMethods[] = {
    {PhysicsEngine::kScriptName, nullptr},
    {"AddRigidBody", methods::Bind<methods::AddRigidBody>},
    {"CloneRigidBody", methods::Bind<methods::DoNothing>},
    {"RemoveRigidBody", methods::Bind<methods::RemoveRigidBody>},
    {"AddJoint", methods::Bind<methods::AddJoint>},
    {"RemoveJoint", methods::Bind<methods::RemoveJoint>},
    {"AddContact", methods::Bind<methods::AddContact>},
    {"RemoveContact", methods::Bind<methods::RemoveContact>},
    {"GetRigidBody", methods::Bind<methods::GetRigidBody>},
    {"GetRigidBodyList", methods::Bind<methods::GetRigidBodyList>},
    {"SetMassProperties", methods::Bind<methods::SetMassProperties>},
    {"GetMassProperties", methods::Bind<methods::GetMassProperties>},
    {"SetRigidBodyOrientation", methods::Bind<methods::SetRigidBodyOrientation>},
    {"GetRigidBodyOrientation", methods::Bind<methods::DoNothing>},
    {"SetRigidBodyVelocity", methods::Bind<methods::SetRigidBodyVelocity>},
    {"GetRigidBodyVelocity", methods::Bind<methods::GetRigidBodyVelocity>},
    {"SetRigidBodyAngularVelocity", methods::Bind<methods::SetRigidBodyAngularVelocity>},
    {"GetRigidBodyAngularVelocity", methods::Bind<methods::DoNothing>},
    {"GetRigidBodyCenterOfMass", methods::Bind<methods::GetRigidBodyCenterOfMass>},
    {"AddRigidBodyForce", methods::Bind<methods::DoNothing>},
    {"RemoveRigidBodyForce", methods::Bind<methods::RemoveRigidBodyForce>},
    {"RemoveAllRigidBodyForces", methods::Bind<methods::RemoveAllRigidBodyForces>},
    {"Update", methods::Bind<methods::Update>},
    {"PostCollisionUpdate", methods::Bind<methods::PostCollisionUpdate>},
    {"SetContactListUpdate", methods::Bind<methods::DoNothing>},
    {"SetContactListUpdateData", methods::Bind<methods::DoNothing>},
    {"GetContactListUpdateData", methods::Bind<methods::DoNothing>},
    {"Reset", methods::Bind<methods::Reset>},
    {"GetPlusInfinity", methods::Bind<methods::GetPlusInfinity>},
    {"GetMinusInfinity", methods::Bind<methods::GetMinusInfinity>},
    {"GetSimulationStep", methods::Bind<methods::GetSimulationStep>},
    {"GetSimulationInverseStep", methods::Bind<methods::GetSimulationInverseStep>},
    {"SetMaximumSimulationStep", methods::Bind<methods::SetMaximumSimulationStep>},
    {"GetMaximumSimulationStep", methods::Bind<methods::GetMaximumSimulationStep>},
    {"SetAccuracy", methods::Bind<methods::SetAccuracy>},
    {"GetAccuracy", methods::Bind<methods::GetAccuracy>},
    {"SetScale", methods::Bind<methods::SetScale>},
    {"GetScale", methods::Bind<methods::GetScale>},
    {"GetEpsilon", methods::Bind<methods::GetEpsilon>},
    {"GetStaticBody", methods::Bind<methods::GetStaticBody>},
    {nullptr, nullptr},
};

}  // namespace Physics2D
