/*
 * Drives the engine through its public calls: indices of bodies, joints and contacts, the two
 * passes of a step, and saving and loading, also from damaged bytes. A step is Update followed by
 * PostCollisionUpdate, and contacts enter through a callback the engine runs in the second. Index
 * 0 stands for the static body in joints and contacts and for failure in returned indices. Scale,
 * accuracy and step limits are static and outlive an engine, so tests restore them before loading
 * to see what the stream itself brings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Physics_JointNail.h"
#include "Physics_TestSupport.h"

namespace {

using Core::SmartPointer;
using Physics2D::Contact;
using Physics2D::Joint;
using Physics2D::JointNail;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;
using PhysicsTest::MakeBody;

class Engine : public ::testing::Test {
protected:
    // Returns the index the engine gave the body; with nothing freed these run 1, 2, 3 and so on.
    // The mass is passed for both arguments of MakeBody.
    uint32_t Add(float mass = 1.0f) { return engine.AddRigidBody(MakeBody(mass, mass)); }

    PhysicsTest::SettingsGuard settings;
    PhysicsEngine engine;
};

// Each call makes a new joint with both points at the origin. Returning a smart pointer lets a
// test go on looking at a joint the engine has refused or changed.
SmartPointer<Joint> Nail() {
    return SmartPointer<Joint>(
        new JointNail(Math::Point2D(), Math::Point2D(), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 400.0f, 0.2f));
}

// Freed indices form a stack: after removing 2 and then 1, the next bodies get 1 and 2, and only
// then a new index, 4. A null body gets 0, which is never the index of an added body.
TEST_F(Engine, IndicesReuseTheMostRecentlyFreed) {
    EXPECT_EQ(Add(), 1u);
    EXPECT_EQ(Add(), 2u);
    EXPECT_EQ(Add(), 3u);
    EXPECT_TRUE(engine.RemoveRigidBody(2));
    EXPECT_TRUE(engine.RemoveRigidBody(1));
    EXPECT_EQ(Add(), 1u);
    EXPECT_EQ(Add(), 2u);
    EXPECT_EQ(Add(), 4u);
    EXPECT_EQ(engine.AddRigidBody(nullptr), 0u);
}

// Index 0 yields no body here although it names the static body in joints. The second removal of
// body 1 must fail without freeing the index again, or two later bodies would receive the same
// one.
TEST_F(Engine, MissingBodiesAnswerNothing) {
    Add();
    EXPECT_EQ(engine.GetRigidBody(0), nullptr);
    EXPECT_EQ(engine.GetRigidBody(2), nullptr);
    EXPECT_TRUE(engine.RemoveRigidBody(1));
    EXPECT_FALSE(engine.RemoveRigidBody(1));
    EXPECT_EQ(engine.GetFreeIndices().size(), 1u);

    Physics2D::MassProperties properties;
    Math::Vector2D velocity;
    EXPECT_FALSE(engine.GetMassProperties(1, properties));
    EXPECT_FALSE(engine.SetRigidBodyVelocity(1, velocity));
    EXPECT_FALSE(engine.RemoveRigidBodyForce(1, 0));
    EXPECT_EQ(engine.CloneRigidBody(1, nullptr), 0u);
}

TEST_F(Engine, VelocitiesThroughTheEngineAreScaled) {
    const uint32_t index = Add();
    engine.SetScale(15.0f);
    engine.SetRigidBodyVelocity(index, Math::Vector2D(2.0f, 0.0f));
    // The body stores 2 × 15 = 30, while the getter of the engine divides by the scale again. Code
    // that talks to the body directly therefore sees scaled values.
    EXPECT_EQ(engine.GetRigidBody(index)->GetVelocity().x, 30.0f);
    Math::Vector2D velocity;
    engine.GetRigidBodyVelocity(index, velocity);
    EXPECT_EQ(velocity.x, 2.0f);
    engine.SetRigidBodyAngularVelocity(index, 90.0f);
    float angular = 0.0f;
    engine.GetRigidBodyAngularVelocity(index, angular);
    EXPECT_NEAR(angular, 90.0f, 1e-4f);
}

TEST_F(Engine, RemovingABodyFreesItsJointsAndContacts) {
    Add();
    Add();
    SmartPointer<Joint> both = engine.AddJoint(2, 2, Nail());
    SmartPointer<Joint> pair = engine.AddJoint(1, 2, Nail());
    engine.AddContact(1, 2, new Contact());
    engine.AddContact(1, 0, new Contact());
    // Taken before the removal, because the index no longer leads to the body afterwards. The
    // joint with the body on both sides still refers to it as body 2.
    RigidBody* second = engine.GetRigidBody(2);
    ASSERT_TRUE(engine.RemoveRigidBody(2));
    // Only body 1 of a joint that holds the body twice is replaced.
    EXPECT_EQ(both->GetBody1(), engine.GetStaticBody());
    EXPECT_EQ(both->GetBody2(), second);
    EXPECT_EQ(pair->GetBody2(), engine.GetStaticBody());
    // Only the contact between body 1 and the world is left; the one that touched body 2 went with
    // it.
    EXPECT_EQ(engine.GetContacts().size(), 1u);
}

// A joint needs at least one body other than the static one. The refused joint is not stored, yet
// both of its sides already point to the static body. Index 5 holds no body, so the contact fails
// for the same reason.
TEST_F(Engine, JointWithoutBodiesIsRefused) {
    SmartPointer<Joint> joint = Nail();
    EXPECT_EQ(engine.AddJoint(0, 0, joint), nullptr);
    EXPECT_TRUE(engine.GetJoints().empty());
    EXPECT_EQ(joint->GetBody1(), engine.GetStaticBody());
    EXPECT_EQ(joint->GetBody2(), engine.GetStaticBody());
    EXPECT_EQ(engine.AddContact(5, 0, new Contact()), nullptr);
    EXPECT_EQ(engine.AddJoint(1, 2, nullptr), nullptr);
}

TEST_F(Engine, CloneTakesTheNextIndex) {
    const uint32_t index = Add(3.0f);
    engine.GetRigidBody(index)->SetPosition(Math::Point2D(4.0f, 5.0f));
    int owner = 0;
    // The clone copies the position of its source, but its user data comes from the argument.
    const uint32_t clone = engine.CloneRigidBody(index, &owner);
    EXPECT_EQ(clone, 2u);
    EXPECT_EQ(engine.GetRigidBody(clone)->GetUserData(), &owner);
    EXPECT_EQ(engine.GetRigidBody(clone)->GetCenterOfMass().x, 4.0f);
}

TEST_F(Engine, StepAndSettings) {
    // A step of 0.05 is cut to the maximum of 0.02, which gives the inverse 50. A step of 0 has to
    // give an inverse of 0 instead of dividing by zero.
    engine.Update(0.05f);
    EXPECT_EQ(engine.GetSimulationStep(), 0.02f);
    EXPECT_EQ(engine.GetSimulationInverseStep(), 50.0f);
    engine.PostCollisionUpdate(0.0f);
    EXPECT_EQ(engine.GetSimulationStep(), 0.0f);
    EXPECT_EQ(engine.GetSimulationInverseStep(), 0.0f);

    engine.SetScale(0.0f);
    EXPECT_EQ(engine.GetScale(), 1.0f);
    engine.SetMaximumSimulationStep(-1.0f);
    EXPECT_EQ(engine.GetMaximumSimulationStep(), 0.02f);
    EXPECT_EQ(engine.GetAccuracy(), 75u);
    engine.SetAccuracy(3);
    EXPECT_EQ(engine.GetAccuracy(), 10u);
    // Accuracy is held between 10 and 10000. This value lies above the signed 32-bit range, so a
    // signed comparison would see a negative number and pick the lower limit.
    engine.SetAccuracy(4000000000u);
    EXPECT_EQ(engine.GetAccuracy(), 10000u);
    EXPECT_EQ(engine.GetMinusInfinity(), -engine.GetPlusInfinity());
    EXPECT_EQ(engine.GetEpsilon(), 1e-10f);
}

// The contacts a test's callback adds in the coming position pass.
struct ContactPlan {
    struct Batch {
        uint32_t index1, index2;
        int count;
    };
    std::vector<Batch> batches;
    int calls = 0;

    // Static, so that it fits the engine's plain function pointer; the plan arrives through the
    // data pointer and must outlive the pass.
    static void Generate(PhysicsEngine* engine, void* data) {
        auto* plan = static_cast<ContactPlan*>(data);
        ++plan->calls;
        for (const Batch& batch : plan->batches)
            for (int i = 0; i < batch.count; ++i)
                engine->AddContact(batch.index1, batch.index2, new Contact());
        // A plan serves one pass only. Without the clearing, the next pass would add the same
        // contacts again.
        plan->batches.clear();
    }
};

TEST_F(Engine, EmptyPassesOnlyStepAndCall) {
    ContactPlan plan;
    engine.SetContactListUpdate(&ContactPlan::Generate);
    engine.SetContactListUpdateData(&plan);
    engine.Update(0.01f);
    engine.PostCollisionUpdate(0.01f);
    EXPECT_EQ(plan.calls, 1);
    EXPECT_TRUE(engine.GetContacts().empty());
    EXPECT_TRUE(engine.GetSolveBodies().empty());
    EXPECT_TRUE(engine.GetActiveConstraints().empty());
}

TEST_F(Engine, ContactPersistenceLimits) {
    for (int i = 0; i < 8; ++i)
        Add();
    // Bodies: 1 D, 2 E, 3 F, 4 A, 5 B, 6 C, 7 G, 8 H.
    ContactPlan plan;
    engine.SetContactListUpdate(&ContactPlan::Generate);
    engine.SetContactListUpdateData(&plan);
    // The 24 contacts are chosen for the limit of 500: nineteen later contacts keeping 25 each
    // bring the total to 24 + 19 × 25 = 499, just low enough for one more.
    plan.batches = {{1, 2, 24}, {4, 5, 600}, {7, 0, 5}};
    engine.PostCollisionUpdate(0.0f);
    ASSERT_EQ(engine.GetContacts().size(), 629u);

    // D-F keeps the 24 D-E contacts; every A-C keeps 25 A-B ones while fewer
    // than 500 were kept before it: the twentieth takes the total to 524. H
    // against the world keeps none of G's contacts against the world.
    plan.batches = {{1, 3, 1}, {4, 6, 21}, {8, 0, 1}};
    // The new contacts number 1 + 21 + 1 = 23. The twenty-first between A and C finds 524 already
    // kept and therefore keeps no more.
    engine.PostCollisionUpdate(0.0f);
    EXPECT_EQ(engine.GetContacts().size(), 23u + 524u);
    const auto& contacts = engine.GetContacts();
    EXPECT_EQ(std::count_if(contacts.begin(), contacts.end(),
                            [&](const auto& contact) { return contact->GetBody1() == engine.GetRigidBody(7); }),
              0);
}

TEST_F(Engine, SaveAndLoadKeepIndicesAndSettings) {
    for (int i = 0; i < 4; ++i)
        Add(static_cast<float>(i + 1));
    // Removing 2 before 4 leaves a stack whose order matters: the loaded engine must hand out 4
    // first and then 2.
    engine.RemoveRigidBody(2);
    engine.RemoveRigidBody(4);
    engine.AddJoint(1, 3, Nail());
    engine.SetScale(15.0f);
    engine.SetAccuracy(150);
    engine.SetMaximumSimulationStep(0.03f);
    const std::vector<uint8_t> bytes = PhysicsTest::SavedObject(&engine);

    // Puts the static settings back, so the values checked below can only have come from the
    // stream.
    PhysicsTest::SettingsGuard::Restore();
    bool failed = true;
    SmartPointer<PhysicsEngine> loaded = PhysicsTest::LoadObject<PhysicsEngine>(bytes, &failed);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(failed);
    EXPECT_EQ(loaded->GetFreeIndices(), engine.GetFreeIndices());
    EXPECT_EQ(loaded->GetScale(), 15.0f);
    EXPECT_EQ(loaded->GetAccuracy(), 150u);
    EXPECT_EQ(loaded->GetMaximumSimulationStep(), 0.03f);
    EXPECT_EQ(loaded->GetRigidBody(3)->GetMassProperties().mass, 3.0f);
    ASSERT_EQ(loaded->GetJoints().size(), 1u);
    EXPECT_EQ(loaded->GetJoints()[0]->GetBody2(), loaded->GetRigidBody(3));
    EXPECT_TRUE(loaded->GetStaticBody()->IsStaticBody());
    // Saving the loaded engine again must give the same bytes. The check has to come before the
    // bodies added below change the engine.
    EXPECT_EQ(PhysicsTest::SavedObject(loaded), bytes);
    EXPECT_EQ(loaded->AddRigidBody(MakeBody(1, 1)), 4u);
    EXPECT_EQ(loaded->AddRigidBody(MakeBody(1, 1)), 2u);
}

// Steps a loaded engine: damaged input must leave something safe to run.
void Exercise(PhysicsEngine& engine) {
    for (int step = 0; step < 3; ++step) {
        engine.Update(0.02f);
        engine.PostCollisionUpdate(0.02f);
    }
    // Adding a body takes an index from the loaded free list, and the joint looks up two indices
    // that may hold nothing, in which case it is refused.
    engine.AddRigidBody(MakeBody(1, 1));
    engine.AddJoint(1, 2, Nail());
    engine.Update(0.02f);
}

// Saves one small engine and lets each test damage a copy in memory before loading it. Success
// means that the load reports what it should and that the result can still be stepped.
class DamagedEngineStreams : public Engine {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            Add();
        // Leaves bodies 1 and 3 with index 2 free, so the stream holds a filled slot, an empty one
        // and a free list of one entry.
        engine.RemoveRigidBody(2);
        engine.AddJoint(1, 3, Nail());
        engine.AddJoint(3, 0, Nail());
        bytes = PhysicsTest::SavedObject(&engine);
    }

    // Where the named record's body starts (after its class name and identifier).
    size_t RecordData(const char* className, size_t from = 0) const {
        // Finds the record by searching for the text of its class name from the given offset, then
        // skips the name and the four bytes after it.
        const std::string name = className;
        const auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), name.begin(),
                                       name.end());
        EXPECT_NE(found, bytes.end());
        return static_cast<size_t>(found - bytes.begin()) + name.size() + 4;
    }

    // Restores the settings first, since an earlier damaged stream may have set odd ones. The
    // result may be null when not even the engine could be read.
    SmartPointer<PhysicsEngine> Load(bool& failed) {
        PhysicsTest::SettingsGuard::Restore();
        SmartPointer<PhysicsEngine> loaded = PhysicsTest::LoadObject<PhysicsEngine>(bytes, &failed);
        if (loaded)
            Exercise(*loaded);
        return loaded;
    }

    std::vector<uint8_t> bytes;
};

TEST_F(DamagedEngineStreams, FreeIndicesNameOnlyEmptySlots) {
    // The engine record, tag, the static body record, then the free count.
    const size_t freeCount = PhysicsTest::ObjectHeaderSize("Physics2D::PhysicsEngine") + 4 +
                             PhysicsTest::SavedObject(engine.GetStaticBody()).size();
    // These two checks confirm that the computed offset really is the free list: one entry, naming
    // index 2. A change of the format would fail here and not by patching some other field.
    ASSERT_EQ(PhysicsTest::ReadUint32(bytes, freeCount), 1u);
    ASSERT_EQ(PhysicsTest::ReadUint32(bytes, freeCount + 4), 2u);
    // 99 lies outside the slots, 0 is the static body, 1 and 3 are filled. Each is dropped without
    // failing the load, and the new body gets 4. Load is not used because its exercise would add a
    // body first and take that index.
    for (const uint32_t index : {99u, 0u, 1u, 3u}) {
        PhysicsTest::WriteUint32(bytes, freeCount + 4, index);
        bool failed = true;
        PhysicsTest::SettingsGuard::Restore();
        SmartPointer<PhysicsEngine> loaded = PhysicsTest::LoadObject<PhysicsEngine>(bytes, &failed);
        ASSERT_TRUE(loaded);
        EXPECT_FALSE(failed);
        EXPECT_TRUE(loaded->GetFreeIndices().empty()) << index;
        EXPECT_EQ(loaded->AddRigidBody(MakeBody(1, 1)), 4u) << index;
        EXPECT_NE(loaded->GetRigidBody(1), nullptr);
        EXPECT_NE(loaded->GetRigidBody(3), nullptr);
    }
}

TEST_F(DamagedEngineStreams, NailWithTooManyRowsFailsTheLoad) {
    const size_t rowCount = RecordData("Physics2D::JointNail") + 4;
    ASSERT_EQ(PhysicsTest::ReadUint32(bytes, rowCount), 2u);
    PhysicsTest::WriteUint32(bytes, rowCount, 9);
    bool failed = false;
    // The load must report failure and still return an engine, which has already been stepped
    // inside Load.
    SmartPointer<PhysicsEngine> loaded = Load(failed);
    EXPECT_TRUE(failed);
    ASSERT_TRUE(loaded);
}

TEST_F(DamagedEngineStreams, MismatchedIntegratorVectorsLoadSafely) {
    // The first body's velocity integrator: its state claims two elements.
    const size_t body = RecordData("Physics2D::RigidBody", RecordData("Physics2D::RigidBody"));
    const size_t stateCount = RecordData("Physics2D::ODESolverEuler", body);
    ASSERT_EQ(PhysicsTest::ReadUint32(bytes, stateCount), 3u);
    PhysicsTest::WriteUint32(bytes, stateCount, 2);
    bool failed = false;
    ASSERT_TRUE(Load(failed));
}

TEST_F(DamagedEngineStreams, CutStreamsLoadSafely) {
    const std::vector<uint8_t> whole = bytes;
    // Tries every proper prefix, starting with no bytes at all. Each must be reported as failed,
    // whether or not an engine came back.
    for (size_t length = 0; length < whole.size(); ++length) {
        bytes.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        bool failed = false;
        SmartPointer<PhysicsEngine> loaded = Load(failed);
        EXPECT_TRUE(failed) << length;
    }
}

TEST_F(DamagedEngineStreams, EveryWordOverwrittenLoadsSafely) {
    const std::vector<uint8_t> whole = bytes;
    for (size_t offset = 0; offset + 4 <= whole.size(); ++offset) {
        // Written at every byte offset, aligned or not. The values cover zero, small counts, the
        // largest count, which is −1 when signed and a NaN as a float, and positive infinity as a
        // float. Failure is not checked, since a changed word may still be valid.
        for (const uint32_t value : {0u, 1u, 9u, 0xFFFFFFFFu, 0x7F800000u}) {
            bytes = whole;
            PhysicsTest::WriteUint32(bytes, offset, value);
            bool failed = false;
            Load(failed);
        }
    }
}

}  // namespace

namespace {

using Core::SmartPointer;
using Physics2D::Contact;
using Physics2D::Joint;
using Physics2D::PhysicsEngine;

struct OneContact {
    uint32_t index1, index2;
    // Adds its contact on every pass, unlike ContactPlan, which empties itself.
    static void Add(PhysicsEngine* engine, void* data) {
        const auto* contact = static_cast<OneContact*>(data);
        engine->AddContact(contact->index1, contact->index2,
                           new Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(), Math::Point2D(),
                                       0.0f, 0.3f, 0.5f, 1));
    }
};

// The position pass solves the contacts with every joint chain that reaches
// a touching body, found by rescanning the joints whenever a body joins.
TEST(EnginePasses, PositionPassFollowsJointChainsFromTheContacts) {
    PhysicsTest::SettingsGuard settings;
    PhysicsEngine engine;
    for (int i = 0; i < 5; ++i)
        engine.AddRigidBody(PhysicsTest::MakeBody(1.0f, 1.0f));
    // Bodies 1 A, 2 B, 3 C, 4 D, 5 E; the chain's joints listed far end first.
    SmartPointer<Joint> bc = engine.AddJoint(2, 3, Nail());
    SmartPointer<Joint> de = engine.AddJoint(4, 5, Nail());
    SmartPointer<Joint> ab = engine.AddJoint(1, 2, Nail());
    OneContact contact{1, 0};
    engine.SetContactListUpdate(&OneContact::Add);
    engine.SetContactListUpdateData(&contact);
    engine.PostCollisionUpdate(0.02f);

    // The contact brings in A, then ab brings in B, and only then does bc qualify, although it
    // stands first in the list. A single walk over the joints would miss it. The joint between D
    // and E touches none of these bodies and stays out.
    const auto& active = engine.GetActiveConstraints();
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0].Get(), engine.GetContacts()[0].Get());
    EXPECT_EQ(active[1], ab);
    EXPECT_EQ(active[2], bc);
    // The solve bodies of the position pass stay listed until the next Update.
    EXPECT_EQ(engine.GetSolveBodies().size(), 4u);
    engine.Update(0.02f);
    EXPECT_TRUE(engine.GetSolveBodies().empty());
}

// Both sides of the contact are body 1 and the list gets an entry for each side. In the chain
// above, by contrast, a body shared by two constraints is listed once.
TEST(EnginePasses, ConstraintOnOneBodyListsItTwice) {
    PhysicsTest::SettingsGuard settings;
    PhysicsEngine engine;
    engine.AddRigidBody(PhysicsTest::MakeBody(1.0f, 1.0f));
    OneContact contact{1, 1};
    engine.SetContactListUpdate(&OneContact::Add);
    engine.SetContactListUpdateData(&contact);
    engine.PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine.GetSolveBodies().size(), 2u);
    EXPECT_EQ(engine.GetSolveBodies()[0], engine.GetSolveBodies()[1]);
    EXPECT_EQ(engine.GetSolveBodies()[0].Get(), engine.GetRigidBody(1));
}

}  // namespace
