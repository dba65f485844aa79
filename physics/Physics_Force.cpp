/*
 * Computes the pushes and turns that act on a rigid body and keeps them in reusable slots.
 * Forces::Evaluate drives a step: it calls Update on each stored force, which advances the clock,
 * carries the point of application along with the body and lets the kind's Evaluate fill the
 * result fields, and then it adds those to the caller's sums. SetBody has to run first, as it
 * fixes the point in the body's frame; AddForce does this. Clones copy the motion but belong to no
 * body until they are added somewhere.
 */
#include "Physics_Force.h"

#include <algorithm>

#include "Core_File.h"
#include "Math_Matrix3x3.h"
#include "Physics_RigidBody.h"

namespace Physics2D {

// Only the three concrete kinds are registered; Force is abstract and cannot be created by itself.
CORE_DEFINE_CLASS(ConstantForce, "Physics2D::ConstantForce", "Physics_Force")
CORE_DEFINE_CLASS(GravityForce, "Physics2D::GravityForce", "Physics_Force")
CORE_DEFINE_CLASS(DragForce, "Physics2D::DragForce", "Physics_Force")

// ---- Force -------------------------------------------------------------------------

Force::Force(const Math::Point2D& position, const Math::Vector2D& vector, float timeToLive)
    : position(position), vector(vector), timeToLive(timeToLive) {}

// kScriptName is a static constant and not virtual, so every kind overrides this method to push
// under its own name.
void Force::PushToScript(lua_State* state) { PushAs(state, kScriptName); }

void Force::PushAs(lua_State* state, const char* scriptName) { Core::PushObjectToScript(state, this, scriptName); }

// The body, local point, lever and last results are left out: they follow from SetBody and the
// next Update.
void Force::CopyMotionFrom(const Force& source) {
    position = source.position;
    vector = source.vector;
    time = source.time;
    timeToLive = source.timeToLive;
}

// The position is read as a world point. With an unrotated body at (10, 0), a position of (12, 0)
// becomes local (2, 0). Set the position before binding, since Update recomputes it from the local
// point.
void Force::SetBody(RigidBody* owner) {
    body = owner;
    if (body)
        Math::Matrix3x3::TransformPoint(localPosition, body->GetInverseMatrix(), position);
    else
        localPosition = position;
}

bool Force::Update(float dt) {
    time += dt;
    if (body) {
        // The point has to move before the lever is taken, and both before Evaluate, which may use
        // the lever for its torque.
        Math::Matrix3x3::TransformPoint(position, body->GetMatrix(), localPosition);
        lever = position.Subtract(body->GetCenterOfMass());
    }
    Evaluate();
    // A time to live of zero or less means no limit. With 1.0 and steps of 0.5, the first step
    // returns true and the second false, because 1.0 is no longer greater than the time.
    return timeToLive <= 0.0f || timeToLive > time;
}

// The body pointer is not written. Load must read the fields in this same order.
void Force::Save(Core::File& file) const {
    Math::WritePoint2D(file, position);
    Math::WriteVector2D(file, vector);
    Math::WritePoint2D(file, localPosition);
    Math::WriteVector2D(file, lever);
    file << time << timeToLive;
    Math::WriteVector2D(file, evaluatedForce);
    file << evaluatedTorque;
}

void Force::Load(Core::File& file) {
    Math::ReadPoint2D(file, position);
    Math::ReadVector2D(file, vector);
    Math::ReadPoint2D(file, localPosition);
    Math::ReadVector2D(file, lever);
    file >> time >> timeToLive;
    Math::ReadVector2D(file, evaluatedForce);
    file >> evaluatedTorque;
}

// ---- Constant force ----------------------------------------------------------------

ConstantForce::ConstantForce(const Math::Point2D& position, const Math::Vector2D& vector, float timeToLive,
                             int32_t mode)
    : Force(position, vector, timeToLive), mode(mode) {}

void ConstantForce::PushToScript(lua_State* state) { PushAs(state, kScriptName); }

Core::Object* ConstantForce::Clone() const {
    auto* clone = new ("Physics_Force", __LINE__) ConstantForce();
    clone->CopyMotionFrom(*this);
    // CopyMotionFrom knows only the base fields, so each kind copies its own.
    clone->mode = mode;
    return clone;
}

void ConstantForce::Save(Core::File& file) const { Force::Save(file); }

// The mode is not part of the stream: a loaded force pushes (mode 0).
void ConstantForce::Load(Core::File& file) {
    Force::Load(file);
    mode = kForce;
}

// Each known mode sets both results, because they persist between steps and SetMode may have
// switched since the last one.
void ConstantForce::Evaluate() {
    switch (mode) {
    case kForce:
        evaluatedForce = vector;
        evaluatedTorque = 0.0f;
        break;
    case kTorque:
        evaluatedForce.SetZero();
        evaluatedTorque = vector.x;
        break;
    case kForceAtPoint:
        evaluatedForce = vector;
        // The 2D cross product of lever and force. A lever of (2, 0) with a force of (0, 3) gives
        // 2 * 3 - 0 * 0 = 6, a counter-clockwise turn with y up.
        evaluatedTorque = lever.x * vector.y - lever.y * vector.x;
        break;
    default:
        break;
    }
}

// ---- Gravity -----------------------------------------------------------------------

GravityForce::GravityForce() : GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f) {}

