#pragma once
// The physics engine: a world of rigid bodies pulled by forces and held by
// joints and contacts, stepped in two passes a frame. Update is the velocity
// pass (forces, joints and contacts solved for constraint accelerations, then
// every body integrated); PostCollisionUpdate is the position pass (the owner
// refills the contacts, which are solved with the joints connected to them
// for position corrections).
//
// Bodies are named by 1-based indices into the body table; 0 names no body,
// and the static body stands in for a missing body of a joint or contact.
//
// Stream form (little-endian; an object is a Core::File object record):
//   int32   format tag, 245 (read and ignored)
//   object  static body
//   uint32  n, then n uint32 free indices, top of the stack first
//   uint32  m, then the m body slots in index order (null for a freed slot)
//   uint32  count, then the solve bodies listed at the time
//   uint32  count, then the joints in list order
//   uint32  solver iterations, uint8 warm start, float32 relaxation
//   int32   most contacts kept per pass, int32 most kept per new contact
//   float32 plus infinity, simulation step, inverse step, maximum step,
//           scale, epsilon (class-wide: loading overwrites them)
// Contacts and the contact callback are not stored. A loaded engine keeps
// only free indices that name empty slots inside the table, each once; a
// joint without a body gets the static body; a damaged stream fails the
// read and keeps the settings.

#include <cstdint>
#include <vector>

#include <lua5.1/lua.hpp>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Physics_ConstraintSolver.h"
#include "Physics_Contact.h"
#include "Physics_Joint.h"
#include "Physics_RigidBody.h"

namespace Physics2D {

class PhysicsEngine;

// Refills the contact list in every position pass.
using ContactListUpdate = void (*)(PhysicsEngine* engine, void* data);

class PhysicsEngine : public Core::Object {
    CORE_DECLARE_CLASS(PhysicsEngine)
public:
    static constexpr const char* kScriptName = "PhysicsEngine";
    // The table of Physics_EngineScript.cpp (39 methods).
    static const ScriptMethodEntry scriptMethods[];
    static constexpr int32_t kFormatTag = 245;
    // Solver sweeps per pass: never fewer than the minimum, never more than
    // the maximum.
    static constexpr uint32_t kMinimumAccuracy = 10;
    static constexpr uint32_t kMaximumAccuracy = 10000;

    // Class-wide settings: one engine exists at a time.
    static float plusInfinity;
    static float simulationStep;
    static float simulationInverseStep;
    static float maximumSimulationStep;
    static float scale;
    static float epsilon;

    PhysicsEngine();
    ~PhysicsEngine() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Bodies.
    uint32_t AddRigidBody(RigidBody* body);
    RigidBody* GetRigidBody(uint32_t index) const;
    bool RemoveRigidBody(uint32_t index);
    uint32_t CloneRigidBody(uint32_t index, void* userData);
    const std::vector<Core::SmartPointer<RigidBody>>& GetRigidBodyList() const { return bodies; }

    bool SetMassProperties(uint32_t index, const MassProperties& properties);
    bool GetMassProperties(uint32_t index, MassProperties& properties) const;
    bool SetRigidBodyPosition(uint32_t index, const Math::Point2D& position);
    bool SetRigidBodyOrientation(uint32_t index, float degrees);
    bool SetRigidBodyVelocity(uint32_t index, const Math::Vector2D& velocity);
    bool GetRigidBodyVelocity(uint32_t index, Math::Vector2D& velocity) const;
    bool SetRigidBodyAngularVelocity(uint32_t index, float degreesPerSecond);
    bool GetRigidBodyAngularVelocity(uint32_t index, float& degreesPerSecond) const;
    bool GetRigidBodyCenterOfMass(uint32_t index, Math::Point2D& centre) const;
    bool AddRigidBodyForce(uint32_t index, Force* force, uint32_t& forceIndex);
    bool RemoveRigidBodyForce(uint32_t index, uint32_t forceIndex);
    bool RemoveAllRigidBodyForces(uint32_t index);

