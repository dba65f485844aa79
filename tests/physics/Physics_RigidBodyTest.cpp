/*
 * Checks how a rigid body turns forces and velocities into motion, and that its clones and loaded
 * copies behave as they should. A step has a fixed order: EvaluateForces, then an optional
 * constraint acceleration, then Integrate, which advances the velocity and after it the position
 * through two integrators of three elements each, x, y and angle. Several tests read both the body
 * and its integrators, since the two can hold different values. Where the body has a direct
 * calculation beside a general one, the results are compared bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Physics_TestSupport.h"

namespace {

using Core::SmartPointer;
using Physics2D::MassProperties;
using Physics2D::ODESolver;
using Physics2D::RigidBody;
using Physics2D::PhysicsEngine;
using PhysicsTest::MakeBody;

class RigidBodies : public ::testing::Test {
protected:
    PhysicsTest::SettingsGuard settings;
};

TEST(MassPropertiesTest, InversesFollowMassAndInertia) {
    // Zero mass or inertia gives an inverse of 0 instead of an infinite one.
    const MassProperties still(0.0f, 0.0f, Math::Point2D());
    EXPECT_EQ(still.inverseMass, 0.0f);
    EXPECT_EQ(still.inverseInertia, 0.0f);

    MassProperties properties(4.0f, 8.0f, Math::Point2D(1.0f, 2.0f));
    EXPECT_EQ(properties.inverseMass, 0.25f);
    EXPECT_EQ(properties.inverseInertia, 0.125f);
    properties.SetMass(2.0f);
    EXPECT_EQ(properties.inverseMass, 0.5f);
    properties.SetMass(0.0f);
    EXPECT_EQ(properties.inverseMass, 0.0f);

    // A copy derives its inverses again; an assignment takes them as they are.
    properties.inverseInertia = 99.0f;
    const MassProperties copy(properties);
    EXPECT_EQ(copy.inverseInertia, 0.125f);
    MassProperties assigned;
    assigned = properties;
    EXPECT_EQ(assigned.inverseInertia, 99.0f);
}

TEST_F(RigidBodies, MatrixTurnsAboutTheCentreOfMass) {
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f, Math::Point2D(1.0f, 0.0f));
    body->SetPosition(Math::Point2D(10.0f, 5.0f));
    body->SetOrientation(90.0f);
    Math::Point2D mapped;
    // The point lies (1, 0) from the centre of mass; turned by 90 degrees that is (0, 1), and
    // added to the position it gives (10, 6). The position is thus where the centre of mass lands,
    // not the local origin.
    Math::Matrix3x3::TransformPoint(mapped, body->GetMatrix(), Math::Point2D(2.0f, 0.0f));
    EXPECT_NEAR(mapped.x, 10.0f, 1e-5f);
    EXPECT_NEAR(mapped.y, 6.0f, 1e-5f);
    EXPECT_NEAR(body->GetCenterOfMass().x, 10.0f, 1e-5f);
    EXPECT_NEAR(body->GetCenterOfMass().y, 5.0f, 1e-5f);
    EXPECT_NEAR(body->GetOrientation(), 90.0f, 1e-4f);

    Math::Point2D back;
    Math::Matrix3x3::TransformPoint(back, body->GetInverseMatrix(), mapped);
    EXPECT_NEAR(back.x, 2.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

TEST_F(RigidBodies, TinyVelocitiesRestWhileTheIntegratorKeepsThem) {
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
    body->SetVelocity(Math::Vector2D(5e-11f, 1.0f));
    body->Integrate(0.02f);
    EXPECT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_EQ(body->GetVelocity().y, 1.0f);
    // The snap to 0 applies to the velocity the body reports. The integrator keeps the small
    // value, so slow gains can still add up over several steps.
    EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[0], 5e-11f);
}

TEST_F(RigidBodies, AngularVelocityIsBoundedByTheScale) {
    for (const float scale : {1.0f, 15.0f}) {
        PhysicsEngine::scale = scale;
        SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
        // SetAngularVelocity takes degrees, while the bound is in radians: one turn per second
        // times the scale, about 6.28 at scale 1 and 94.2 at scale 15. The sign is kept.
        body->SetAngularVelocity(-1000.0f * Math::kRadiansToDegrees);
        body->Integrate(0.01f);
        const float bound = scale * 6.2831855f;
        EXPECT_NEAR(body->GetAngularVelocityRadians(), -bound, 1e-4f * scale) << scale;
        // The bound must reach the integrator too, or its next step would start from −1000 again.
        EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[2], body->GetAngularVelocityRadians());
        // The orientation moved by the bounded speed.
        EXPECT_NEAR(body->GetOrientationRadians(), -bound * 0.01f, 1e-4f) << scale;
    }
    PhysicsEngine::scale = 1.0f;
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
    body->SetAngularVelocity(10.0f * Math::kRadiansToDegrees);
    body->Integrate(0.02f);
    EXPECT_NEAR(body->GetAngularVelocityRadians(), 6.2831855f, 1e-5f);
    EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[2], body->GetAngularVelocityRadians());
}

TEST_F(RigidBodies, ForcesAndConstraintAccelerationDriveTheVelocity) {
    for (const int type : {0, 1, 2}) {
        SmartPointer<RigidBody> body = MakeBody(2.0f, 4.0f, Math::Point2D(), type);
        body->AddForce(new Physics2D::ConstantForce(Math::Point2D(), Math::Vector2D(4.0f, 0.0f), 0.0f, 0));
        body->EvaluateForces(0.5f);
        // These are accelerations and are not divided by mass or inertia: y gains 0.5 × 1 although
        // the mass is 2, while the force gives x an acceleration of 4 / 2 = 2.
        float acceleration[3] = {0.0f, 1.0f, 2.0f};
        body->SetConstraintAcceleration(acceleration);
        body->Integrate(0.5f);
        // v = 0.5 × (F/m + a); x = 0.5 × v (Runge-Kutta's sixth is a hair over).
        EXPECT_NEAR(body->GetVelocity().x, 1.0f, 1e-5f) << type;
        EXPECT_NEAR(body->GetVelocity().y, 0.5f, 1e-5f) << type;
        EXPECT_NEAR(body->GetAngularVelocityRadians(), 1.0f, 1e-5f) << type;
        // The position uses the velocity just computed: 0.5 × 1 = 0.5. With the velocity from
        // before the step the body would not have moved.
        EXPECT_NEAR(body->GetPosition().x, 0.5f, 1e-5f) << type;
        EXPECT_NEAR(body->GetPosition().y, 0.25f, 1e-5f) << type;
    }
}

// The derivative functions under other addresses: a body whose integrators
// call these takes its Euler steps through them.
void VelocityThroughFunction(float time, const std::vector<float>& in, std::vector<float>& out, RigidBody* body) {
    RigidBody::VelocityDerivative(time, in, out, body);
}
void PositionThroughFunction(float time, const std::vector<float>& in, std::vector<float>& out, RigidBody* body) {
    RigidBody::PositionDerivative(time, in, out, body);
}

// A body works its Euler steps out itself when the integrators use its own
// functions; the results must be those of the steps through the functions,
// bit for bit, with and without a constraint acceleration, and with a
// spin that reaches the bound.
TEST_F(RigidBodies, EulerStepsMatchTheStepsThroughTheFunctions) {
    // Most of these values are only approximated by binary floats, so a different order of
    // operations is likely to show in the last bits.
    SmartPointer<RigidBody> direct = MakeBody(1.7f, 0.3f, Math::Point2D(0.1f, -0.2f));
    SmartPointer<RigidBody> through = MakeBody(1.7f, 0.3f, Math::Point2D(0.1f, -0.2f));
    through->GetVelocityIntegrator()->SetDerivativeFunction(&VelocityThroughFunction);
    through->GetPositionIntegrator()->SetDerivativeFunction(&PositionThroughFunction);
    for (RigidBody* body : {direct.Get(), through.Get()}) {
        body->SetVelocity(Math::Vector2D(0.3f, -1.1f));
        body->SetAngularVelocity(200.0f);
        body->AddForce(new Physics2D::ConstantForce(Math::Point2D(0.2f, 0.1f), Math::Vector2D(3.0f, -9.8f), 0.0f, 0));
    }
    for (int step = 0; step < 40; ++step) {
        float accelerations[2][3] = {{0.37f * float(step), -1.3f, 0.9f * float(step % 5)},
                                     {0.37f * float(step), -1.3f, 0.9f * float(step % 5)}};
        const float dt = step % 3 == 0 ? 1.0f / 60.0f : 0.0137f;
        int side = 0;
        for (RigidBody* body : {direct.Get(), through.Get()}) {
            body->EvaluateForces(dt);
            // Every fourth step runs without a constraint acceleration. The index side moves on
            // only when an array is handed over, which gives row 0 to direct and row 1 to through.
            body->SetConstraintAcceleration(step % 4 == 0 ? nullptr : accelerations[side++]);
            body->Integrate(dt);
            // The array ends with this pass of the loop, so the body must not be left with it.
            body->SetConstraintAcceleration(nullptr);
        }
        // Comparing after each step makes a failure name the first step that differs, before the
        // difference feeds into later ones.
        EXPECT_EQ(direct->GetVelocity().x, through->GetVelocity().x) << step;
        EXPECT_EQ(direct->GetVelocity().y, through->GetVelocity().y) << step;
        EXPECT_EQ(direct->GetAngularVelocityRadians(), through->GetAngularVelocityRadians()) << step;
        EXPECT_EQ(direct->GetPosition().x, through->GetPosition().x) << step;
        EXPECT_EQ(direct->GetPosition().y, through->GetPosition().y) << step;
        EXPECT_EQ(direct->GetOrientationRadians(), through->GetOrientationRadians()) << step;
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(direct->GetVelocityIntegrator()->GetResult()[k], through->GetVelocityIntegrator()->GetResult()[k]);
            EXPECT_EQ(direct->GetPositionIntegrator()->GetResult()[k], through->GetPositionIntegrator()->GetResult()[k]);
        }
        EXPECT_EQ(direct->GetVelocityIntegrator()->GetTime(), through->GetVelocityIntegrator()->GetTime());
    }
}

// Reaches the callbacks as the body's user data and is cast back unchecked, so a body using them
// must be given a CallbackLog that outlives its calls.
struct CallbackLog {
    int updates = 0;
    int postCollisionUpdates = 0;
};

void CountUpdate(RigidBody*, void* data) { ++static_cast<CallbackLog*>(data)->updates; }
void CountPostCollision(RigidBody*, void* data) { ++static_cast<CallbackLog*>(data)->postCollisionUpdates; }

TEST_F(RigidBodies, CallbackRules) {
    CallbackLog log;
    SmartPointer<RigidBody> body(new RigidBody(MassProperties(1, 1, {}), 0, &CountUpdate, &CountPostCollision, &log));
    body->SetPosition(Math::Point2D(1.0f, 1.0f));
    body->SetOrientation(30.0f);
    // Setting position or orientation calls neither callback. UpdateMatrices does, and its flag
    // picks which: false the update, true the post-collision one.
    EXPECT_EQ(log.updates + log.postCollisionUpdates, 0);
    body->UpdateMatrices(false);
    body->UpdateMatrices(true);
    EXPECT_EQ(log.updates, 1);
    EXPECT_EQ(log.postCollisionUpdates, 1);

    // Without an update callback the post-collision one runs either way.
    body->SetUpdateCallback(nullptr);
    body->UpdateMatrices(false);
    EXPECT_EQ(log.postCollisionUpdates, 2);
}

TEST_F(RigidBodies, TypeThreeIsNotIntegratedButItsCloneIs) {
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f, Math::Point2D(), RigidBody::kNoIntegrators);
    EXPECT_EQ(body->GetVelocityIntegrator(), nullptr);
    body->SetVelocity(Math::Vector2D(3.0f, 0.0f));
    body->SetAngularVelocity(90.0f);
    body->Integrate(0.5f);
    EXPECT_EQ(body->GetPosition().x, 0.0f);

    SmartPointer<RigidBody> clone(new RigidBody(*body, nullptr));
    // The clone reports the type without integrators and still has Euler ones, so the type number
    // does not tell whether a body moves. From 0 it gets to 0.5 × 3 = 1.5.
    EXPECT_EQ(clone->GetSolverType(), RigidBody::kNoIntegrators);
    ASSERT_NE(clone->GetVelocityIntegrator(), nullptr);
    EXPECT_STREQ(clone->GetVelocityIntegrator()->GetClassName(), "Physics2D::ODESolverEuler");
    clone->Integrate(0.5f);
    EXPECT_FLOAT_EQ(clone->GetPosition().x, 1.5f);
}

TEST_F(RigidBodies, CloneCopiesStateAndClonesForces) {
    SmartPointer<RigidBody> body = MakeBody(2.0f, 1.0f, Math::Point2D(), RigidBody::kHeun);
    body->SetPosition(Math::Point2D(3.0f, 4.0f));
    body->SetVelocity(Math::Vector2D(1.0f, 0.0f));
    body->AddForce(new Physics2D::GravityForce());
    body->AddForce(new Physics2D::DragForce(1.0f, 0.0f));
    // Removal leaves an empty slot, so in the source the drag force stays in slot 1.
    body->RemoveForce(0);
    int marker = 0;
    SmartPointer<RigidBody> clone(new RigidBody(*body, &marker));
    EXPECT_EQ(clone->GetUserData(), &marker);
    EXPECT_EQ(clone->GetPosition().x, 3.0f);
    EXPECT_EQ(clone->GetVelocity().x, 1.0f);
    EXPECT_STREQ(clone->GetPositionIntegrator()->GetClassName(), "Physics2D::ODESolverHeun");
    // The empty slot is skipped: the drag force lands in slot 0.
    ASSERT_EQ(clone->GetForces().GetSlots().size(), 1u);
    EXPECT_STREQ(clone->GetForces().GetSlots()[0]->GetClassName(), "Physics2D::DragForce");
    // A cloned force must refer to the clone, not to the body it was copied from.
    EXPECT_EQ(clone->GetForces().GetSlots()[0]->GetBody(), clone.Get());
}

TEST_F(RigidBodies, StreamRoundTrip) {
    SmartPointer<RigidBody> body = MakeBody(2.0f, 3.0f, Math::Point2D(0.5f, 0.0f), RigidBody::kRungeKutta);
    body->SetPosition(Math::Point2D(1.0f, 2.0f));
    body->SetOrientation(45.0f);
    body->SetVelocity(Math::Vector2D(-1.0f, 0.5f));
    body->AddForce(new Physics2D::GravityForce());
    body->EvaluateForces(0.02f);
    body->Integrate(0.02f);

    const std::vector<uint8_t> bytes = PhysicsTest::SavedObject(body);
    SmartPointer<RigidBody> loaded = PhysicsTest::LoadObject<RigidBody>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(PhysicsTest::SavedObject(loaded), bytes);
    // Integrators work for the loaded body.
    loaded->Integrate(0.02f);
    // Neither body evaluates its forces again, so equal results also show that the stream carried
    // over what this step needs.
    body->Integrate(0.02f);
    EXPECT_EQ(loaded->GetPosition().x, body->GetPosition().x);
    EXPECT_EQ(loaded->GetVelocity().y, body->GetVelocity().y);
}

// Saves a body whose velocity integrator has the given state.
std::vector<uint8_t> BodyWithIntegrator(const std::vector<float>& state) {
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f, Math::Point2D(), RigidBody::kNoIntegrators);
    Core::MemoryFile file;
    file << uint8_t(1) << "Physics2D::RigidBody" << int32_t(100);
    // The body's own record up to its integrators, then two Euler solvers.
    const std::vector<uint8_t> full = PhysicsTest::SavedObject(body);
    const size_t header = PhysicsTest::ObjectHeaderSize("Physics2D::RigidBody");
    // The saved body has no integrators, so its record ends in two null objects of one byte each.
    // They are left out, and the two solvers written below take their place.
    file.Write(full.data() + header, full.size() - header - 2);
    SmartPointer<ODESolver> solver(Physics2D::CreateODESolver(0, nullptr, state, nullptr));
    file.WriteObject(solver);
    file.WriteObject(solver);
    return PhysicsTest::Bytes(file);
}

// The refused integrators stay with the body: the stream may name them again.
TEST_F(RigidBodies, LoadRefusesIntegratorsOfAnotherLength) {
    // The control case: three elements are accepted, so the refusal below comes from the length
    // alone.
    SmartPointer<RigidBody> fitting = PhysicsTest::LoadObject<RigidBody>(BodyWithIntegrator({0, 0, 0}));
    ASSERT_TRUE(fitting);
    EXPECT_NE(fitting->GetVelocityIntegrator(), nullptr);

    SmartPointer<RigidBody> body = PhysicsTest::LoadObject<RigidBody>(BodyWithIntegrator({0, 0}));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->GetVelocityIntegrator(), nullptr);
    EXPECT_EQ(body->GetPositionIntegrator(), nullptr);
    // The setters have to cope with absent integrators, and Integrate must leave the position
    // alone instead of moving it to 1.02.
    body->SetVelocity(Math::Vector2D(1.0f, 1.0f));
    body->SetAngularVelocity(10.0f);
    body->SetPosition(Math::Point2D(1.0f, 1.0f));
    body->Integrate(0.02f);
    EXPECT_EQ(body->GetPosition().x, 1.0f);
}

}  // namespace

namespace {

// The body's matrices are written out for speed; they must stay the floats
// the general products give.
TEST(RigidBodyMatrices, MatchTheGeneralProducts) {
    const struct {
        Math::Point2D position, centre;
        float degrees;
    } cases[] = {{{10.0f, 5.0f}, {1.0f, 0.0f}, 90.0f},
                 {{-3.3f, 7.1f}, {0.37f, -1.9f}, 33.3f},
                 {{1234.5f, -0.001f}, {-12.25f, 3.5f}, -271.0f},
                 {{0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f}};
    for (const auto& c : cases) {
        Core::SmartPointer<Physics2D::RigidBody> body = PhysicsTest::MakeBody(1.0f, 1.0f, c.centre);
        body->SetPosition(c.position);
        body->SetOrientation(c.degrees);

        // Built from the angle the body reports, not from c.degrees, since storing the angle and
        // reading it back may change its last bits.
        const Math::Matrix3x3 rotation = Math::Matrix3x3::Rotation(body->GetOrientation());
        Math::Matrix3x3 expected =
            Math::Matrix3x3::Translation(c.position.x - c.centre.x, c.position.y - c.centre.y);
        // Read from right to left, the product moves the centre to the origin, turns, moves back
        // and shifts into place. The two leftmost translations could be merged into one by the
        // position, but the rounding might then differ, and the checks below are exact.
        expected.Multiply(expected, Math::Matrix3x3::Translation(c.centre.x, c.centre.y));
        expected.Multiply(expected, rotation);
        expected.Multiply(expected, Math::Matrix3x3::Translation(-c.centre.x, -c.centre.y));
        Math::Matrix3x3 inverse;
        Math::Matrix3x3::Inverse(expected, inverse);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(body->GetRotationMatrix().m[i], rotation.m[i]) << i;
            EXPECT_EQ(body->GetMatrix().m[i], expected.m[i]) << i;
            EXPECT_EQ(body->GetInverseMatrix().m[i], inverse.m[i]) << i;
        }
    }
}

}  // namespace
