/*
 * Leaves two bodies one freedom, sliding along an axis that turns with body 1. Initialize stores
 * the axis, the centre offset and the relative angle at rest. FillRows then writes one row against
 * turning and one against drift across the axis.
 */
#include "Physics_JointSlider.h"

#include "Core_File.h"
#include "Math_Constants.h"
#include "Physics_Engine.h"

namespace Physics2D {

CORE_DEFINE_CLASS(JointSlider, "Physics2D::JointSlider", "Physics_JointSlider")

JointSlider::JointSlider() : Joint(0, kRows, 0.0f, false) {}

JointSlider::JointSlider(const Math::Vector2D& axis, float errorReduction)
    : Joint(0, kRows, errorReduction, false), worldAxis(axis) {}

void JointSlider::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void JointSlider::Initialize() {
    if (!HasBodies())
        return;
    localAxis = Turn(body1->GetInverseMatrix(), worldAxis);
    localAxis.Normalize();
    // Holds the full offset here, despite its name; FillRows halves it only for the lever.
    halfOffset = body2->GetCenterOfMass().Subtract(body1->GetCenterOfMass());
    localOffset = Turn(body1->GetInverseMatrix(), halfOffset);
    referenceAngle = RelativeAngle();
}

void JointSlider::FillRows(const ConstraintRows& rows) {
    if (!HasBodies())
        return;
    const Math::Point2D& c1 = body1->GetCenterOfMass();
    const Math::Point2D& c2 = body2->GetCenterOfMass();
    halfOffset = c2.Subtract(c1).Scale(0.5f);
    const Math::Vector2D axis = Turn(body1->GetRotationMatrix(), localAxis);
    // From the first pass on this holds the normal to the axis, so Initialize must have read the
    // axis before.
    worldAxis.Set(-axis.y, axis.x);
    const Math::Vector2D& n = worldAxis;

    // Row 0 holds the angle; row 1 keeps the point between the two centres
    // on the axis.
    rows.SetJacobian(0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f);
    const float turn = Math::Cross(halfOffset, n);
    // The levers to the midpoint are opposite, +h for body 1 and −h for body 2. Body 2's entry is
    // also negated, so both angular entries come out equal.
    rows.SetJacobian(1, n.x, n.y, turn, -n.x, -n.y, turn);

    // Back to the full offset, which the error below compares with the one at rest.
    halfOffset = c2.Subtract(c1);
    const float rel = RelativeAngle() - referenceAngle;
    error = halfOffset.Subtract(Turn(body1->GetMatrix(), localOffset));
    const float gain = ErrorGain();
    const float infinity = PhysicsEngine::plusInfinity;
    rows.SetRow(0, rel * gain * Math::kDegreesToRadians, 0.0f, -infinity, infinity);
    // Only the part across the axis is corrected. With a normal of (0, 1) an error of (3, 0.2)
    // counts as 0.2, and the 3 along the axis stays free.
    rows.SetRow(1, gain * n.Dot(error), 0.0f, -infinity, infinity);
}

void JointSlider::Save(Core::File& file) const {
    Joint::Save(file);
    for (const Math::Vector2D* vector : {&localAxis, &worldAxis, &localOffset, &halfOffset, &error})
        Math::WriteVector2D(file, *vector);
    file << referenceAngle;
}

void JointSlider::Load(Core::File& file) {
    Joint::Load(file);
    for (Math::Vector2D* vector : {&localAxis, &worldAxis, &localOffset, &halfOffset, &error})
        Math::ReadVector2D(file, *vector);
    file >> referenceAngle;
}

}  // namespace Physics2D