    // Joints and contacts; null when neither index names a body.
    Joint* AddJoint(uint32_t index1, uint32_t index2, Joint* joint);
    Contact* AddContact(uint32_t index1, uint32_t index2, Contact* contact);
    void RemoveJoint(Joint* joint);
    void RemoveContact(Contact* contact);
    const std::vector<Core::SmartPointer<Joint>>& GetJoints() const { return joints; }
    const std::vector<Core::SmartPointer<Contact>>& GetContacts() const { return contacts; }
    void SetContactListUpdate(ContactListUpdate callback) { contactListUpdate = callback; }
    ContactListUpdate GetContactListUpdate() const { return contactListUpdate; }
    void SetContactListUpdateData(void* data) { contactListUpdateData = data; }
    void* GetContactListUpdateData() const { return contactListUpdateData; }

    // The two passes of a frame, and the level switch's reset. Virtual so
    // that a test of the frame's order can watch them.
    virtual void Update(float dt);
    virtual void PostCollisionUpdate(float dt);
    // Empties the world; the static body, the solver and the settings stay.
    virtual void Reset();

    void SetAccuracy(uint32_t iterations);
    uint32_t GetAccuracy() const { return solver.GetIterations(); }
    void SetScale(float value);
    float GetScale() const { return scale; }
    void SetMaximumSimulationStep(float step);
    float GetMaximumSimulationStep() const { return maximumSimulationStep; }
    float GetPlusInfinity() const { return plusInfinity; }
    float GetMinusInfinity() const { return -plusInfinity; }
    float GetSimulationStep() const { return simulationStep; }
    float GetSimulationInverseStep() const { return simulationInverseStep; }
    float GetEpsilon() const { return epsilon; }
    RigidBody* GetStaticBody() const { return staticBody; }

    // The free indices, the top of the stack last.
    const std::vector<uint32_t>& GetFreeIndices() const { return freeIndices; }
    const std::vector<Core::SmartPointer<RigidBody>>& GetSolveBodies() const { return solveBodies; }
    const std::vector<Core::SmartPointer<Joint>>& GetActiveConstraints() const { return activeConstraints; }
    ConstraintSolver& GetSolver() { return solver; }

private:
    void SetStep(float dt);
    void BuildConstraintList(bool positionPass);
    uint32_t CollectConstraintBodies();
    // Row counts, solver size and row body pairs; then every constraint
    // writes its block and the solve bodies get their triples.
    void PrepareRows(uint32_t bodyCount);
    void FillConstraintRows();
    void AssignAccelerations();
    void KeepPreviousContacts();
    void ClearAccelerations();
    // A fresh mark for one "not yet listed" test series; marks are unique
    // across engines, as bodies and joints may move between them.
    static uint32_t NextMark() { return ++listMark; }
    // Binds the bodies of a joint or contact; false when neither index names one.
    bool BindBodies(uint32_t index1, uint32_t index2, Joint* joint, bool& missing1, bool& missing2);
    void UseStaticBody(RigidBody* body);

    ContactListUpdate contactListUpdate = nullptr;
    void* contactListUpdateData = nullptr;
    Core::SmartPointer<RigidBody> staticBody;
    std::vector<Core::SmartPointer<RigidBody>> bodies;
    std::vector<uint32_t> freeIndices;
    std::vector<Core::SmartPointer<RigidBody>> solveBodies;
    std::vector<Core::SmartPointer<Joint>> joints;
    std::vector<Core::SmartPointer<Contact>> contacts;
    std::vector<Core::SmartPointer<Contact>> previousContacts;
    std::vector<Core::SmartPointer<Joint>> activeConstraints;
    std::vector<RigidBody*> contactBodies;
    std::vector<Core::SmartPointer<Contact>> keptContacts;
    ConstraintSolver solver;
    static uint32_t listMark;
};

}  // namespace Physics2D