GravityForce::GravityForce(const Math::Vector2D& direction, float value)
    : Force(Math::Point2D(), Math::Vector2D(), 0.0f), direction(direction), value(value) {
    // The parameter hides the member, hence this->. With unit length, the strength comes from
    // value alone: (0, -2) becomes (0, -1).
    this->direction.Normalize();
}

void GravityForce::PushToScript(lua_State* state) { PushAs(state, kScriptName); }

Core::Object* GravityForce::Clone() const {
    auto* clone = new ("Physics_Force", __LINE__) GravityForce(direction, value);
    // The constructor normalizes again; assigning the direction afterwards keeps the source's
    // exact numbers, including a loaded direction, which Load does not normalize.
    clone->direction = direction;
    clone->CopyMotionFrom(*this);
    return clone;
}

void GravityForce::Save(Core::File& file) const {
    Force::Save(file);
    Math::WriteVector2D(file, direction);
    file << value;
}

void GravityForce::Load(Core::File& file) {
    Force::Load(file);
    Math::ReadVector2D(file, direction);
    file >> value;
}

void GravityForce::Evaluate() {
    if (!body)
        return;
    const float mass = body->GetMassProperties().mass;
    // Scaling by mass gives every body the same acceleration: mass 2 with (0, -1) and 9.8 gives
    // (0, -19.6).
    evaluatedForce.Set(mass * direction.x * value, mass * direction.y * value);
    evaluatedTorque = 0.0f;
}

// ---- Drag --------------------------------------------------------------------------

DragForce::DragForce(float linearCoefficient, float angularCoefficient)
    : linearCoefficient(linearCoefficient), angularCoefficient(angularCoefficient) {}

void DragForce::PushToScript(lua_State* state) { PushAs(state, kScriptName); }

Core::Object* DragForce::Clone() const {
    auto* clone = new ("Physics_Force", __LINE__) DragForce(linearCoefficient, angularCoefficient);
    clone->CopyMotionFrom(*this);
    return clone;
}

void DragForce::Save(Core::File& file) const {
    Force::Save(file);
    file << linearCoefficient << angularCoefficient;
}

void DragForce::Load(Core::File& file) {
    Force::Load(file);
    file >> linearCoefficient >> angularCoefficient;
}

void DragForce::Evaluate() {
    if (!body)
        return;
    const Math::Vector2D& velocity = body->GetVelocity();
    // Grows linearly with speed and points against it: velocity (3, 0) with coefficient 0.5 gives
    // (-1.5, 0).
    evaluatedForce.Set(-velocity.x * linearCoefficient, -velocity.y * linearCoefficient);
    evaluatedTorque = -body->GetAngularVelocity() * angularCoefficient;
}

