/*
 * Checks the rows that joints and contacts hand to the constraint solver, and how bodies held by
 * them move. The fixture has an engine with the static body at index 0 and a dynamic one at index
 * 1; a test adds a joint, and Fill writes its rows into a separate solver, where bounds, softness
 * and right-hand sides are read back. Some tests step the engine instead and look at the resulting
 * motion. The others build joints directly, through the class registry or from saved bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Physics_JointAngularMotor.h"
#include "Physics_JointFixed.h"
#include "Physics_JointNail.h"
#include "Physics_JointSlider.h"
#include "Physics_TestSupport.h"

namespace {

using Core::SmartPointer;
using Physics2D::ConstraintRows;
using Physics2D::ConstraintSolver;
using Physics2D::Contact;
using Physics2D::Joint;
using Physics2D::JointFixed;
using Physics2D::JointNail;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;
using PhysicsTest::MakeBody;

constexpr float kLargestFloat = std::numeric_limits<float>::max();

// An engine with one dynamic body at index 1; a joint's rows are read back
// from a solver block of its own.
class JointRows : public ::testing::Test {
protected:
    void SetUp() override {
        body = MakeBody(1.0f, 1.0f);
        engine.AddRigidBody(body);
        // Step and inverse step are separate static values and must agree: 1 / 0.02 = 50. The
        // inverse is the factor 50 in the expected right-hand sides.
        PhysicsEngine::simulationStep = 0.02f;
        PhysicsEngine::simulationInverseStep = 50.0f;
    }

    // Sizes the solver from the active row count, so UpdateRowCount has to run first: a nail gains
    // or loses its limit row with the angle. The returned rows refer to the solver's storage,
    // which the next Fill writes again, so read them before that.
    ConstraintRows Fill(Joint* joint) {
        joint->UpdateRowCount();
        solver.Resize(static_cast<uint32_t>(joint->GetActiveRowCount()), 2);
        const ConstraintRows rows = solver.GetRows(0, static_cast<uint32_t>(joint->GetActiveRowCount()));
        if (rows.count > 0)
            joint->FillRows(rows);
        return rows;
    }

    PhysicsTest::SettingsGuard settings;
    PhysicsEngine engine;
    SmartPointer<RigidBody> body;
    ConstraintSolver solver;
};

TEST_F(JointRows, NailLimitRow) {
    struct Case {
        const char* name;
        float limit;
        float relativeAngle;
        bool limited;
        // Angle past the limit in degrees, signed: 29.995 − 30 = −0.005 at the upper end, −29.995
        // + 30 = 0.005 at the lower.
        float error;
        // The upper end leaves the range above 0 open, the lower end the range below it. A limit
        // of 0 takes the lower form.
        float lower, upper;
    };
    // The limit row appears shortly before the limit is reached: 0.02 degrees away there is none,
    // 0.005 away there is.
    const Case cases[] = {
        {"zeroLimit", 0.0f, 0.0f, true, 0.0f, -kLargestFloat, 0.0f},
        {"wideLimit", 400.0f, 359.0f, false, 0, 0, 0},
        {"justInside", 30.0f, 29.98f, false, 0, 0, 0},
        {"upperMargin", 30.0f, 29.995f, true, -0.005f, 0.0f, kLargestFloat},
        {"lowerMargin", 30.0f, -29.995f, true, 0.005f, -kLargestFloat, 0.0f},
        {"beyond", 30.0f, 40.0f, true, 10.0f, 0.0f, kLargestFloat},
    };
    for (const Case& c : cases) {
        // The body still has the last case's angle. Turned back to 0 before the joint is added, it
        // makes relativeAngle the turn since joining.
        body->SetOrientation(0.0f);
        SmartPointer<JointNail> nail(
            new JointNail(Math::Point2D(), Math::Point2D(), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, c.limit, 1.0f));
        ASSERT_TRUE(engine.AddJoint(0, 1, nail)) << c.name;
        body->SetOrientation(c.relativeAngle);
        const ConstraintRows rows = Fill(nail);
        ASSERT_EQ(rows.count, c.limited ? 3 : 2) << c.name;
        if (!c.limited)
            continue;
        EXPECT_NEAR(rows.rightHandSide[2], 50.0f * c.error * Math::kDegreesToRadians, 2e-5f) << c.name;
        EXPECT_EQ(rows.lower[2], c.lower) << c.name;
        EXPECT_EQ(rows.upper[2], c.upper) << c.name;
        // A row has six jacobian entries, so row 2 starts at 12. Entries 2 and 5 are the turning
        // of the first and second body; their opposite signs make the row act on the relative
        // turn.
        EXPECT_EQ(rows.jacobian[12 + 2], 1.0f);
        EXPECT_EQ(rows.jacobian[12 + 5], -1.0f);
    }
}

TEST_F(JointRows, SpringSoftensTheAxisRow) {
    struct Case {
        float stiffness, damping;
        // With the spring, D = 0.02 × 100 + 10, the softness is 1 / D and the factor 50 × (0.02 ×
        // 100) / D, about 8.33. With stiffness 0 the damping has no effect: softness 0 and 50 ×
        // 0.5 = 25.
        float softness, axisFactor;
    };
    // Rigid: the factor is h⁻¹ × error reduction; stiffness 100 and damping 10
    // at step 0.02 give D = 12.
    for (const Case& c : {Case{0.0f, 10.0f, 0.0f, 25.0f}, Case{100.0f, 10.0f, 1.0f / 12.0f, 50.0f * 2.0f / 12.0f}}) {
        // The axis has length 2, yet the expected right-hand side is the factor times a distance
        // of 1, so that length must not scale the row. The limit of 400 degrees keeps a third row
        // away.
        SmartPointer<JointNail> spring(new Physics2D::JointSpring(Math::Point2D(), Math::Point2D(1.0f, 0.0f),
                                                                  Math::Vector2D(2.0f, 0.0f), c.stiffness, c.damping,
                                                                  400.0f, 0.5f));
        ASSERT_TRUE(engine.AddJoint(1, 0, spring));
        const ConstraintRows rows = Fill(spring);
        ASSERT_EQ(rows.count, 2);
        EXPECT_FLOAT_EQ(rows.softness[0], c.softness);
        // The anchors lie one unit apart along the axis.
        EXPECT_FLOAT_EQ(rows.rightHandSide[0], c.axisFactor);
        EXPECT_EQ(rows.rightHandSide[1], 0.0f);
        EXPECT_EQ(rows.softness[1], 0.0f);
        EXPECT_EQ(rows.lower[0], -kLargestFloat);
    }
}

TEST(JointKinds, FixedJointKeepsItsErrorReductionInRange) {
    EXPECT_EQ(JointFixed(1.5f).GetErrorReduction(), 1.0f);
    EXPECT_EQ(JointFixed(-1.0f).GetErrorReduction(), 0.0f);
    EXPECT_EQ(JointFixed(0.25f).GetErrorReduction(), 0.25f);
    SmartPointer<Joint> registered = static_cast<Joint*>(Core::ClassRegistry::CreateObject("Physics2D::JointFixed"));
    EXPECT_FLOAT_EQ(registered->GetErrorReduction(), 0.7f);
    EXPECT_EQ(registered->GetJointType(), 5);
    EXPECT_FALSE(registered->IsContact());
}

TEST(JointKinds, RegistryJointsCarryTheirKindsRowCount) {
    const std::pair<const char*, int32_t> kinds[] = {
        {"Physics2D::JointNail", 2},   {"Physics2D::JointHinge", 2}, {"Physics2D::JointSpring", 2},
        {"Physics2D::JointSlider", 2}, {"Physics2D::JointFixed", 3}, {"Physics2D::JointAngularMotor", 1},
        {"Physics2D::Contact", 2},
    };
    for (const auto& [name, rows] : kinds) {
        SmartPointer<Joint> joint = static_cast<Joint*>(Core::ClassRegistry::CreateObject(name));
        ASSERT_TRUE(joint) << name;
        EXPECT_EQ(joint->GetRowCount(), rows) << name;
        EXPECT_STREQ(joint->GetClassName(), name);
    }
}

// The row count field sits right after the joint type in every joint's stream.
TEST(JointKinds, LoadedRowCountMustFitTheKind) {
    SmartPointer<JointNail> nail(new JointNail());
    // A stream may claim at most 2 rows for a nail, although an active limit adds a third at run
    // time. 0xFFFFFFFF would be −1 in the signed row count.
    for (const auto& [count, fails] : {std::pair<uint32_t, bool>{0, false}, {2, false}, {3, true}, {9, true},
                                       {0xFFFFFFFFu, true}}) {
        std::vector<uint8_t> bytes = PhysicsTest::SavedObject(nail);
        PhysicsTest::WriteUint32(bytes, PhysicsTest::ObjectHeaderSize("Physics2D::JointNail") + 4, count);
        bool failed = false;
        SmartPointer<Joint> loaded = PhysicsTest::LoadObject<Joint>(bytes, &failed);
        EXPECT_EQ(failed, fails) << count;
        // A refused count fails the stream but still yields a joint, with its row count at 0, so a
        // null check alone would not notice the failure.
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetRowCount(), fails ? 0 : static_cast<int32_t>(count)) << count;
    }
}

TEST_F(JointRows, MotorWithoutTorqueExertsNothing) {
    SmartPointer<RigidBody> other = MakeBody(1.0f, 1.0f);
    engine.AddRigidBody(other);
    // At torque 1000 one step is enough: with inertias of 1 each body changes by 2.5 rad/s, which
    // takes a torque of 2.5 / 0.02 = 125. At torque 0 the speeds must not change at all, hence the
    // exact comparison.
    for (const float maximumTorque : {0.0f, 1000.0f}) {
        body->SetAngularVelocity(0.0f);
        other->SetAngularVelocity(0.0f);
        SmartPointer<Joint> motor(new Physics2D::JointAngularMotor(5.0f, maximumTorque));
        engine.AddJoint(1, 2, motor);
        engine.Update(0.02f);
        const float relative = body->GetAngularVelocityRadians() - other->GetAngularVelocityRadians();
        if (maximumTorque == 0.0f)
            EXPECT_EQ(relative, 0.0f);
        else
            EXPECT_NEAR(relative, 5.0f, 1e-3f);
        engine.RemoveJoint(motor);
    }
}

TEST_F(JointRows, FixedAndSliderHoldTheirBodies) {
    SmartPointer<RigidBody> other = MakeBody(1.0f, 1.0f);
    other->SetPosition(Math::Point2D(2.0f, 0.0f));
    engine.AddRigidBody(other);
    body->AddForce(new Physics2D::GravityForce());
    other->AddForce(new Physics2D::GravityForce());
    engine.AddJoint(1, 2, new JointFixed(0.2f));
    // The pair falls as one.
    for (int step = 0; step < 50; ++step)
        engine.Update(0.02f);
    EXPECT_LT(body->GetPosition().y, -1.0f);
    EXPECT_NEAR(other->GetPosition().y, body->GetPosition().y, 1e-3f);
    EXPECT_NEAR(other->GetPosition().x - body->GetPosition().x, 2.0f, 1e-3f);

    // A slider on the world's x axis lets the body move along x but not fall.
    engine.Reset();
    // After the reset the new body takes index 1 again.
    SmartPointer<RigidBody> slider = MakeBody(1.0f, 1.0f);
    // The pull has a part along each axis, so one run shows both the free and the blocked
    // direction.
    slider->AddForce(new Physics2D::GravityForce(Math::Vector2D(1.0f, -1.0f), 9.8f));
    engine.AddRigidBody(slider);
    engine.AddJoint(0, 1, new Physics2D::JointSlider(Math::Vector2D(1.0f, 0.0f), 0.2f));
    for (int step = 0; step < 50; ++step)
        engine.Update(0.02f);
    EXPECT_GT(slider->GetPosition().x, 1.0f);
    EXPECT_NEAR(slider->GetPosition().y, 0.0f, 1e-3f);
}

// ---- Contacts ----------------------------------------------------------------------

TEST(Contacts, NormalIsNormalisedAndTangentTurned) {
    // The normal of length 2 is cut to (0, 1). The tangent is the normal turned a quarter
    // counter-clockwise: (x, y) becomes (−y, x), here (−1, 0).
    const Contact contact(Math::Point2D(), Math::Vector2D(0.0f, 2.0f), Math::Point2D(), Math::Point2D(), 0.0f, 0.3f,
                          0.5f, 0);
    EXPECT_EQ(contact.GetNormal().x, 0.0f);
    EXPECT_EQ(contact.GetNormal().y, 1.0f);
    EXPECT_EQ(contact.GetTangent().x, -1.0f);
    EXPECT_EQ(contact.GetTangent().y, 0.0f);
    EXPECT_EQ(contact.GetJointType(), 7);
    EXPECT_TRUE(contact.IsContact());
}

TEST_F(JointRows, ContactAgainstTheWorld) {
    body->SetPosition(Math::Point2D(0.0f, 1.0f));
    body->SetVelocity(Math::Vector2D(0.0f, -2.0f));
    SmartPointer<Contact> contact(new Contact(Math::Point2D(0.0f, 0.5f), Math::Vector2D(0.0f, 1.0f),
                                              Math::Point2D(0.0f, 1.0f), Math::Point2D(5.0f, 5.0f), 0.1f, 0.3f, -0.5f,
                                              0));
    ASSERT_TRUE(engine.AddContact(1, 0, contact));
    EXPECT_EQ(contact->GetBody2(), engine.GetStaticBody());
    // The (5, 5) passed in is gone: against the static body the second anchor ends up at zero.
    EXPECT_EQ(contact->GetAnchor2().x, 0.0f);
    EXPECT_EQ(contact->GetAnchor2().y, 0.0f);

    const ConstraintRows rows = Fill(contact);
    ASSERT_EQ(rows.count, 2);
    // Restitution 0.3 of an approach at −2.
    EXPECT_FLOAT_EQ(rows.rightHandSide[0], 0.6f);
    EXPECT_EQ(rows.lower[0], 0.0f);
    EXPECT_EQ(rows.upper[0], kLargestFloat);
    // A negative friction writes reversed bounds; the sweeps replace them.
    EXPECT_EQ(rows.lower[1], 0.5f);
    EXPECT_EQ(rows.upper[1], -0.5f);
    // The friction row is tied to row 0, so its range follows from the normal row times 0.5, the
    // friction without its sign.
    EXPECT_EQ(rows.infos[1].boundRow, 0);
    EXPECT_EQ(rows.infos[1].boundFactor, 0.5f);

    // In position mode row 0 asks for the depth.
    ConstraintSolver::positionModeMirror = true;
    // The mode takes effect while rows are written, so the contact must be filled again. Now the
    // depth of 0.1 counts and the restitution does not.
    const ConstraintRows positionRows = Fill(contact);
    EXPECT_FLOAT_EQ(positionRows.rightHandSide[0], 50.0f * 0.1f);
}

TEST_F(JointRows, DepthAfterTheBodiesMoved) {
    SmartPointer<RigidBody> lower = MakeBody(1.0f, 1.0f);
    engine.AddRigidBody(lower);
    body->SetPosition(Math::Point2D(0.0f, 1.0f));
    struct Case {
        const char* name;
        float moveDown;
        float expected;
    };
    // Point 1 starts 0.5 above point 2; moving body 1 down by 0.25 leaves it
    // 0.25 above, by 1 carries it past point 2.
    for (const Case& c : {Case{"apart", 0.25f, 0.25f}, Case{"crossed", 1.0f, 0.0f}}) {
        body->SetPosition(Math::Point2D(0.0f, 1.0f));
        SmartPointer<Contact> contact(new Contact(Math::Point2D(0.0f, 0.5f), Math::Vector2D(0.0f, -1.0f),
                                                  Math::Point2D(0.0f, 0.5f), Math::Point2D(), 0.0f, 0.0f, 0.0f, 1));
        engine.AddContact(1, 2, contact);
        // The rows are filled before the move, so the depth has to follow the body's new position:
        // 0.5 − 0.25 = 0.25. A move of 1 would give −0.5, which is cut to 0.
        Fill(contact);
        body->SetPosition(Math::Point2D(0.0f, 1.0f - c.moveDown));
        EXPECT_FLOAT_EQ(contact->RecomputeDepth(), c.expected) << c.name;
    }
}

TEST(Contacts, StreamRoundTrip) {
    SmartPointer<Contact> contact(new Contact(Math::Point2D(1.0f, 2.0f), Math::Vector2D(3.0f, 4.0f),
                                              Math::Point2D(5.0f, 6.0f), Math::Point2D(7.0f, 8.0f), 0.5f, 0.3f, 0.4f,
                                              1));
    const std::vector<uint8_t> bytes = PhysicsTest::SavedObject(contact);
    // Joint part 19 bytes and two null bodies, ten points, two words, eight
    // points, three floats and the flag.
    EXPECT_EQ(bytes.size(), PhysicsTest::ObjectHeaderSize("Physics2D::Contact") + 19 + 2 + 80 + 8 + 64 + 12 + 1);
    SmartPointer<Contact> loaded = PhysicsTest::LoadObject<Contact>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(PhysicsTest::SavedObject(loaded), bytes);
    EXPECT_FLOAT_EQ(loaded->GetNormal().x, 0.6f);
    EXPECT_EQ(loaded->GetPairFlag(), 1);
}

}  // namespace
