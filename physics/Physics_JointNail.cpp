/*
 * Pins two anchors together and, when asked, limits the relative angle or acts as a spring along
 * one axis. Initialize converts the world anchors and axis into body coordinates. In each pass
 * UpdateRowCount decides whether the limit row is needed, then FillRows maps the anchors back into
 * the world and writes the rows. Both rely on the same limit test, so the bodies must not move
 * between the two calls.
 */
#include "Physics_JointNail.h"

#include <cmath>

#include "Core_File.h"
#include "Math_Constants.h"
#include "Physics_Engine.h"

namespace Physics2D {

CORE_DEFINE_CLASS(JointNail, "Physics2D::JointNail", "Physics_JointNail")
CORE_DEFINE_CLASS(JointHinge, "Physics2D::JointHinge", "Physics_JointNail")
CORE_DEFINE_CLASS(JointSpring, "Physics2D::JointSpring", "Physics_JointNail")

namespace {

// How close to the limit the limit row starts, in degrees.
constexpr float kLimitMargin = 0.01f;

}  // namespace

JointNail::JointNail() : Joint(0, kRows, 0.0f, false) {}

JointNail::JointNail(const Math::Point2D& anchor1, const Math::Point2D& anchor2, const Math::Vector2D& axis,
                     float stiffness, float damping, float angleLimit, float errorReduction)
    : Joint(0, kRows, errorReduction, false), worldAxis(axis), stiffness(stiffness), damping(damping),
      angleLimit(angleLimit), anchor1(anchor1), anchor2(anchor2) {}

// Each class pushes itself under its own script name, so hinges and springs need their own
// overrides although they share all other behaviour.
void JointNail::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }
void JointHinge::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }
void JointSpring::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void JointNail::Initialize() {
    if (!HasBodies())
        return;
    // With a static body on either side the axis stays fixed in the world instead of turning with
    // body 1. FillRows makes the same test and must agree with this one.
    if (TouchesStaticBody())
        localAxis = worldAxis;
    else
        localAxis = Turn(body1->GetInverseMatrix(), worldAxis);
    // Unit length makes the dot products in FillRows true distances along and across the axis.
    localAxis.Normalize();
    localAnchor1 = Map(body1->GetInverseMatrix(), anchor1);
    localAnchor2 = Map(body2->GetInverseMatrix(), anchor2);
    referenceAngle = RelativeAngle();
}

// fmod leaves anything inside a turn as it is; the call is skipped then.
float JointNail::LimitAngle() const {
    const float angle = RelativeAngle() - referenceAngle;
    // The sign is kept: 370 becomes 10 and −725 becomes −5.
    return std::fabs(angle) < 360.0f ? angle : std::fmod(angle, 360.0f);
}

bool JointNail::ExceedsLimit(float rel, float& error, bool& lowerSide) const {
    // With a limit of 45 the row starts below −44.99; at −50 the error is −5. This side is tested
    // first, so it wins where both tests would hold, as at angle 0 with a limit of 0.
    if (rel < kLimitMargin - angleLimit) {
        error = rel + angleLimit;
        lowerSide = true;
        return true;
    }
    if (rel > angleLimit - kLimitMargin) {
        error = rel - angleLimit;
        lowerSide = false;
        return true;
    }
    return false;
}

void JointNail::UpdateRowCount() {
    if (!HasBodies()) {
        activeRowCount = 0;
        return;
    }
    float error = 0.0f;
    bool lowerSide = false;
    // The extra row goes after the kind's own two, at index 2, where FillRows writes it.
    activeRowCount = ExceedsLimit(LimitAngle(), error, lowerSide) ? rowCount + 1 : rowCount;
}

