/*
 * Checks forces alone, on a body and in the slot collection that a body keeps them in. A force is
 * added to a body, EvaluateForces advances its time and sums force and torque, and the test reads
 * the sums back. Removal empties a slot and puts its index on a stack for reuse, which also has to
 * survive saving and loading. The sums are multiplied by the static world scale, so the fixture
 * guards the settings.
 */
#include <gtest/gtest.h>

#include "Physics_TestSupport.h"

namespace {

using Core::SmartPointer;
using Physics2D::ConstantForce;
using Physics2D::DragForce;
using Physics2D::Force;
using Physics2D::Forces;
using Physics2D::GravityForce;
using Physics2D::RigidBody;
using Physics2D::PhysicsEngine;
using PhysicsTest::MakeBody;

class ForceTest : public ::testing::Test {
protected:
    PhysicsTest::SettingsGuard settings;
};

// With 0.02 s steps the force has lived 0.02, 0.04 and 0.06 s. The third step passes the limit of
// 0.05, yet the force still counts in it; its slot is emptied afterwards and the fourth step sums
// to 0.
TEST_F(ForceTest, LimitedForceActsInTheStepItExpires) {
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
    body->AddForce(new ConstantForce(Math::Point2D(), Math::Vector2D(1.0f, 0.0f), 0.05f, ConstantForce::kForce));
    for (int step = 1; step <= 3; ++step) {
        body->EvaluateForces(0.02f);
        EXPECT_EQ(body->GetForce().x, 1.0f) << step;
    }
    EXPECT_FALSE(body->GetForces().GetSlots()[0]);
    body->EvaluateForces(0.02f);
    EXPECT_EQ(body->GetForce().x, 0.0f);
}

// A negative time to live is stored as 0, and 0 means no limit. The hundred steps of 0.5 s cover
// 50 s.
TEST_F(ForceTest, ZeroOrNegativeTimeToLiveNeverExpires) {
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
    for (const float timeToLive : {0.0f, -1.0f}) {
        SmartPointer<Force> force(new ConstantForce(Math::Point2D(), Math::Vector2D(1.0f, 0.0f), timeToLive, 0));
        const uint32_t index = body->AddForce(force);
        EXPECT_EQ(force->GetTimeToLive(), 0.0f);
        for (int step = 0; step < 100; ++step)
            body->EvaluateForces(0.5f);
        EXPECT_TRUE(body->GetForces().GetSlots()[index]) << timeToLive;
    }
}

// Slots 0 and 2 are freed in that order, so they come back as 2 and 0 before the collection grows
// to 3. Removing an index outside the slots or one already empty fails, and a null force gets
// kNoIndex.
TEST_F(ForceTest, SlotsAreReusedMostRecentFirst) {
    Forces forces;
    std::vector<uint32_t> indices;
    for (int i = 0; i < 3; ++i)
        indices.push_back(forces.AddForce(new DragForce()));
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(forces.RemoveForce(0));
    EXPECT_TRUE(forces.RemoveForce(2));
    EXPECT_EQ(forces.AddForce(new DragForce()), 2u);
    EXPECT_EQ(forces.AddForce(new DragForce()), 0u);
    EXPECT_EQ(forces.AddForce(new DragForce()), 3u);

    EXPECT_FALSE(forces.RemoveForce(5));
    EXPECT_TRUE(forces.RemoveForce(1));
    EXPECT_FALSE(forces.RemoveForce(1));
    EXPECT_EQ(forces.AddForce(nullptr), Forces::kNoIndex);
}

TEST_F(ForceTest, KindsEvaluateTheirForceAndTorque) {
    SmartPointer<RigidBody> body = MakeBody(2.0f, 1.0f);
    // Made by the registry with no arguments, so the −19.6 below tests the default gravity: mass 2
    // × −9.8.
    SmartPointer<Force> gravity = static_cast<Force*>(Core::ClassRegistry::CreateObject("Physics2D::GravityForce"));
    ASSERT_TRUE(gravity);
    body->AddForce(gravity);
    body->EvaluateForces(0.02f);
    EXPECT_EQ(body->GetForce().x, 0.0f);
    EXPECT_FLOAT_EQ(body->GetForce().y, -19.6f);

    body->RemoveAllForces();
    body->SetVelocity(Math::Vector2D(2.0f, -4.0f));
    body->SetAngularVelocity(180.0f);
    // Drag works against the motion without regard to mass: −0.5 × (2, −4) = (−1, 2), and the
    // torque is −1 × 180.
    body->AddForce(new DragForce(0.5f, 1.0f));
    body->EvaluateForces(0.02f);
    EXPECT_FLOAT_EQ(body->GetForce().x, -1.0f);
    EXPECT_FLOAT_EQ(body->GetForce().y, 2.0f);
    EXPECT_NEAR(body->GetTorque(), -180.0f, 1e-3f);

    // The world scale multiplies the sum.
    PhysicsEngine::scale = 15.0f;
    body->EvaluateForces(0.02f);
    EXPECT_FLOAT_EQ(body->GetForce().x, -15.0f);
}

TEST_F(ForceTest, ConstantForceModes) {
    struct Case {
        int32_t mode;
        Math::Vector2D force;
        float torque;
    };
    // Applied at (0, 1) from the centre of mass, vector (2, 0).
    const Case cases[] = {{0, {2.0f, 0.0f}, 0.0f}, {1, {0.0f, 0.0f}, 2.0f}, {2, {2.0f, 0.0f}, -2.0f}};
    // Mode 0 pushes without turning the body. Mode 1 takes the x of the vector as a torque and
    // does not push. Mode 2 pushes at the point, so the lever (0, 1) and the force (2, 0) give the
    // torque 0 × 0 − 1 × 2 = −2.
    for (const Case& c : cases) {
        SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
        body->AddForce(new ConstantForce(Math::Point2D(0.0f, 1.0f), Math::Vector2D(2.0f, 0.0f), 0.0f, c.mode));
        body->EvaluateForces(0.02f);
        EXPECT_EQ(body->GetForce().x, c.force.x) << c.mode;
        EXPECT_EQ(body->GetForce().y, c.force.y) << c.mode;
        EXPECT_EQ(body->GetTorque(), c.torque) << c.mode;
    }
}

TEST_F(ForceTest, RegistryForcesStartSet) {
    SmartPointer<ConstantForce> constant =
        static_cast<ConstantForce*>(Core::ClassRegistry::CreateObject("Physics2D::ConstantForce"));
    EXPECT_EQ(constant->GetMode(), 0);
    SmartPointer<DragForce> drag = static_cast<DragForce*>(Core::ClassRegistry::CreateObject("Physics2D::DragForce"));
    EXPECT_EQ(drag->GetLinearCoefficient(), 0.0f);
    EXPECT_EQ(drag->GetAngularCoefficient(), 0.0f);

    // The mode is not stored: a loaded constant force pushes.
    SmartPointer<ConstantForce> torque(new ConstantForce(Math::Point2D(), Math::Vector2D(1.0f, 0.0f), 0.0f, 1));
    SmartPointer<ConstantForce> loaded = PhysicsTest::LoadObject<ConstantForce>(PhysicsTest::SavedObject(torque));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetMode(), 0);
}

