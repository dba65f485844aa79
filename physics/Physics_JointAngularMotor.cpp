/*
 * Drives the relative spin of two bodies with a single velocity row. It has no rest state and
 * corrects no position error, so the base's empty Initialize is enough.
 */
#include "Physics_JointAngularMotor.h"

#include "Core_File.h"

namespace Physics2D {

CORE_DEFINE_CLASS(JointAngularMotor, "Physics2D::JointAngularMotor", "Physics_JointAngularMotor")

JointAngularMotor::JointAngularMotor() : Joint(0, kRows, 0.0f, false) {}

JointAngularMotor::JointAngularMotor(float speed, float maximumTorque)
    : Joint(0, kRows, 0.0f, false), speed(speed), maximumTorque(maximumTorque) {}

void JointAngularMotor::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void JointAngularMotor::FillRows(const ConstraintRows& rows) {
    if (!HasBodies())
        return;
    rows.SetJacobian(0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f);
    // The Jacobian above yields ω1 − ω2, and speed is its target. The finite bounds let the motor
    // fall short of that speed under load; a maximum torque of 0 leaves it without effect.
    rows.SetRow(0, speed, 0.0f, -maximumTorque, maximumTorque);
}

void JointAngularMotor::Save(Core::File& file) const {
    Joint::Save(file);
    file << speed << maximumTorque;
}

void JointAngularMotor::Load(Core::File& file) {
    Joint::Load(file);
    file >> speed >> maximumTorque;
}

}  // namespace Physics2D