// The pass's values are kept in locals and stored once: members read back
// right after they were written would wait for the stores.
void JointNail::FillRows(const ConstraintRows& rows) {
    if (!HasBodies())
        return;
    // 1: the axis and its perpendicular in the world.
    const Math::Vector2D a = TouchesStaticBody() ? localAxis : Turn(body1->GetRotationMatrix(), localAxis);
    const Math::Vector2D p(-a.y, a.x);
    axis = a;
    worldAxis = a;
    perpendicular = p;

    // 2: anchors and levers.
    const Math::Point2D world1 = Map(body1->GetMatrix(), localAnchor1);
    const Math::Point2D world2 = Map(body2->GetMatrix(), localAnchor2);
    // From here the public anchor getters return the positions of this pass.
    anchor1 = world1;
    anchor2 = world2;
    // Levers run from each centre of mass to its anchor; their cross product with a direction
    // gives the angular entry of the row.
    const Math::Vector2D arm1 = world1.Subtract(body1->GetCenterOfMass());
    const Math::Vector2D arm2 = world2.Subtract(body2->GetCenterOfMass());
    lever2 = arm2;

    // 3: the limit row.
    float limitError = 0.0f;
    bool lowerSide = false;
    const bool limited = ExceedsLimit(LimitAngle(), limitError, lowerSide);

    // 4: Jacobians.
    rows.SetJacobian(0, a.x, a.y, Math::Cross(arm1, a), -a.x, -a.y, -Math::Cross(arm2, a));
    // Each of these two rows measures the velocity of anchor 1 minus that of anchor 2, along a and
    // along p.
    rows.SetJacobian(1, p.x, p.y, Math::Cross(arm1, p), -p.x, -p.y, -Math::Cross(arm2, p));
    if (limited)
        rows.SetJacobian(2, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f);

    // 5: a spring along the axis softens its row.
    const float step = PhysicsEngine::simulationStep;
    const float inverseStep = PhysicsEngine::simulationInverseStep;
    const float gain = ErrorGain();
    float axisFactor = gain;
    float axisSoftness = 0.0f;
    // The spring replaces the error gain on the axis row only. With step 0.01, stiffness 100 and
    // damping 1 the denominator is 2, the factor 100 · 1 / 2 = 50 and the softness 0.5. At
    // stiffness 0 the row is rigid and the damping has no effect.
    if (stiffness != 0.0f) {
        const float denominator = step * stiffness + damping;
        axisFactor = inverseStep * (step * stiffness) / denominator;
        axisSoftness = 1.0f / denominator;
    }

    // 6-8: targets, softness and bounds. The separation is kept in lever 1.
    const Math::Vector2D separation = world2.Subtract(world1);
    lever1 = separation;
    const float infinity = PhysicsEngine::plusInfinity;
    rows.SetRow(0, axisFactor * separation.Dot(a), axisSoftness, -infinity, infinity);
    rows.SetRow(1, gain * separation.Dot(p), 0.0f, -infinity, infinity);
    if (limited) {
        const float target = gain * limitError * Math::kDegreesToRadians;
        // One-sided bounds let the limit push the angle back into range but never hold it there.
        // Below the range the error is negative and ω1 − ω2 must fall, so the multiplier may only
        // be negative; above it the signs are reversed.
        if (lowerSide)
            rows.SetRow(2, target, 0.0f, -infinity, 0.0f);
        else
            rows.SetRow(2, target, 0.0f, 0.0f, infinity);
    }
}

void JointNail::Save(Core::File& file) const {
    Joint::Save(file);
    for (const Math::Vector2D* vector : {&axis, &perpendicular, &localAxis, &worldAxis})
        Math::WriteVector2D(file, *vector);
    file << stiffness << damping << angleLimit;
    for (const Math::Point2D* point : {&localAnchor1, &localAnchor2, &anchor1, &anchor2})
        Math::WritePoint2D(file, *point);
    Math::WriteVector2D(file, lever1);
    Math::WriteVector2D(file, lever2);
    file << referenceAngle;
}

void JointNail::Load(Core::File& file) {
    Joint::Load(file);
    // The order must match Save. FillRows needs the local axis, local anchors and reference angle
    // from here; it rewrites the world-space values.
    for (Math::Vector2D* vector : {&axis, &perpendicular, &localAxis, &worldAxis})
        Math::ReadVector2D(file, *vector);
    file >> stiffness >> damping >> angleLimit;
    for (Math::Point2D* point : {&localAnchor1, &localAnchor2, &anchor1, &anchor2})
        Math::ReadPoint2D(file, *point);
    Math::ReadVector2D(file, lever1);
    Math::ReadVector2D(file, lever2);
    file >> referenceAngle;
}

}  // namespace Physics2D
