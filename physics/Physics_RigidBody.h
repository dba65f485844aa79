#pragma once
// A moving body of the physics engine: mass properties, forces, linear and
// angular state, the matrices that place its local frame in the world, and
// two integrators, one over (vx, vy, angular velocity), one over (x, y,
// orientation). Orientations are stored in radians and exchanged in degrees.
//
// Stream form (little-endian; a point is x then y float32, a matrix its nine
// float32 row by row, an object a Core::File object record):
//   float32 mass, inverse mass, inertia, inverse inertia; point centre of mass
//   the forces collection (Physics_Force.h)
//   point force, float32 torque, point velocity, float32 angular velocity
//   point position, float32 orientation
//   matrix rotation, matrix, matrix inverse; point world centre of mass
//   float32 maximum angular speed (class-wide: loading a body sets it)
//   int32 solver type
//   object velocity integrator, object position integrator
// Integrators of another class load as none, and ones of another length than
// 3 go unused (they are kept and saved again): a body without integrators it
// can use is not integrated. Callbacks, user data and the
// constraint acceleration are not stored.

#include <cstdint>

#include <lua5.1/lua.hpp>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Math_Constants.h"
#include "Math_Matrix3x3.h"
#include "Math_Vector2D.h"
#include "Physics_Force.h"
#include "Physics_MassProperties.h"
#include "Physics_ODESolver.h"

namespace Physics2D {

class RigidBody;

using RigidBodyCallback = void (*)(RigidBody* body, void* userData);

class RigidBody : public Core::Object {
    CORE_DECLARE_CLASS(RigidBody)
public:
    static constexpr const char* kScriptName = "RigidBody";
    // The table of Physics_RigidBodyScript.cpp (19 methods).
    static const ScriptMethodEntry scriptMethods[];

    enum SolverType : int32_t { kEuler = 0, kHeun = 1, kRungeKutta = 2, kNoIntegrators = 3 };

    // Class-wide bound of the angular speed at world scale 1, radians per second.
    static float maxAngularSpeed;

    // What the registry makes for loading: identity matrices, no integrators,
    // no callbacks.
    RigidBody();
    RigidBody(const MassProperties& massProperties, int32_t solverType, RigidBodyCallback updateCallback,
              RigidBodyCallback postCollisionUpdateCallback, void* userData);
    // Copies the state, the callbacks and the forces (each cloned); matrices
    // wait for UpdateMatrices. Every solver type gets integrators, type 3 Euler.
    RigidBody(const RigidBody& source, void* userData);
    ~RigidBody() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Advances velocities, then positions, by dt.
    virtual void Integrate(float dt);

    // Rebuilds the matrices, then calls the update callback (post-collision
    // false) or else the post-collision callback.
    void UpdateMatrices(bool postCollision);
    // Forces of the step, multiplied by the world scale.
    void EvaluateForces(float dt);

    const MassProperties& GetMassProperties() const { return massProperties; }
    void SetMassProperties(const MassProperties& properties) { massProperties = properties; }
    int32_t GetSolverType() const { return solverType; }

    const Math::Point2D& GetPosition() const { return position; }
    void SetPosition(const Math::Point2D& point);
    float GetOrientation() const { return orientation * Math::kRadiansToDegrees; }
    void SetOrientation(float degrees);
    float GetOrientationRadians() const { return orientation; }
    const Math::Vector2D& GetVelocity() const { return velocity; }
    void SetVelocity(const Math::Vector2D& value);
    float GetAngularVelocity() const { return angularVelocity * Math::kRadiansToDegrees; }
    void SetAngularVelocity(float degreesPerSecond);
    float GetAngularVelocityRadians() const { return angularVelocity; }
    const Math::Vector2D& GetForce() const { return force; }
    float GetTorque() const { return torque; }
    // Force and torque to 0, as a pass without forces needs them.
    void ClearForce();

    const Math::Point2D& GetCenterOfMass() const { return worldCenterOfMass; }
    const Math::Matrix3x3& GetRotationMatrix() const { return rotationMatrix; }
    const Math::Matrix3x3& GetMatrix() const { return matrix; }
    const Math::Matrix3x3& GetInverseMatrix() const { return inverseMatrix; }

    void SetUpdateCallback(RigidBodyCallback callback) { updateCallback = callback; }
    void SetPostCollisionUpdateCallback(RigidBodyCallback callback) { postCollisionUpdateCallback = callback; }
    RigidBodyCallback GetUpdateCallback() const { return updateCallback; }
    RigidBodyCallback GetPostCollisionUpdateCallback() const { return postCollisionUpdateCallback; }
    void SetUserData(void* data) { userData = data; }
    void* GetUserData() const { return userData; }

    // A force with a negative time to live gets 0 (unlimited) first.
    uint32_t AddForce(Force* added);
    bool RemoveForce(uint32_t index) { return forces.RemoveForce(index); }
    bool RemoveAllForces() { return forces.RemoveAllForces(); }
    Forces& GetForces() { return forces; }

    // The integrators the body uses: null when it has none of length 3.
    ODESolver* GetVelocityIntegrator() const;
    ODESolver* GetPositionIntegrator() const;

    // The (ax, ay, angular) triple the solver fills during a pass, or null.
    float* GetConstraintAcceleration() const { return constraintAcceleration; }
    void SetConstraintAcceleration(float* triple) { constraintAcceleration = triple; }
    // The position pass's move by h² × the constraint acceleration; rebuilds
    // the matrices as after a collision and forgets the acceleration. False
    // when the body has none.
    bool ApplyPositionCorrection(float stepSquared);

    // Set by an engine on its static body only; never stored.
    bool IsStaticBody() const { return staticBody; }
    void SetStaticBody(bool isStatic) { staticBody = isStatic; }
    // The engine's per-pass mark for its "not yet listed" tests.
    uint32_t listMark = 0;

    static void VelocityDerivative(float time, const std::vector<float>& in, std::vector<float>& out,
                                   RigidBody* body);
    static void PositionDerivative(float time, const std::vector<float>& in, std::vector<float>& out,
                                   RigidBody* body);

private:
    void CreateIntegrators(int32_t type);
    void RebuildMatrices();
    // Hands the integrators their functions and this body.
    void AdoptIntegrators();
    // The integrator as an Euler one that still steps this body with the
    // given function, or null: such a step can be taken with the
    // derivative worked out here.
    ODESolverEuler* DirectEuler(ODESolver* integrator, DerivativeFunction function) const;

    Core::SmartPointer<ODESolver> velocityIntegrator;
    Core::SmartPointer<ODESolver> positionIntegrator;
    // Whether both integrators are Euler ones, as set when they are made
    // or loaded (an integrator never changes its kind).
    bool eulerIntegrators = false;
    MassProperties massProperties;
    int32_t solverType = kEuler;
    Forces forces{this};
    Math::Vector2D force;
    float torque = 0.0f;
    float* constraintAcceleration = nullptr;
    Math::Vector2D velocity;
    float angularVelocity = 0.0f;
    Math::Point2D position;
    float orientation = 0.0f;
    Math::Matrix3x3 rotationMatrix;
    Math::Matrix3x3 matrix;
    Math::Matrix3x3 inverseMatrix;
    Math::Point2D worldCenterOfMass;
    RigidBodyCallback updateCallback = nullptr;
    RigidBodyCallback postCollisionUpdateCallback = nullptr;
    void* userData = nullptr;
    bool staticBody = false;
};

}  // namespace Physics2D