TEST_F(ForceTest, PointOfApplicationFollowsTheBody) {
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
    body->AddForce(new ConstantForce(Math::Point2D(1.0f, 0.0f), Math::Vector2D(), 0.0f, 0));
    body->SetPosition(Math::Point2D(5.0f, 5.0f));
    body->SetOrientation(90.0f);
    // The pose is changed after the force was added, so the point must be worked out again at
    // evaluation. The local point (1, 0) turned by 90 degrees is (0, 1), and the body's position
    // moves it to (5, 6).
    body->EvaluateForces(0.02f);
    const Force* force = body->GetForces().GetSlots()[0];
    EXPECT_NEAR(force->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(force->GetPosition().y, 6.0f, 1e-5f);
    EXPECT_NEAR(force->GetLever().y, 1.0f, 1e-5f);
}

TEST_F(ForceTest, CloneKeepsMotionButNotTheBody) {
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
    SmartPointer<GravityForce> gravity(new GravityForce(Math::Vector2D(3.0f, 4.0f), 2.0f));
    gravity->SetTimeToLive(5.0f);
    body->AddForce(gravity);
    body->EvaluateForces(0.25f);
    SmartPointer<GravityForce> clone = static_cast<GravityForce*>(gravity->Clone());
    EXPECT_EQ(clone->GetBody(), nullptr);
    EXPECT_EQ(clone->GetTime(), 0.25f);
    EXPECT_EQ(clone->GetTimeToLive(), 5.0f);
    // The direction is stored with unit length: (3, 4) has length 5, so x is 3 / 5 = 0.6. The
    // value of 2 is kept apart from it.
    EXPECT_FLOAT_EQ(clone->GetDirection().x, 0.6f);
    EXPECT_EQ(clone->GetValue(), 2.0f);
    // The clone has not been evaluated itself, so it starts without a force, although the original
    // already has one.
    EXPECT_EQ(clone->GetEvaluatedForce().y, 0.0f);
}

TEST_F(ForceTest, RemovedForceForgetsItsBody) {
    SmartPointer<Force> force(new DragForce(1.0f, 1.0f));
    {
        SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
        body->AddForce(force);
        EXPECT_EQ(force->GetBody(), body.Get());
    }
    // The body ended with the block while the test still owns the force. The pointer back to the
    // body must have been cleared, and Update must cope without one.
    EXPECT_EQ(force->GetBody(), nullptr);
    force->Update(0.1f);
}

// Free indices: the stored stack and the slots, as a body's stream holds them.
std::vector<uint8_t> CollectionStream(const std::vector<uint32_t>& freeIndices, int slotCount, int filledSlots) {
    // The layout is the free count, the free indices, the slot count and then one object per slot,
    // with null for an empty one. Nothing ties the indices to the slots, so a test can store lists
    // that contradict them.
    Core::MemoryFile file;
    file << static_cast<uint32_t>(freeIndices.size());
    for (const uint32_t index : freeIndices)
        file << index;
    file << static_cast<uint32_t>(slotCount);
    for (int slot = 0; slot < slotCount; ++slot) {
        if (slot < filledSlots) {
            SmartPointer<Force> drag(new DragForce());
            file.WriteObject(drag);
        } else {
            file.WriteObject(nullptr);
        }
    }
    return PhysicsTest::Bytes(file);
}

TEST_F(ForceTest, LoadedFreeIndicesNameOnlyEmptySlots) {
    struct Case {
        const char* name;
        std::vector<uint32_t> stored;
        std::vector<uint32_t> expectedAdds;
    };
    // Four slots, the first two filled.
    const Case cases[] = {
        {"kept", {3, 2}, {3, 2, 4}},
        {"outside", {99, 2}, {2, 4}},
        {"filled", {0, 3}, {3, 4}},
        {"twice", {2, 2, 3}, {2, 3, 4}},
    };
    // The index stored first is handed out first. Entries outside the slots, on a filled slot or
    // repeated are dropped without failing the stream: {2, 2, 3} gives 2 and 3, and then the new
    // slot 4.
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = CollectionStream(c.stored, 4, 2);
        Core::MemoryFile file(bytes.data(), bytes.size());
        Forces forces;
        forces.Load(file);
        ASSERT_FALSE(file.HasFailed()) << c.name;
        std::vector<uint32_t> adds;
        for (size_t i = 0; i < c.expectedAdds.size(); ++i)
            adds.push_back(forces.AddForce(new DragForce()));
        EXPECT_EQ(adds, c.expectedAdds) << c.name;
    }
}