// ---- Forces ------------------------------------------------------------------------

Forces::~Forces() {
    // Forces are counted and may live on elsewhere, while their body pointer is not and would
    // dangle.
    for (Core::SmartPointer<Force>& slot : slots)
        if (slot)
            slot->SetBody(nullptr);
}

void Forces::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

uint32_t Forces::AddForce(Force* force) {
    if (!force)
        return kNoIndex;
    // Binding uses the body's matrix of this moment, so the point sticks where it lies on the body
    // now.
    force->SetBody(body);
    if (!freeIndices.empty()) {
        // After removing 1 and then 3, the next force gets 3, the one after it 1, and only then
        // does the list grow.
        const uint32_t index = freeIndices.back();
        freeIndices.pop_back();
        slots[index] = force;
        return index;
    }
    slots.emplace_back(force);
    return static_cast<uint32_t>(slots.size() - 1);
}

void Forces::Detach(uint32_t index) {
    // The force may outlive its place here, but not its body.
    slots[index]->SetBody(nullptr);
    // Cleared after SetBody, since dropping the reference may destroy the force. The slot stays in
    // place so that other indices keep their meaning.
    slots[index] = nullptr;
    freeIndices.push_back(index);
}

bool Forces::RemoveForce(uint32_t index) {
    // Refusing an empty slot also keeps its index from entering the free stack twice, which would
    // hand one slot to two forces.
    if (index >= slots.size() || !slots[index])
        return false;
    Detach(index);
    return true;
}

bool Forces::RemoveAllForces() {
    for (uint32_t index = 0; index < slots.size(); ++index)
        if (slots[index])
            Detach(index);
    return true;
}

// Adds to the sums passed in without clearing them, so the caller sets their starting values.
void Forces::Evaluate(float dt, Math::Vector2D& force, float& torque) {
    for (uint32_t index = 0; index < slots.size(); ++index) {
        Force* slot = slots[index];
        if (!slot)
            continue;
        const bool alive = slot->Update(dt);
        force.AddAssign(slot->GetEvaluatedForce());
        torque += slot->GetEvaluatedTorque();
        // Comes after the results are read, as removal may destroy the force. Slots are emptied
        // and not erased, so the loop skips none.
        if (!alive)
            RemoveForce(index);
    }
}

void Forces::Save(Core::File& file) const {
    file << static_cast<uint32_t>(freeIndices.size());
    for (auto index = freeIndices.rbegin(); index != freeIndices.rend(); ++index)
        file << *index;
    file << slots;
}

void Forces::Load(Core::File& file) {
    uint32_t freeCount = 0;
    file >> freeCount;
    // The count is checked against the bytes left before it sizes a vector, so a damaged one
    // cannot demand gigabytes. The present forces stay untouched on this path.
    if (file.HasFailed() || freeCount > file.GetBytesLeft() / sizeof(uint32_t)) {
        file.SetFailed();
        return;
    }
    std::vector<uint32_t> stored(freeCount);
    for (uint32_t& index : stored)
        file >> index;

    std::vector<Core::SmartPointer<Force>> loaded;
    file >> loaded;
    // The old forces let go of the body before the swap; their references end with the local list.
    for (Core::SmartPointer<Force>& slot : slots)
        if (slot)
            slot->SetBody(nullptr);
    slots.swap(loaded);

    // Only empty slots may be handed out, each once; the first index read is
    // the top of the stack.
    std::vector<bool> listed(slots.size(), false);
    std::vector<uint32_t> kept;
    for (const uint32_t index : stored) {
        // With three slots of which only slot 1 is empty, the stored list 1, 7, 0, 1 keeps just
        // the first 1.
        if (index >= slots.size() || slots[index] || listed[index])
            continue;
        listed[index] = true;
        kept.push_back(index);
    }
    // Reversed because the stack's top is at the back of the vector, while the stream puts it
    // first.
    freeIndices.assign(kept.rbegin(), kept.rend());
}

}  // namespace Physics2D
