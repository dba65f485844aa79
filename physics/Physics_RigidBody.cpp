/*
 * Moves a rigid body through time and keeps its matrices in line with its position and
 * orientation. EvaluateForces sums the scaled force and torque, Integrate turns them into
 * velocities and those into a new position, and UpdateMatrices rebuilds the transforms and runs a
 * callback. Velocities and positions exist twice, in the body and in the state vectors of its
 * integrators, so the setters write both. The integrators point back to the body, which attaches
 * them on creation and loading and detaches them on destruction.
 */
#include "Physics_RigidBody.h"

#include <cmath>

#include "Core_File.h"
#include "Math_Constants.h"
#include "Physics_Engine.h"

namespace Physics2D {

CORE_DEFINE_CLASS(RigidBody, "Physics2D::RigidBody", "Physics_RigidBody")

float RigidBody::maxAngularSpeed = 6.2831855f;

namespace {

constexpr size_t kStateLength = 3;

// An integrator a body can use: one of the state's length.
bool FitsBody(const ODESolver* integrator) {
    // Both lengths count: a step runs over the result, while the body indexes the state, which
    // callers can resize through GetState.
    return integrator && integrator->GetLength() == kStateLength && integrator->GetState().size() == kStateLength;
}

// A dynamic_cast of null gives null, so a missing integrator makes this false.
bool BothEuler(const ODESolver* first, const ODESolver* second) {
    return dynamic_cast<const ODESolverEuler*>(first) && dynamic_cast<const ODESolverEuler*>(second);
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::RigidBody(const MassProperties& massProperties, int32_t solverType, RigidBodyCallback updateCallback,
                     RigidBodyCallback postCollisionUpdateCallback, void* userData)
    : massProperties(massProperties), solverType(solverType), updateCallback(updateCallback),
      postCollisionUpdateCallback(postCollisionUpdateCallback), userData(userData) {
    CreateIntegrators(solverType);
}

// The force, torque, constraint acceleration and static mark are not copied and start at their
// defaults.
RigidBody::RigidBody(const RigidBody& source, void* userData)
    : Core::Object(source), massProperties(source.massProperties), solverType(source.solverType),
      velocity(source.velocity), angularVelocity(source.angularVelocity), position(source.position),
      orientation(source.orientation), updateCallback(source.updateCallback),
      postCollisionUpdateCallback(source.postCollisionUpdateCallback), userData(userData) {
    // A copy always integrates, whatever its source's type.
    CreateIntegrators(solverType == kNoIntegrators ? kEuler : solverType);
    for (const Core::SmartPointer<Force>& slot : source.forces.GetSlots()) {
        // Slots can be empty; the clones are added without them.
        if (!slot)
            continue;
        Core::SmartPointer<Force> clone(static_cast<Force*>(slot->Clone()));
        // The same rule as in RigidBody::AddForce, repeated because the clone goes straight to the
        // collection.
        if (clone->GetTimeToLive() < 0.0f)
            clone->SetTimeToLive(0.0f);
        forces.AddForce(clone);
    }
}

RigidBody::~RigidBody() {
    forces.RemoveAllForces();
    // An integrator held elsewhere as well would outlive the body. With a null body the derivative
    // functions return early instead of reading a destroyed one.
    if (velocityIntegrator)
        velocityIntegrator->SetBody(nullptr);
    if (positionIntegrator)
        positionIntegrator->SetBody(nullptr);
}

// The start states are taken from the members, so velocity, position and the angles must be set
// before this runs. Type 3 makes both pointers null.
void RigidBody::CreateIntegrators(int32_t type) {
    velocityIntegrator = CreateODESolver(type, &VelocityDerivative,
                                         {velocity.x, velocity.y, angularVelocity}, this);
    positionIntegrator = CreateODESolver(type, &PositionDerivative, {position.x, position.y, orientation}, this);
    eulerIntegrators = BothEuler(velocityIntegrator, positionIntegrator);
}

// The flag proves the kind, which makes the static_cast below valid without a dynamic_cast on each
// step. Function and body are compared each time because their setters are public: an integrator
// given another function must go through Step, or that function would be bypassed.
ODESolverEuler* RigidBody::DirectEuler(ODESolver* integrator, DerivativeFunction function) const {
    if (!eulerIntegrators || integrator->GetDerivativeFunction() != function || integrator->GetBody() != this)
        return nullptr;
    return static_cast<ODESolverEuler*>(integrator);
}

// The length test here is what lets callers index the state from 0 to 2 without a check of their
// own.
ODESolver* RigidBody::GetVelocityIntegrator() const {
    return FitsBody(velocityIntegrator) ? velocityIntegrator.Get() : nullptr;
}

ODESolver* RigidBody::GetPositionIntegrator() const {
    return FitsBody(positionIntegrator) ? positionIntegrator.Get() : nullptr;
}

// A loaded solver has neither function nor body, as its stream holds only numbers. Without this it
// would see a zero derivative and the body would stop responding to forces.
void RigidBody::AdoptIntegrators() {
    if (velocityIntegrator) {
        velocityIntegrator->SetDerivativeFunction(&VelocityDerivative);
        velocityIntegrator->SetBody(this);
    }
    if (positionIntegrator) {
        positionIntegrator->SetDerivativeFunction(&PositionDerivative);
        positionIntegrator->SetBody(this);
    }
}

void RigidBody::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// ---- State -------------------------------------------------------------------------

void RigidBody::SetPosition(const Math::Point2D& point) {
    position = point;
    // The next step starts from the integrator's state, not from the member. Without this write it
    // would carry on from the old place and undo the move.
    if (ODESolver* integrator = GetPositionIntegrator()) {
        std::vector<float>& state = integrator->GetState();
        state[0] = point.x;
        state[1] = point.y;
    }
    // Only the matrices follow the move; no callback runs, unlike in UpdateMatrices.
    RebuildMatrices();
}

void RigidBody::SetOrientation(float degrees) {
    // Degrees come in and radians are stored: 180 becomes about 3.14159.
    orientation = degrees * Math::kDegreesToRadians;
    if (ODESolver* integrator = GetPositionIntegrator())
        integrator->GetState()[2] = orientation;
    RebuildMatrices();
}

void RigidBody::SetVelocity(const Math::Vector2D& value) {
    velocity = value;
    // As with the position, the integrator's copy is the one the next step starts from.
    if (ODESolver* integrator = GetVelocityIntegrator()) {
        std::vector<float>& state = integrator->GetState();
        state[0] = value.x;
        state[1] = value.y;
    }
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity = degreesPerSecond * Math::kDegreesToRadians;
    if (ODESolver* integrator = GetVelocityIntegrator())
        integrator->GetState()[2] = angularVelocity;
}

void RigidBody::ClearForce() {
    force.SetZero();
    torque = 0.0f;
}

uint32_t RigidBody::AddForce(Force* added) {
    if (added && added->GetTimeToLive() < 0.0f)
        added->SetTimeToLive(0.0f);
    return forces.AddForce(added);
}

void RigidBody::EvaluateForces(float dt) {
    // Clearing first keeps the previous step's force and torque out of this one.
    ClearForce();
    forces.Evaluate(dt, force, torque);
    const float scale = PhysicsEngine::scale;
    force.x *= scale;
    force.y *= scale;
    torque *= scale;
}

// ---- Matrices ----------------------------------------------------------------------

// The products T(p − c) × T(c) × R × T(−c) and the adjugate inverse,
// written out for the affine form: every term the general 3 × 3 routines add
// or multiply by an exact 0 or 1 is left out, so the results are the same
// floats at a fraction of the cost.
//
// The rotation is Matrix3x3::Rotation of the orientation in degrees, written
// in place: copying a returned matrix reads it back in wider pieces than it
// was stored in, which waits for the stores.
void RigidBody::RebuildMatrices() {
    // The round trip through degrees can change the last bits of the angle. It stays so that the
    // result matches a rotation built from degrees.
    const float angle = (orientation * Math::kRadiansToDegrees) * Math::kDegreesToRadians;
    // A body that has not turned skips the library call: the cosine of ±0
    // is 1 and its sine is that zero.
    float cosine = 1.0f;
    // Taking the angle itself keeps the sign of a zero, as the sine would.
    float sine = angle;
    if (angle != 0.0f) {
        cosine = std::cos(angle);
        sine = std::sin(angle);
    }
    float* rotation = rotationMatrix.m;
    rotation[0] = cosine;
    rotation[1] = -sine;
    rotation[2] = 0.0f;
    rotation[3] = sine;
    rotation[4] = cosine;
    rotation[5] = 0.0f;
    rotation[6] = 0.0f;
    rotation[7] = 0.0f;
    rotation[8] = 1.0f;
    // The body turns about its centre of mass, which sits at the position.
    const Math::Point2D& centre = massProperties.centerOfMass;
    // Algebraically this is just the position, but the subtraction and addition round, so
    // shortening it could change the floats.
    const float translationX = centre.x + (position.x - centre.x);
    const float translationY = centre.y + (position.y - centre.y);
    float* m = matrix.m;
    // The local centre of mass lands on the position. With centre (1, 0), position (5, 0) and a
    // quarter turn, m[2] is 5 and m[5] is -1 up to rounding, so (1, 0) maps to (5, 1 - 1) = (5,
    // 0).
    m[0] = cosine;
    m[1] = -sine;
    m[2] = (cosine * -centre.x + -sine * -centre.y) + translationX;
    m[3] = sine;
    m[4] = cosine;
    m[5] = (sine * -centre.x + cosine * -centre.y) + translationY;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 1.0f;

    const float determinant = m[0] * m[4] - m[1] * m[3];
    // For a rotation the determinant is cosine² + sine², close to 1. An angle that is not finite
    // makes it NaN, which fails this test and leaves the previous inverse in place.
    if (std::fabs(determinant) >= Math::kTolerance) {
        float* inverse = inverseMatrix.m;
        // For the quarter turn above, a2 is 1 and a5 is 5, so the world point (5, 0) goes back to
        // (0 + 0 + 1, -5 + 0 + 5) = (1, 0).
        const float a0 = m[4], a1 = -m[1], a2 = m[1] * m[5] - m[2] * m[4];
        const float a3 = -m[3], a4 = m[0], a5 = m[2] * m[3] - m[0] * m[5];
        // Most rotations leave a determinant of exactly 1, and x / 1 is x.
        if (determinant == 1.0f) {
            inverse[0] = a0;
            inverse[1] = a1;
            inverse[2] = a2;
            inverse[3] = a3;
            inverse[4] = a4;
            inverse[5] = a5;
        } else {
            inverse[0] = a0 / determinant;
            inverse[1] = a1 / determinant;
            inverse[2] = a2 / determinant;
            inverse[3] = a3 / determinant;
            inverse[4] = a4 / determinant;
            inverse[5] = a5 / determinant;
        }
        inverse[6] = 0.0f;
        inverse[7] = 0.0f;
        // The determinant over itself: exactly 1 for any determinant that passed the test.
        inverse[8] = 1.0f;
    }
    Math::Matrix3x3::TransformPoint(worldCenterOfMass, matrix, centre);
}

// With postCollision false but no update callback set, the post-collision callback runs instead.
// With true, the update callback is never called. At most one of them runs, after the matrices are
// rebuilt, so it sees the new ones.
void RigidBody::UpdateMatrices(bool postCollision) {
    RebuildMatrices();
    if (!postCollision && updateCallback)
        updateCallback(this, userData);
    else if (postCollisionUpdateCallback)
        postCollisionUpdateCallback(this, userData);
}

// ---- Integration -------------------------------------------------------------------

void RigidBody::VelocityDerivative(float, const std::vector<float>&, std::vector<float>& out, RigidBody* body) {
    // Neither the time nor the input state is used: force and torque count as constant over the
    // step. That also makes it harmless for in and out to be the same vector.
    if (!body || out.size() < kStateLength)
        return;
    const MassProperties& properties = body->massProperties;
    out[0] = properties.inverseMass * body->force.x;
    out[1] = properties.inverseMass * body->force.y;
    out[2] = properties.inverseInertia * body->torque;
    // The triple is already an acceleration, so it is added after the force has been multiplied by
    // the inverse mass.
    if (const float* acceleration = body->constraintAcceleration) {
        out[0] = out[0] + acceleration[0];
        out[1] = out[1] + acceleration[1];
        out[2] = out[2] + acceleration[2];
    }
}

void RigidBody::PositionDerivative(float, const std::vector<float>&, std::vector<float>& out, RigidBody* body) {
    if (!body || out.size() < kStateLength)
        return;
    // Reads the body's members rather than the velocity integrator, so they must already hold the
    // new velocities when the position step starts.
    out[0] = body->velocity.x;
    out[1] = body->velocity.y;
    out[2] = body->angularVelocity;
}

// Steps the velocities first and then moves the position with the new ones. From rest with
// acceleration 10 and dt 0.1, the velocity becomes 1 and the position already moves by 0.1 in the
// same step.
void RigidBody::Integrate(float dt) {
    // Without integrators (solver type 3, or none fit loaded) the body stays put.
    ODESolver* velocitySolver = GetVelocityIntegrator();
    // Both integrators are needed: if either is unusable, neither velocity nor position changes,
    // the matrices are not rebuilt and no callback runs.
    ODESolver* positionSolver = GetPositionIntegrator();
    if (!velocitySolver || !positionSolver)
        return;

    // An Euler step with this body's own derivative functions takes the
    // derivatives from here: the same values as through the functions.
    // The new velocities are tested in locals and stored once.
    std::vector<float>& velocityState = velocitySolver->GetState();
    float vx, vy, va;
    if (ODESolverEuler* euler = DirectEuler(velocitySolver, &VelocityDerivative)) {
        // Must stay the same arithmetic as VelocityDerivative, or a body would move differently
        // depending on which branch it takes.
        float d0 = massProperties.inverseMass * force.x;
        float d1 = massProperties.inverseMass * force.y;
        float d2 = massProperties.inverseInertia * torque;
        if (const float* acceleration = constraintAcceleration) {
            d0 = d0 + acceleration[0];
            d1 = d1 + acceleration[1];
            d2 = d2 + acceleration[2];
        }
        const ODESolverEuler::Values next = euler->StepWithDerivative(dt, d0, d1, d2);
        vx = next.v0;
        vy = next.v1;
        va = next.v2;
    } else {
        // Reached for Heun, Runge-Kutta or a replaced function or body. The results are read from
        // the state, which Finish has filled.
        velocitySolver->Step(dt);
        vx = velocityState[0];
        vy = velocityState[1];
        va = velocityState[2];
    }

    // Rest is exact for the body; the integrator keeps what it computed.
    const float epsilon = PhysicsEngine::epsilon;
    // Small gains still add up in the integrator. With an epsilon of 0.01 and a gain of 0.004 per
    // step, the body shows 0 twice and then 0.012; storing the zero back would hold it at rest for
    // good.
    if (std::fabs(vx) <= epsilon)
        vx = 0.0f;
    if (std::fabs(vy) <= epsilon)
        vy = 0.0f;
    if (std::fabs(va) <= epsilon)
        va = 0.0f;

    // The bound grows with the world scale: at scale 2 the default of about 6.283 allows about
    // 12.566 radians per second.
    const float bound = PhysicsEngine::scale * maxAngularSpeed;
    if (va < -bound) {
        // Unlike the rest test, the limit is written back to the integrator, so that speed beyond
        // it does not pile up there and delay a later slowdown. The value passes through degrees
        // and back, rounded to float in between.
        va = static_cast<float>(-bound * Math::kRadiansToDegrees) * Math::kDegreesToRadians;
        velocityState[2] = va;
    } else if (va > bound) {
        va = static_cast<float>(bound * Math::kRadiansToDegrees) * Math::kDegreesToRadians;
        velocityState[2] = va;
    }
    // Has to precede the position step, because PositionDerivative reads these members.
    velocity.Set(vx, vy);
    angularVelocity = va;

    if (ODESolverEuler* euler = DirectEuler(positionSolver, &PositionDerivative)) {
        // Uses the tested and bounded velocities, the same ones just stored in the members.
        const ODESolverEuler::Values next = euler->StepWithDerivative(dt, vx, vy, va);
        position.Set(next.v0, next.v1);
        orientation = next.v2;
    } else {
        positionSolver->Step(dt);
        const std::vector<float>& positionState = positionSolver->GetState();
        position.Set(positionState[0], positionState[1]);
        orientation = positionState[2];
    }

    // The callback sees the finished step: new velocities, position and matrices.
    UpdateMatrices(false);
}

bool RigidBody::ApplyPositionCorrection(float stepSquared) {
    // Null means no correction is due: nothing moves and no callback runs.
    const float* acceleration = constraintAcceleration;
    if (!acceleration)
        return false;
    // An acceleration times h² is a distance: with a step of 0.1, stepSquared is 0.01 and an
    // acceleration of 5 moves the body by 0.05.
    position.x += stepSquared * acceleration[0];
    position.y += stepSquared * acceleration[1];
    orientation += stepSquared * acceleration[2];
    UpdateMatrices(true);
    // Forgotten only after the update, so the callback can still read it. A second call then
    // returns false, and the next velocity step does not add it again. The array itself is not
    // freed here.
    constraintAcceleration = nullptr;
    return true;
}

// ---- Streams -----------------------------------------------------------------------

void RigidBody::Save(Core::File& file) const {
    // The order of the writes is the format, and Load must read in the same order.
    massProperties.Save(file);
    forces.Save(file);
    Math::WritePoint2D(file, force);
    file << torque;
    Math::WriteVector2D(file, velocity);
    file << angularVelocity;
    Math::WritePoint2D(file, position);
    file << orientation;
    rotationMatrix.Save(file);
    matrix.Save(file);
    inverseMatrix.Save(file);
    Math::WritePoint2D(file, worldCenterOfMass);
    file << maxAngularSpeed << solverType;
    // Takes the members, not the getters, so an integrator of an unfit length is written too.
    file.WriteObject(velocityIntegrator.Get());
    file.WriteObject(positionIntegrator.Get());
}

void RigidBody::Load(Core::File& file) {
    massProperties.Load(file);
    forces.Load(file);
    Math::ReadVector2D(file, force);
    file >> torque;
    Math::ReadVector2D(file, velocity);
    file >> angularVelocity;
    Math::ReadPoint2D(file, position);
    file >> orientation;
    // The matrices are taken as stored, not rebuilt from the position, and loading runs no
    // callback.
    rotationMatrix.Load(file);
    matrix.Load(file);
    inverseMatrix.Load(file);
    Math::ReadPoint2D(file, worldCenterOfMass);
    // This limit is shared by all bodies, so it goes through a local: a failed stream must not
    // change it for the others.
    float speed = maxAngularSpeed;
    file >> speed;
    if (!file.HasFailed())
        maxAngularSpeed = speed;
    file >> solverType;
    // An integrator of another length is kept (the stream may refer to it
    // again) but never used.
    file >> velocityIntegrator;
    file >> positionIntegrator;
    // The flag has to follow the loaded kinds, since DirectEuler relies on it for its cast.
    eulerIntegrators = BothEuler(velocityIntegrator, positionIntegrator);
    // Has to come after both reads, as it sets up the integrators that are now in place.
    AdoptIntegrators();
}

}  // namespace Physics2D
