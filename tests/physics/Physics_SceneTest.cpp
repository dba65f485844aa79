// Whole scenes stepped as the game steps them: the velocity pass, then the
// position pass with the frame's contacts, at 60 frames a second.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Physics_JointFixed.h"
#include "Physics_JointNail.h"
#include "Physics_TestSupport.h"

namespace {

using Core::SmartPointer;
using Physics2D::ConstraintRows;
using Physics2D::ConstraintSolver;
using Physics2D::Contact;
using Physics2D::Joint;
using Physics2D::JointNail;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;
using PhysicsTest::MakeBody;

constexpr float kFrame = 1.0f / 60.0f;

class Scene : public ::testing::Test {
protected:
    void Frame() {
        engine.Update(kFrame);
        engine.PostCollisionUpdate(kFrame);
    }

    PhysicsTest::SettingsGuard settings;
    PhysicsEngine engine;
};

TEST_F(Scene, NailPendulumKeepsItsLength) {
    SmartPointer<RigidBody> bob = MakeBody(1.0f, 0.5f);
    bob->SetPosition(Math::Point2D(2.0f, 0.0f));
    bob->AddForce(new Physics2D::GravityForce());
    const uint32_t index = engine.AddRigidBody(bob);
    ASSERT_TRUE(engine.AddJoint(index, 0,
                                new JointNail(Math::Point2D(), Math::Point2D(), Math::Vector2D(1.0f, 0.0f), 0.0f,
                                              0.0f, 400.0f, 0.2f)));
    float lowest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        Frame();
        const float length = bob->GetPosition().Length();
        ASSERT_NEAR(length, 2.0f, 0.02f) << "frame " << frame;
        lowest = std::min(lowest, bob->GetPosition().y);
    }
    // It swung through the bottom.
    EXPECT_LT(lowest, -1.9f);
}

// Ground contacts under a unit box, made by the test the way the game's
// generator makes them from the collision pass: one per corner below y = 0.
struct Ground {
    PhysicsEngine* engine = nullptr;
    uint32_t box = 0;
    int contactsMade = 0;

    static void Generate(PhysicsEngine* engine, void* data) {
        auto* ground = static_cast<Ground*>(data);
        const RigidBody* box = engine->GetRigidBody(ground->box);
        const Math::Point2D& centre = box->GetPosition();
        const float depth = 0.5f - centre.y;
        if (depth <= 0.0f)
            return;
        for (const float side : {-0.5f, 0.5f}) {
            const Math::Point2D corner(centre.x + side, centre.y - 0.5f);
            engine->AddContact(ground->box, 0,
                               new Contact(corner, Math::Vector2D(0.0f, 1.0f), centre, Math::Point2D(), depth, 0.3f,
                                           0.5f, 0));
            ++ground->contactsMade;
        }
    }
};

TEST_F(Scene, BoxOnContactsIsPushedOutAndRests) {
    SmartPointer<RigidBody> box = MakeBody(1.0f, 1.0f / 6.0f);
    box->SetPosition(Math::Point2D(0.0f, 0.4f));
    box->AddForce(new Physics2D::GravityForce());
    Ground ground;
    ground.box = engine.AddRigidBody(box);
    engine.SetContactListUpdate(&Ground::Generate);
    engine.SetContactListUpdateData(&ground);

    // The first position pass pushes the box out by its depth.
    engine.PostCollisionUpdate(kFrame);
    EXPECT_NEAR(box->GetPosition().y, 0.5f, 1e-3f);
    for (int frame = 0; frame < 300; ++frame) {
        Frame();
        ASSERT_GT(box->GetPosition().y, 0.49f) << "frame " << frame;
    }
    EXPECT_GT(ground.contactsMade, 0);
    EXPECT_LT(box->GetPosition().y, 0.51f);
    EXPECT_NEAR(box->GetPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box->GetOrientation(), 0.0f, 1e-2f);
}

// A nail whose stream says it has no rows: only its limit row remains.
SmartPointer<Joint> NailLoadedWithoutRows() {
    SmartPointer<JointNail> nail(
        new JointNail(Math::Point2D(), Math::Point2D(), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 0.0f, 0.2f));
    std::vector<uint8_t> bytes = PhysicsTest::SavedObject(nail);
    PhysicsTest::WriteUint32(bytes, PhysicsTest::ObjectHeaderSize("Physics2D::JointNail") + 4, 0);
    return PhysicsTest::LoadObject<Joint>(bytes);
}

TEST_F(Scene, NailLoadedWithoutRowsLeavesTheNextConstraintsRows) {
    SmartPointer<RigidBody> first = MakeBody(1.0f, 1.0f);
    SmartPointer<RigidBody> second = MakeBody(1.0f, 1.0f);
    second->SetPosition(Math::Point2D(1.0f, 0.0f));
    engine.AddRigidBody(first);
    engine.AddRigidBody(second);
    SmartPointer<Joint> nail = NailLoadedWithoutRows();
    ASSERT_TRUE(nail);
    ASSERT_EQ(nail->GetRowCount(), 0);
    engine.AddJoint(1, 2, nail);
    SmartPointer<Joint> fixed = engine.AddJoint(1, 2, new Physics2D::JointFixed(0.5f));
    nail->UpdateRowCount();
    ASSERT_EQ(nail->GetActiveRowCount(), 1);

    // The fixed joint's block right after the nail's one row, written first
    // so that anything the nail spilled would show.
    ConstraintSolver solver;
    PhysicsEngine::simulationInverseStep = 50.0f;
    solver.Resize(4, 2);
    fixed->FillRows(solver.GetRows(1, 3));
    const ConstraintRows fixedRows = solver.GetRows(1, 3);
    const std::vector<float> before(fixedRows.jacobian, fixedRows.jacobian + 18);
    const std::vector<float> targets(fixedRows.rightHandSide, fixedRows.rightHandSide + 3);
    nail->FillRows(solver.GetRows(0, 1));
    EXPECT_EQ(std::vector<float>(fixedRows.jacobian, fixedRows.jacobian + 18), before);
    EXPECT_EQ(std::vector<float>(fixedRows.rightHandSide, fixedRows.rightHandSide + 3), targets);

    // Last in the list, its block ends the solver's arrays.
    engine.RemoveJoint(fixed);
    engine.AddJoint(1, 2, fixed);
    first->AddForce(new Physics2D::GravityForce());
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_NEAR(second->GetPosition().x - first->GetPosition().x, 1.0f, 1e-2f);
}

}  // namespace
