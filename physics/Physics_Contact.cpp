/*
 * Turns one touching point between two bodies into two solver rows, then measures the overlap left
 * once the bodies have moved. Initialize records how far each body has travelled since the point
 * was found, FillRows uses that travel to place the point on each body, and RecomputeDepth maps
 * the body-space points stored by FillRows back through the bodies' matrices. The order therefore
 * matters: Initialize, FillRows, solve and move, RecomputeDepth. A class-wide mode flag selects
 * the target of the normal row, so the same code serves both passes.
 */
#include "Physics_Contact.h"

#include <cmath>

#include "Core_File.h"
#include "Math_Constants.h"
#include "Physics_Engine.h"

namespace Physics2D {

CORE_DEFINE_CLASS(Contact, "Physics2D::Contact", "Physics_Contact")

Contact::Contact() : Joint(kContactType, kRows, 0.0f, true) {}

Contact::Contact(const Math::Point2D& point, const Math::Vector2D& normal, const Math::Point2D& anchor1,
                 const Math::Point2D& anchor2, float depth, float restitution, float friction, int32_t pairFlag)
    : Joint(kContactType, kRows, 0.0f, true), point(point), normal(normal), anchor1(anchor1), anchor2(anchor2),
      depth(depth), restitution(restitution), friction(friction), pairFlag(pairFlag) {
    // Normalising first makes the tangent, a quarter turn of the normal, unit length too: a normal
    // of (0, 2) becomes (0, 1) and gives the tangent (-1, 0).
    this->normal.Normalize();
    tangent.Set(-this->normal.y, this->normal.x);
}

void Contact::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void Contact::Initialize() {
    if (!HasBodies())
        return;
    // Measured from the anchor each time, so calling this again after the body moves replaces the
    // travel instead of adding to it.
    displacement1 = body1->GetPosition().Subtract(anchor1);
    displacement2 = body2->GetPosition().Subtract(anchor2);
}

void Contact::FillRows(const ConstraintRows& rows) {
    if (!HasBodies())
        return;
    // 1-3: the contact point carried along by each body since it was found.
    movedPoint1 = point.Add(displacement1);
    movedPoint2 = point.Add(displacement2);
    lever1 = movedPoint1.Subtract(body1->GetCenterOfMass());
    lever2 = movedPoint2.Subtract(body2->GetCenterOfMass());
    // Kept in body space so that RecomputeDepth picks up rotation as well as translation.
    localPoint1 = Map(body1->GetInverseMatrix(), movedPoint1);
    localPoint2 = Map(body2->GetInverseMatrix(), movedPoint2);

    // 4: normal and friction rows.
    const float normalTurn1 = Math::Cross(lever1, normal);
    // Body 2's entries are negated, so the row measures body 1's velocity relative to body 2; a
    // negative value means approach.
    const float normalTurn2 = -Math::Cross(lever2, normal);
    rows.SetJacobian(0, normal.x, normal.y, normalTurn1, -normal.x, -normal.y, normalTurn2);
    rows.SetJacobian(1, tangent.x, tangent.y, Math::Cross(lever1, tangent), -tangent.x, -tangent.y,
                     -Math::Cross(lever2, tangent));

    // 5: the normal velocity, angular velocities as the bodies report them.
    const Math::Vector2D& velocity1 = body1->GetVelocity();
    const Math::Vector2D& velocity2 = body2->GetVelocity();
    const float angular1 = body1->GetAngularVelocity() * Math::kDegreesToRadians;
    const float angular2 = body2->GetAngularVelocity() * Math::kDegreesToRadians;
    const float along1 = normal.x * velocity1.x + normal.y * velocity1.y + normalTurn1 * angular1;
    const float along2 = -normal.x * velocity2.x + -normal.y * velocity2.y + normalTurn2 * angular2;
    const float normalVelocity = along1 + along2;

    // 6-7: targets and bounds; friction takes its bounds from row 0.
    const float target =
        ConstraintSolver::positionModeMirror ? PhysicsEngine::simulationInverseStep * depth : -restitution * normalVelocity;
    // Restitution 0.5 with a normal velocity of -2 gives a velocity target of 1; depth 0.1 with a
    // step of 0.02 gives a position target of 5. The lower bound of zero keeps the row from
    // pulling.
    rows.SetRow(0, target, 0.0f, 0.0f, PhysicsEngine::plusInfinity);
    rows.SetRow(1, 0.0f, 0.0f, -friction, friction);
    // Row 0 is counted within this block; PhysicsEngine::FillConstraintRows makes it absolute.
    rows.SetBound(1, 0, std::fabs(friction));
}

float Contact::RecomputeDepth() {
    if (!HasBodies())
        return depth;
    worldPoint1 = Map(body1->GetMatrix(), localPoint1);
    worldPoint2 = Map(body2->GetMatrix(), localPoint2);
    separationAfter = worldPoint2.Subtract(worldPoint1);
    // Uses the moved points of the last FillRows, not the displacements, so a later Initialize
    // does not disturb it.
    separationBefore = movedPoint2.Subtract(movedPoint1);
    // Points that crossed over no longer overlap.
    if (separationBefore.Dot(separationAfter) <= 0.0f) {
        depth = 0.0f;
    } else {
        // With normal (0, 1), a separation of (0, 0.2) before and (0, 0.05) after leaves a depth
        // of 0.05.
        const float along = separationAfter.Dot(normal);
        depth = along >= 0.0f ? along : 0.0f;
    }
    return depth;
}

void Contact::Save(Core::File& file) const {
    Joint::Save(file);
    Math::WritePoint2D(file, point);
    Math::WriteVector2D(file, normal);
    Math::WriteVector2D(file, tangent);
    Math::WritePoint2D(file, anchor1);
    Math::WritePoint2D(file, anchor2);
    Math::WriteVector2D(file, displacement1);
    Math::WriteVector2D(file, displacement2);
    Math::WriteVector2D(file, separationBefore);
    Math::WriteVector2D(file, separationAfter);
    Math::WritePoint2D(file, reservedPoint);
    file << uint32_t(0) << uint32_t(0);
    for (const Math::Point2D* value :
         {&localPoint1, &localPoint2, &movedPoint1, &movedPoint2, &worldPoint1, &worldPoint2})
        Math::WritePoint2D(file, *value);
    Math::WriteVector2D(file, lever1);
    Math::WriteVector2D(file, lever2);
    file << depth << restitution << friction << static_cast<uint8_t>(pairFlag);
}

void Contact::Load(Core::File& file) {
    Joint::Load(file);
    Math::ReadPoint2D(file, point);
    Math::ReadVector2D(file, normal);
    Math::ReadVector2D(file, tangent);
    Math::ReadPoint2D(file, anchor1);
    Math::ReadPoint2D(file, anchor2);
    Math::ReadVector2D(file, displacement1);
    Math::ReadVector2D(file, displacement2);
    Math::ReadVector2D(file, separationBefore);
    Math::ReadVector2D(file, separationAfter);
    Math::ReadPoint2D(file, reservedPoint);
    uint32_t reserved[2] = {0, 0};
    // Read and dropped, so that the local points start at the right offset.
    file >> reserved[0] >> reserved[1];
    for (Math::Point2D* value : {&localPoint1, &localPoint2, &movedPoint1, &movedPoint2, &worldPoint1, &worldPoint2})
        Math::ReadPoint2D(file, *value);
    Math::ReadVector2D(file, lever1);
    Math::ReadVector2D(file, lever2);
    uint8_t flag = 0;
    file >> depth >> restitution >> friction >> flag;
    pairFlag = flag;
}

}  // namespace Physics2D