TEST_F(ForceTest, CollectionStreamRoundTrip) {
    SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        body->AddForce(new GravityForce());
    body->RemoveForce(1);
    body->RemoveForce(3);
    Core::MemoryFile file;
    body->GetForces().Save(file);
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Forces loaded;
    loaded.Load(reader);
    EXPECT_EQ(loaded.GetFreeIndices(), body->GetForces().GetFreeIndices());
    EXPECT_EQ(loaded.GetSlots().size(), 4u);
    // Slot 3 was freed last, so it is reused first, as it would be in the original collection.
    EXPECT_EQ(loaded.AddForce(new DragForce()), 3u);
}

TEST_F(ForceTest, HugeFreeCountFailsTheStream) {
    std::vector<uint8_t> bytes = CollectionStream({}, 0, 0);
    // The count promises far more indices than the stream has bytes. The load must fail and leave
    // the collection empty and usable, so the next force gets slot 0.
    PhysicsTest::WriteUint32(bytes, 0, 0x7FFFFFFFu);
    Core::MemoryFile file(bytes.data(), bytes.size());
    Forces forces;
    forces.Load(file);
    EXPECT_TRUE(file.HasFailed());
    EXPECT_EQ(forces.AddForce(new DragForce()), 0u);
}

}  // namespace
