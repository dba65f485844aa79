/*
 * Holds two bodies in a fixed relative pose with three rows: x, y and angle. Initialize records
 * body 2's centre in body 1's frame and the relative angle. Each FillRows call turns that offset
 * back into the world and aims the rows at removing the drift, so Initialize or Load must come
 * first.
 */
#include "Physics_JointFixed.h"

#include <algorithm>

#include "Core_File.h"
#include "Math_Constants.h"
#include "Physics_Engine.h"

namespace Physics2D {

CORE_DEFINE_CLASS(JointFixed, "Physics2D::JointFixed", "Physics_JointFixed")

JointFixed::JointFixed(float errorReduction)
    : Joint(kFixedJointType, kRows, std::clamp(errorReduction, 0.0f, 1.0f), false) {}

void JointFixed::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void JointFixed::Initialize() {
    if (!HasBodies())
        return;
    offset = body2->GetCenterOfMass().Subtract(body1->GetCenterOfMass());
    // Stored in body 1's frame so that the offset follows body 1 when it turns.
    localOffset = Turn(body1->GetInverseMatrix(), offset);
    referenceAngle = RelativeAngle();
}

void JointFixed::FillRows(const ConstraintRows& rows) {
    if (!HasBodies())
        return;
    const Math::Vector2D r = Turn(body1->GetRotationMatrix(), localOffset);
    rows.SetJacobian(0, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, -r.y);
    rows.SetJacobian(1, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, r.x);
    rows.SetJacobian(2, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f);

    offset = body2->GetCenterOfMass().Subtract(body1->GetCenterOfMass());
    // Holds the drift, not the expected position: the actual offset minus the one recorded at
    // rest.
    expectedOffset = offset.Subtract(Turn(body1->GetMatrix(), localOffset));
    const float gain = ErrorGain();
    const float infinity = PhysicsEngine::plusInfinity;
    rows.SetRow(0, gain * expectedOffset.x, 0.0f, -infinity, infinity);
    rows.SetRow(1, gain * expectedOffset.y, 0.0f, -infinity, infinity);
    // Orientations are in degrees but the row works in radians per second, hence the conversion: a
    // drift of 10 degrees gives 0.1745 times the gain.
    rows.SetRow(2, gain * (RelativeAngle() - referenceAngle) * Math::kDegreesToRadians, 0.0f, -infinity, infinity);
}

void JointFixed::Save(Core::File& file) const {
    Joint::Save(file);
    for (const Math::Vector2D* vector : {&localOffset, &offset, &expectedOffset})
        Math::WriteVector2D(file, *vector);
    file << referenceAngle;
}

void JointFixed::Load(Core::File& file) {
    Joint::Load(file);
    // Only the local offset and the reference angle carry the weld; FillRows computes the other
    // two vectors afresh.
    for (Math::Vector2D* vector : {&localOffset, &offset, &expectedOffset})
        Math::ReadVector2D(file, *vector);
    file >> referenceAngle;
}

}  // namespace Physics2D
