/*
 * Checks what Lua sees of the physics classes: first the method tables themselves, then the calls
 * made through them. Each fixture test runs a chunk that leaves its answers in Lua globals, reads
 * those back through the interpreter, and compares the C++ objects directly where the call should
 * have changed them. Chunks use select("#", ...) to count returned values, so an expected 0 there
 * means the call returned nothing at all, not even nil.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Physics_JointNail.h"
#include "Physics_TestSupport.h"

namespace {

using Core::SmartPointer;
using Physics2D::Force;
using Physics2D::Forces;
using Physics2D::Joint;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

// Walks the table until an entry whose name is null, so a table without that terminator would be
// read past its end.
std::vector<std::string> Names(const ScriptMethodEntry* table) {
    std::vector<std::string> names;
    for (const ScriptMethodEntry* entry = table; entry->name; ++entry)
        names.push_back(entry->name);
    return names;
}

TEST(PhysicsScriptTables, FollowTheirOrder) {
    // Each expected list starts with the class's own name. Vectors compare by length and position,
    // so a method that is added, dropped or moved fails here until its list is changed to match.
    const std::vector<std::pair<const ScriptMethodEntry*, std::vector<std::string>>> tables = {
        {PhysicsEngine::scriptMethods,
         {"PhysicsEngine", "AddRigidBody", "CloneRigidBody", "RemoveRigidBody", "AddJoint", "RemoveJoint",
          "AddContact", "RemoveContact", "GetRigidBody", "GetRigidBodyList", "SetMassProperties",
          "GetMassProperties", "SetRigidBodyOrientation", "GetRigidBodyOrientation", "SetRigidBodyVelocity",
          "GetRigidBodyVelocity", "SetRigidBodyAngularVelocity", "GetRigidBodyAngularVelocity",
          "GetRigidBodyCenterOfMass", "AddRigidBodyForce", "RemoveRigidBodyForce", "RemoveAllRigidBodyForces",
          "Update", "PostCollisionUpdate", "SetContactListUpdate", "SetContactListUpdateData",
          "GetContactListUpdateData", "Reset", "GetPlusInfinity", "GetMinusInfinity", "GetSimulationStep",
          "GetSimulationInverseStep", "SetMaximumSimulationStep", "GetMaximumSimulationStep", "SetAccuracy",
          "GetAccuracy", "SetScale", "GetScale", "GetEpsilon", "GetStaticBody"}},
        {RigidBody::scriptMethods,
         {"RigidBody", "SetMassProperties", "GetMassProperties", "SetVelocity", "GetVelocity", "SetAngularVelocity",
          "GetAngularVelocity", "SetPosition", "GetPosition", "SetOrientation", "GetOrientation", "GetMatrix",
          "GetRotationMatrix", "GetInverseMatrix", "GetCenterOfMass", "SetData", "GetData", "AddForce",
          "RemoveForce", "RemoveAllForces"}},
        {MassProperties::scriptMethods,
         {"MassProperties", "SetMass", "GetMass", "GetInverseMass", "SetInertia", "GetInertia", "GetInverseInertia",
          "SetCenterOfMass", "GetCenterOfMass"}},
        {Joint::scriptMethods, {"Joint", "SetActive", "IsActive", "IsLimit", "GetBody1", "GetBody2"}},
        {Forces::scriptMethods,
         {"Forces", "SetBody", "GetBody", "AddForce", "RemoveForce", "RemoveAllForces", "UpdateForces"}},
        {Force::scriptMethods,
         {"Force", "Initialize", "Evaluate", "Update", "SetPosition", "GetPosition", "GetVector", "GetBody",
          "GetTime", "SetTimeToLive", "GetTimeToLive", "GetEvaluatedForce", "GetEvaluatedTorque"}},
    };
    for (const auto& [table, expected] : tables)
        EXPECT_EQ(Names(table), expected);
}

// One engine holding one body, which the scripts address as index 1. Members are destroyed in
// reverse order: the interpreter closes while the engine and body it was handed still exist, and
// the shared settings are restored last.
class PhysicsScripts : public ::testing::Test {
protected:
    void SetUp() override {
        // Mass 2 and inertia 3 are the numbers the mass property test reads back.
        body = PhysicsTest::MakeBody(2.0f, 3.0f);
        engine->AddRigidBody(body);
        script.SetObject("engine", engine.Get());
        script.SetObject("body", body.Get());
    }

    PhysicsTest::SettingsGuard settings;
    SmartPointer<PhysicsEngine> engine{new PhysicsEngine()};
    SmartPointer<RigidBody> body;
    PhysicsTest::ScriptState script;
};

TEST_F(PhysicsScripts, EngineAnswersWithNumbersAndNothingForMissingBodies) {
    ASSERT_TRUE(script.Run(R"(
        found = engine:GetRigidBody(1) ~= nil
        missing = select("#", engine:GetRigidBody(7))
        turned = engine:SetRigidBodyOrientation(1, 90)
        notTurned = engine:SetRigidBodyOrientation(7, 90)
        tooFew = select("#", engine:SetRigidBodyOrientation(1))
        list = engine:GetRigidBodyList()
        listed = #list
        engine:SetAccuracy(-5)
        low = engine:GetAccuracy()
        engine:SetAccuracy(1e12)
        high = engine:GetAccuracy()
        engine:SetAccuracy(150.7)
        chosen = engine:GetAccuracy()
        engine:Update(0.05)
        step = engine:GetSimulationStep()
        nothing = select("#", engine:GetRigidBodyOrientation(1))
        velocity = { X = 0, Y = 0 }
        engine:SetRigidBodyVelocity(1, { X = 3, Y = 4 })
        read = engine:GetRigidBodyVelocity(1, velocity)
    )"));
    EXPECT_TRUE(script.Boolean("found"));
    // Index 7 has no body, and the getter returns no value, while the orientation setter below
    // answers 0 for the same index.
    EXPECT_EQ(script.Number("missing"), 0);
    EXPECT_EQ(script.Number("turned"), 1);
    EXPECT_EQ(script.Number("notTurned"), 0);
    EXPECT_EQ(script.Number("tooFew"), 0);
    EXPECT_EQ(script.Number("listed"), 1);
    // Accuracy is held between 10 and 10000: -5 comes back as 10, and 1e12, too large for a 32-bit
    // integer, as 10000. Inside the range the fraction is dropped, so 150.7 gives 150 rather than
    // 151.
    EXPECT_EQ(script.Number("low"), 10);
    EXPECT_EQ(script.Number("high"), 10000);
    EXPECT_EQ(script.Number("chosen"), 150);
    // The settings guard sets the maximum step to 0.02, which cuts the requested 0.05.
    EXPECT_FLOAT_EQ(script.Number("step"), 0.02f);
    EXPECT_EQ(script.Number("nothing"), 0);
    EXPECT_EQ(script.Number("read"), 1);
    // The getter filled the table the script passed in and returned 1, so the component is copied
    // to a global of its own before it is read.
    ASSERT_TRUE(script.Run("vx = velocity.X"));
    EXPECT_FLOAT_EQ(script.Number("vx"), 3.0f);
    EXPECT_NEAR(body->GetOrientation(), 90.0f, 1e-4f);
}

TEST_F(PhysicsScripts, JointsAndContactsThroughTheEngine) {
    SmartPointer<Joint> nail(new Physics2D::JointNail());
    script.SetObject("nail", nail.Get());
    ASSERT_TRUE(script.Run(R"(
        joint = engine:AddJoint(1, 0, nail)
        active = joint:IsActive()
        joint:SetActive(0)
        limit = joint:IsLimit()
        sameBody = joint:GetBody1() ~= nil
        wrong = select("#", engine:AddJoint(1, 0, body))
        refused = select("#", engine:AddJoint(0, 0, nail))
    )"));
    EXPECT_EQ(script.Number("active"), 1);
    EXPECT_EQ(script.Number("limit"), 0);
    // The script switched off the joint that AddJoint returned, and the change shows on the test's
    // own nail, so both are the same object.
    EXPECT_FALSE(nail->IsActive());
    EXPECT_TRUE(script.Boolean("sameBody"));
    // A body in place of a joint, and a joint with index 0 on both sides, each return nothing. The
    // list size of 1 below confirms that neither call added a joint.
    EXPECT_EQ(script.Number("wrong"), 0);
    EXPECT_EQ(script.Number("refused"), 0);
    EXPECT_EQ(engine->GetJoints().size(), 1u);
}

TEST_F(PhysicsScripts, MassPropertiesCopiesBelongToTheScript) {
    ASSERT_TRUE(script.Run(R"(
        local copy = body:GetMassProperties()
        mass = copy:GetMass()
        inverse = copy:GetInverseInertia()
        copy:SetMass(5)
        copy:SetCenterOfMass({ X = 1, Y = 2 })
        filled = engine:GetMassProperties(1, copy)
        refilledMass = copy:GetMass()
        copy:SetMass(8)
        stored = engine:SetMassProperties(1, copy)
        centre = copy:GetCenterOfMass()
        wrongClass = select("#", engine:SetMassProperties(1, body))
        copy = nil
        collectgarbage("collect")
    )"));
    EXPECT_EQ(script.Number("mass"), 2);
    EXPECT_FLOAT_EQ(script.Number("inverse"), 1.0f / 3.0f);
    EXPECT_EQ(script.Number("filled"), 1);
    // Setting 5 changed only the script's copy: refilling it from body 1 brings back 2. The later
    // 8 reaches the body because SetMassProperties stores it.
    EXPECT_EQ(script.Number("refilledMass"), 2);
    EXPECT_EQ(script.Number("stored"), 1);
    EXPECT_EQ(script.Number("wrongClass"), 0);
    // Read after the script dropped its copy and forced a collection, so the body's values must
    // not depend on that copy. The inverse follows the new mass, 1 / 8 = 0.125, which a float
    // holds exactly.
    EXPECT_EQ(body->GetMassProperties().mass, 8.0f);
    EXPECT_EQ(body->GetMassProperties().inverseMass, 0.125f);
}

TEST_F(PhysicsScripts, BodyMethods) {
    SmartPointer<Force> gravity(new Physics2D::GravityForce());
    script.SetObject("gravity", gravity.Get());
    ASSERT_TRUE(script.Run(R"(
        body:SetPosition({ X = 3, Y = 4 })
        body:SetVelocity({ X = 1, Y = 0 })
        body:SetAngularVelocity(45)
        position = body:GetPosition()
        matrix = body:GetMatrix()
        index = body:AddForce(gravity)
        removed = body:RemoveForce(index)
        again = body:RemoveForce(index)
        all = body:RemoveAllForces()
        notAForce = select("#", body:AddForce(engine))
        misplaced = select("#", body.GetPosition(engine))
    )"));
    // Position and matrix are tables, so a second chunk copies the fields out. Ma02 and Ma12 carry
    // the translation, here the position (3, 4).
    ASSERT_TRUE(script.Run("x = position.X; tx = matrix.Ma02; ty = matrix.Ma12; name = matrix.className"));
    EXPECT_EQ(script.Number("x"), 3);
    EXPECT_EQ(script.Number("tx"), 3);
    EXPECT_EQ(script.Number("ty"), 4);
    EXPECT_EQ(script.Number("index"), 0);
    EXPECT_EQ(script.Number("removed"), 1);
    // The first removal emptied slot 0, so the same index now answers 0, yet RemoveAllForces still
    // answers 1 with no force left.
    EXPECT_EQ(script.Number("again"), 0);
    EXPECT_EQ(script.Number("all"), 1);
    EXPECT_EQ(script.Number("notAForce"), 0);
    // Called with a dot, GetPosition receives the engine as its self, and the wrong class yields
    // no value.
    EXPECT_EQ(script.Number("misplaced"), 0);
    EXPECT_EQ(body->GetVelocity().x, 1.0f);
    EXPECT_NEAR(body->GetAngularVelocity(), 45.0f, 1e-4f);
}

TEST_F(PhysicsScripts, ForcesAndTheirCollection) {
    SmartPointer<Force> drag(new Physics2D::DragForce(1.0f, 0.0f));
    script.SetObject("drag", drag.Get());
    // The collection belongs to the body, so the script gets a plain pointer that is good only
    // while the body lives.
    script.SetObject("forces", &body->GetForces());
    body->SetVelocity(Math::Vector2D(2.0f, 0.0f));
    ASSERT_TRUE(script.Run(R"(
        noBody = select("#", drag:GetBody())
        drag:Initialize(body)
        drag:SetTimeToLive(3)
        drag:Update(0.5)
        time = drag:GetTime()
        pushed = drag:GetEvaluatedForce().X
        index = forces:AddForce(drag)
        owner = forces:GetBody() ~= nil
        removed = forces:RemoveForce(index)
    )"));
    EXPECT_EQ(script.Number("noBody"), 0);
    EXPECT_EQ(script.Number("time"), 0.5);
    // Drag reads the velocity of the body given to Initialize, which therefore comes before
    // Update: coefficient 1 against a speed of 2 along X gives -2.
    EXPECT_EQ(script.Number("pushed"), -2);
    EXPECT_EQ(script.Number("index"), 0);
    EXPECT_TRUE(script.Boolean("owner"));
    EXPECT_EQ(script.Number("removed"), 1);
    EXPECT_EQ(drag->GetTimeToLive(), 3.0f);
}

}  // namespace
