// Game objects with rigid bodies in a running game: the contact generation
// from collision hits, a body falling onto static geometry, and the script
// methods that drive bodies and read collision results.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "GameTestSupport.h"
#include "Physics_Engine.h"
#include "Physics_Force.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

namespace {

using Core::SmartPointer;
using Quarrow::GameObject;

// A game whose contact hook follows a test's rule.
class ContactGame : public GameTest::TestGame {
public:
    // The engine gets the static GenerateContacts as its contact hook and this game as the hook's
    // data. GenerateContacts is handed that pointer back as its second argument and asks
    // OnPhysicsContact through it, so both settings are needed before a test can see a question.
    ContactGame(GameTest::TestFactory* factory, GameTest::Log& log) : TestGame(factory, log, 0) {
        GetPhysicsEngine()->SetContactListUpdate(&Quarrow::Game::GenerateContacts);
        GetPhysicsEngine()->SetContactListUpdateData(this);
    }
    // Called once for each contact point under consideration. Returning false drops the point,
    // while values written through restitution and friction end up in the contact that is made.
    // The checks run before the rule, so they see what the caller passed in and not what the rule
    // left there.
    bool OnPhysicsContact(Core::Object* a, Core::Object* b, float* restitution, float* friction) override {
        ++questions;
        // Every question starts from the defaults with the flag cleared.
        EXPECT_FLOAT_EQ(*restitution, 0.3f);
        EXPECT_FLOAT_EQ(*friction, 0.5f);
        // A rule may set the one-way flag during a question. This check fails on the next question
        // if the flag was carried over from the one before.
        EXPECT_FALSE(IsOneWayContact());
        // Without a rule each point is accepted with the default values, which is what the falling
        // sprite test relies on.
        return rule ? rule(a, b, restitution, friction) : true;
    }
    std::function<bool(Core::Object*, Core::Object*, float*, float*)> rule;
    // Counts refused points as well as accepted ones, so it can be larger than the number of
    // contacts.
    int questions = 0;
};

class GameObjectPhysicsTest : public GameTest::GameFixture {
protected:
    // The game has to exist before any MakeObject call, because Physics() and the asset
    // registration go through the game pointer.
    void SetUp() override {
        GameFixture::SetUp();
        factory = new ("Quarrow_GameObjectPhysicsTest", __LINE__) GameTest::TestFactory(log);
        contactGame = new ("Quarrow_GameObjectPhysicsTest", __LINE__) ContactGame(factory, log);
        // Both pointers name the same game. The base fixture and the helpers work through game,
        // while contactGame keeps the derived type so that tests can reach rule and questions.
        game = contactGame;
        layer = new ("Quarrow_GameObjectPhysicsTest", __LINE__) Quarrow::Layer(5.0f);
    }
    // Objects are disposed first, while the layer and the game's engines still exist, since
    // disposing takes their bodies and collision objects out of those engines. The base fixture
    // ends the game last.
    void TearDown() override {
        for (GameObject* object : objects)
            object->Dispose();
        objects.clear();
        layer->Release();
        layer = nullptr;
        // Drops this fixture's own reference, so that it does not keep the game alive through the
        // base class's tear-down.
        contactGame = nullptr;
        GameFixture::TearDown();
    }

    Physics2D::PhysicsEngine* Physics() { return game->GetPhysicsEngine(); }
    Collision2D::CollisionEngine* Collisions() { return game->GetCollisionEngine(); }

    // An object in the layer with a dynamic collision object (a circle of
    // radius 5 about its position, colliding with group 0) and, when asked,
    // a rigid body of mass 1; a sprite when asked, whose collision frame
    // follows its one animation.
    GameObject* MakeObject(const Math::Point2D& at, bool body, bool sprite = false) {
        // The collision data is built from the inside out: a frame with a box and a circle, an
        // animation holding that one frame, and an actor holding that one animation. Each call
        // makes a new actor, so no two objects share collision data.
        auto* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle(Collision2D::QwRect(5, -5, 5, -5), true);
        frame->AddCircle(Math::Point2D(0, 0), 5.0f, 4, true);
        auto* animation = new Collision2D::CollisionAnimation();
        animation->AddCollisionFrame(frame);
        auto* actor = new Collision2D::CollisionActor();
        actor->AddCollisionAnimation(animation);
        game->AddCollisionAsset(actor);
        GameObject* object = nullptr;
        if (sprite) {
            SmartPointer<Quarrow::SpriteAnimation> look = new ("Quarrow_GameObjectPhysicsTest", __LINE__)
                Quarrow::SpriteAnimation("none.png", 1, 1, {0.1f});
            object = new ("Quarrow_GameObjectPhysicsTest", __LINE__) Quarrow::Sprite({look});
        } else {
            object = new ("Quarrow_GameObjectPhysicsTest", __LINE__) GameObject();
        }
        // This reference keeps the object alive until TearDown, which is why MakeObject can return
        // a plain pointer and tests need not hold their own.
        objects.emplace_back(object);
        // The position is set before the collision object and the body are attached, so both are
        // added to an object that already stands at its starting place.
        object->SetPosition(at);
        auto* collision = new Collision2D::DynamicObject();
        // The two zeros select the actor's first animation and first frame, the only ones it has.
        collision->AddCollisionData(actor, 0, 0);
        collision->SetCollisionType(true);
        collision->SetCanCollid(0, true);
        object->AddCollision(collision, layer->GetCollisionId());
        if (sprite) {
            std::vector<Collision2D::CollisionActor*> assets;
            game->GetCollisionAssets(assets);
            // The actor was registered a few lines above and is the last asset in the list, so its
            // index is size - 1: with three assets it is 2. The cast is valid because the sprite
            // flag chose the Sprite branch above.
            static_cast<Quarrow::Sprite*>(object)->SetCollisionActorIndex(static_cast<int32_t>(assets.size()) - 1);
        }
        if (body) {
            EXPECT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 50.0f, Math::Point2D()), 0));
        }
        layer->AddGameObject(object);
        return object;
    }

    // Gives the object's own result storage for writing. Tests that fill it by hand run no
    // collision pass, so the hits they put in are exactly the ones read later.
    static Collision2D::CollisionResults& Results(GameObject* object) {
        return *object->GetCollisionQuery().GetResults();
    }

    // A contact record with the points (x, 0), normal (0, 1) and depth 0.25.
    template <class Record>
    static void FillRecord(Record& record, int32_t points, uint32_t userId) {
        // The count is stored as given, even when it is larger than the four slots filled below.
        // The contact test passes 9 to see that readers stop at four.
        record.numberOfIntersectedPoints = points;
        record.userId = userId;
        // All four slots are filled whatever the count says. A record with one point still carries
        // the ids 11 to 13 and 21 to 23 in its other slots, so a reader that ignores the count
        // finds ids it should not report.
        for (int32_t j = 0; j < 4; ++j) {
            record.contactPoint[j] = Math::Point2D(static_cast<float>(j), 0.0f);
            record.normal[j] = Math::Vector2D(0.0f, 1.0f);
            record.myLineSegmentUserId[j] = 10 + j;
            record.myCircleUserId[j] = 20 + j;
        }
        record.penetrationDistance = 0.25f;
        record.contactPosition = Math::Point2D(1.0f, 2.0f);
    }
    // The record is filled in place in the slot GetNext hands out, and the commit afterwards makes
    // it part of the results. The helpers below keep the same order.
    static void AddLineSegmentHit(GameObject* object, int32_t points, uint32_t userId) {
        Collision2D::CollisionResults& results = Results(object);
        FillRecord(results.lineSegmentHits.GetNext(), points, userId);
        results.CommitLineSegmentHit();
    }
    static void AddCircleHit(GameObject* object, int32_t points, uint32_t userId) {
        Collision2D::CollisionResults& results = Results(object);
        FillRecord(results.circleHits.GetNext(), points, userId);
        results.CommitCircleHit();
    }
    // A geometry hit on the partner with one line-segment part of the points.
    static void AddGeometryHit(GameObject* object, GameObject* partner, int32_t points, uint32_t partUserId) {
        Collision2D::CollisionResults& results = Results(object);
        Collision2D::DGEO_C& hit = results.geometryHits.GetNext();
        // The hit names its partner by collision id, not by pointer. The id is read now, so the
        // partner must still have its collision object when this is called.
        hit.id = static_cast<int32_t>(partner->GetCollisionId());
        hit.contactPosition = object->GetPosition();
        FillRecord(hit.lineSegments.GetNext(), points, partUserId);
        // The inner segment record is committed to the hit before the hit itself is committed to
        // the results.
        hit.CommitLineSegment();
        results.CommitGeometryHit();
    }

    // Calls the hook's function directly with the same arguments the engine was given. No body
    // moves and no collision pass runs, so the contacts come only from the records a test has
    // written.
    void Generate() { Quarrow::Game::GenerateContacts(Physics(), game.Get()); }

    // Contacts are indexed in the order they were generated. The index is not checked here, so
    // tests assert the list's size first.
    Physics2D::Contact* ContactAt(size_t index) { return Physics()->GetContacts()[index].Get(); }

    SmartPointer<ContactGame> contactGame;
    SmartPointer<Quarrow::Layer> layer;
    std::vector<SmartPointer<GameObject>> objects;
};

// Three kinds of hit on A are mixed with an empty record on B, so the order of the contacts, their
// second body and the source of each value can be told apart.
TEST_F(GameObjectPhysicsTest, EachContactPointOfAHitBecomesAContactWithTheHooksValues) {
    GameObject* a = MakeObject(Math::Point2D(0, 10), true);
    GameObject* b = MakeObject(Math::Point2D(0, 0), true);
    AddGeometryHit(a, b, 2, 3);
    AddCircleHit(a, 1, 8);
    AddLineSegmentHit(a, 9, 7);  // a damaged count: no more than four points are read
    // B's own record of hitting A gives B's anchor.
    AddGeometryHit(b, a, 0, 3);
    // AddGeometryHit stored B's position (0, 0) here. Replacing it with (0, -1) gives the second
    // anchor a value that could not come from the default.
    Results(b).geometryHits.GetEntry(0).contactPosition = Math::Point2D(0.0f, -1.0f);
    int asked = 0;
    // The restitution grows with each question, 0.1 for the first and 0.2 for the second, so a
    // contact's value shows which question it came from. The test on partner would refuse a point
    // of B's record, but that record has none and is never asked about.
    contactGame->rule = [&](Core::Object*, Core::Object* partner, float* restitution, float* friction) {
        ++asked;
        *restitution = 0.1f * static_cast<float>(asked);
        *friction = 0.7f;
        return asked != 2 && partner != a;  // the second point is refused
    };
    Generate();
    // A: 2 pair points (one refused), 1 circle point, 4 segment points; B: none.
    EXPECT_EQ(contactGame->questions, 7);
    // One pair point, one circle point and four segment points make six. This is an assertion
    // because the lines below index the list up to 5.
    ASSERT_EQ(Physics()->GetContacts().size(), 6u);
    Physics2D::Contact* pair = ContactAt(0);
    EXPECT_EQ(pair->GetBody1(), Physics()->GetRigidBody(a->GetPhysicsId()));
    EXPECT_EQ(pair->GetBody2(), Physics()->GetRigidBody(b->GetPhysicsId()));
    // The flag is 1 for a contact that comes from a hit on another object and 0 for one on static
    // geometry, as the loop below checks.
    EXPECT_EQ(pair->GetPairFlag(), 1);
    EXPECT_FLOAT_EQ(pair->GetRestitution(), 0.1f);
    EXPECT_FLOAT_EQ(pair->GetFriction(), 0.7f);
    EXPECT_FLOAT_EQ(pair->GetDepth(), 0.25f);
    EXPECT_EQ(pair->GetAnchor2().y, -1.0f);
    EXPECT_EQ(ContactAt(1)->GetPoint().x, 0.0f);  // the first point; the second was refused
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(ContactAt(i)->GetBody2(), Physics()->GetStaticBody()) << i;
        EXPECT_EQ(ContactAt(i)->GetPairFlag(), 0) << i;
    }
    // Contacts 2 to 5 are the segment points with x from 0 to 3, so the last one is the fourth
    // slot and nothing was read past it.
    EXPECT_EQ(ContactAt(5)->GetPoint().x, 3.0f);
}

TEST_F(GameObjectPhysicsTest, TheOneWayFlagMakesThePartnerStaticAndChangesNothingOnStaticHits) {
    GameObject* a = MakeObject(Math::Point2D(0, 10), true);
    GameObject* b = MakeObject(Math::Point2D(0, 0), true);
    AddGeometryHit(a, b, 1, 3);
    AddLineSegmentHit(a, 1, 7);
    // The flag is set at each of the two questions, so the check in OnPhysicsContact also proves
    // that it is cleared in between.
    contactGame->rule = [this](Core::Object*, Core::Object*, float*, float*) {
        contactGame->SetOneWayContact(true);
        return true;
    };
    Generate();
    ASSERT_EQ(Physics()->GetContacts().size(), 2u);
    EXPECT_EQ(ContactAt(0)->GetBody2(), Physics()->GetStaticBody());
    // The pair flag stays 1 although the second body is now the static one: it tells where the
    // contact came from, not which bodies it joins.
    EXPECT_EQ(ContactAt(0)->GetPairFlag(), 1);
    EXPECT_EQ(ContactAt(1)->GetBody2(), Physics()->GetStaticBody());
    EXPECT_EQ(ContactAt(1)->GetPairFlag(), 0);
}

TEST_F(GameObjectPhysicsTest, BodiesWithoutAnObjectAndHitsWithoutAPartnerAreSkipped) {
    GameObject* a = MakeObject(Math::Point2D(0, 10), true);
    GameObject* gone = MakeObject(Math::Point2D(0, 0), false);
    // This has to come before the Dispose below, because the hit copies the partner's collision
    // id. The object stays in the fixture's list, so TearDown disposes it again and Dispose must
    // bear a second call.
    AddGeometryHit(a, gone, 2, 3);
    gone->Dispose();  // its collision object is gone: the hit names nobody
    // This body is built with null pointers, so there is no game object behind it whose hits could
    // be read.
    Physics()->AddRigidBody(new ("Quarrow_GameObjectPhysicsTest", __LINE__) Physics2D::RigidBody(
        Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr));
    Generate();
    // Neither case gets as far as a question: the hook is not asked and then ignored, it is not
    // called at all.
    EXPECT_EQ(contactGame->questions, 0);
    EXPECT_TRUE(Physics()->GetContacts().empty());
}

// Runs one frame's engine work in the game's order.
void StepFrame(Quarrow::Game& game, Quarrow::Layer& layer, float dt) {
    // Collision runs between the two physics calls, so that PostCollisionUpdate works with hits
    // found in the same frame. Moving it would make the response use the hits of an earlier frame.
    layer.Update(dt);
    game.GetPhysicsEngine()->Update(dt);
    game.GetCollisionEngine()->Update(dt);
    game.GetPhysicsEngine()->PostCollisionUpdate(dt);
}

TEST_F(GameObjectPhysicsTest, AFallingSpriteComesToRestOnAStaticSegmentFromAFile) {
    // The process id in the name keeps test processes running at the same time from writing to or
    // deleting each other's file.
    const std::string path =
        std::string(PAL::GetExecutableDirectory()) + "/physics_floor_" + std::to_string(getpid()) + ".txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // One segment from (-100, 0) to (100, 0) and no circles, which makes a floor along y = 0.
    std::fputs("Segments\r\n1\r\n-100,0,100,0,0,7\r\nCircles\r\n0\r\n", file);
    // Closing flushes the text to disk, so it must happen before the layer reads the file by its
    // path.
    std::fclose(file);
    layer->ReadInformation_StaticCollision(path);
    std::remove(path.c_str());

    // The ball's centre starts at 20 and its radius is 5, so it falls 15 units before it touches
    // the floor. At 9.8 that takes about 1.75 seconds, roughly 105 of the 240 frames, which leaves
    // the rest for settling.
    GameObject* ball = MakeObject(Math::Point2D(0, 20), true, true);
    uint32_t forceIndex = 0;
    ASSERT_TRUE(Physics()->AddRigidBodyForce(
        ball->GetPhysicsId(),
        new ("Quarrow_GameObjectPhysicsTest", __LINE__) Physics2D::GravityForce(Math::Vector2D(0, -1), 9.8f),
        forceIndex));
    bool touched = false;
    for (int frame = 0; frame < 240; ++frame) {
        StepFrame(*game, *layer, 1.0f / 60.0f);
        // The touch is remembered over all frames, because the ball may be just clear of the floor
        // in the last one.
        touched = touched || ball->GetCollisionQuery().GetNumberOfCollidedLineSegments() > 0;
        // The object stands where its body stands.
        const Physics2D::RigidBody* body = Physics()->GetRigidBody(ball->GetPhysicsId());
        // The comparison is exact on purpose: the object's position has to be a copy of the
        // body's, not a value worked out separately.
        ASSERT_EQ(ball->GetPositionY(), body->GetPosition().y);
    }
    EXPECT_TRUE(touched);
    // At rest the centre lies one radius above the floor, at 5. The margin allows for the small
    // overlap or gap left by contact handling.
    EXPECT_NEAR(ball->GetPositionY(), 5.0f, 0.5f);
    Math::Vector2D velocity;
    ASSERT_TRUE(Physics()->GetRigidBodyVelocity(ball->GetPhysicsId(), velocity));
    EXPECT_LT(std::fabs(velocity.y), 0.5f);
}

// Covers who owns a body: a clone gets a new one, Dispose removes the object's own, and an id that
// has been used again does not give an old object power over a new body.
TEST_F(GameObjectPhysicsTest, ACopyGetsItsOwnBodyAndDisposeRemovesIt) {
    GameObject* a = MakeObject(Math::Point2D(3, 4), true);
    SmartPointer<GameObject> copy = a->Clone();
    // An id of 0 means no body. The test stops here in that case, since the user data check below
    // reads through the body.
    ASSERT_NE(copy->GetPhysicsId(), 0u);
    EXPECT_NE(copy->GetPhysicsId(), a->GetPhysicsId());
    EXPECT_EQ(Physics()->GetRigidBody(copy->GetPhysicsId())->GetUserData(), copy.Get());
    // The id is saved first, because it is needed to look for the body after the copy has been
    // disposed.
    const uint32_t copyBody = copy->GetPhysicsId();
    copy->Dispose();
    EXPECT_EQ(Physics()->GetRigidBody(copyBody), nullptr);
    // Moving the object moves its body; the centre becomes the centre of mass.
    a->SetPositionXY(7, 8);
    a->SetRotationAngle(90.0f);
    a->SetCenter(Math::Point2D(1, 2));
    // This pointer is read only up to the Reset below, which empties the engine.
    const Physics2D::RigidBody* body = Physics()->GetRigidBody(a->GetPhysicsId());
    EXPECT_EQ(body->GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(body->GetOrientation(), 90.0f);
    EXPECT_EQ(body->GetMassProperties().centerOfMass.y, 2.0f);
    // Loaded bodies come back without callbacks until they are restored.
    Physics()->GetRigidBody(a->GetPhysicsId())->SetUpdateCallback(nullptr);
    // The callbacks are put back on the bodies already in the engine's list, so the pointer taken
    // above sees the change.
    GameObject::RestoreRigidBodyCallbacks(Physics()->GetRigidBodyList());
    EXPECT_NE(body->GetUpdateCallback(), nullptr);
    EXPECT_NE(body->GetPostCollisionUpdateCallback(), nullptr);

    // Once the engine is emptied, an old id naming another object's new body
    // leaves that body alone.
    Physics()->Reset();
    GameObject* newcomer = MakeObject(Math::Point2D(0, 0), true);
    // Ids start over after the Reset while the old object still keeps its number. The assertion
    // makes sure the two really clash; otherwise the check after Dispose would prove nothing.
    ASSERT_EQ(newcomer->GetPhysicsId(), a->GetPhysicsId());
    a->Dispose();
    EXPECT_NE(Physics()->GetRigidBody(newcomer->GetPhysicsId()), nullptr);
}

TEST_F(GameObjectPhysicsTest, ScriptsDriveTheBodyAndReadTheHitsOfThePass) {
    // Neither object starts with a body. The script adds the first one's itself, so that both the
    // success and the refusal of a second call can be seen.
    GameObject* a = MakeObject(Math::Point2D(0, 10), false);
    GameObject* b = MakeObject(Math::Point2D(0, 0), false);
    b->SetName("wall");
    AddGeometryHit(a, b, 1, 3);
    AddLineSegmentHit(a, 2, 7);
    AddCircleHit(a, 1, 8);
    Collision2D::TMAP_C& tiles = Results(a).tileMapHits.GetNext();
    for (int i = 0; i < 300; ++i)
        tiles.AddStaticEntry(static_cast<uint8_t>(i % 2), i, 1, 2, 0);
    Results(a).CommitTileMapHit();

    // Run leaves its findings in globals for the checks below. GetMassProperties hands out a copy,
    // so the mass of 4 reaches the body only through SetMassProperties.
    FrameworkTest::ScriptFile script("physics_object.lua", R"(
        local function Vector(x, y)
            local v = CreateVector()
            v.X, v.Y = x, y
            return v
        end
        function Run()
            local first = self:AddPhysicalProperties(mass, 1)
            local second = self:AddPhysicalProperties(mass, 1)
            added = (first == true and second == false) and 1 or 0
            local copy = self:GetMassProperties()
            copy:SetMass(4)
            self:SetMassProperties(copy)
            mass4 = self:GetMassProperties():GetMass()
            self:SetSpeed(10)
            atRest = self:GetSpeed()
            self:SetVelocity(Vector(3, 4))
            self:SetSpeed(10)
            vy = self:GetVelocity().Y
            self:SetVelocityDirection(Vector(0, -2))
            dy = self:GetVelocityDirection().Y
            speed = self:GetSpeed()
            sprites = self:GetNumberOfCollidedSprites(true)
            wall = self:IsCollidedWithSprite("wall", true) and 1 or 0
            partner = self:GetCollidedSprite(0, true):GetName()
            segment = self:IsCollidedWithLineSegment(7) and 1 or 0
            spriteSegment = self:IsCollidedWithSpriteLineSegment(3) and 1 or 0
            mine = (self:IsMyLineSegmentCollided(11) and 1 or 0) + (self:IsMyLineSegmentCollided(11, 8) and 2 or 0)
                + (self:IsMyLineSegmentCollided(11, 7) and 4 or 0) + (self:IsMyCircleCollided(22) and 8 or 0)
            missing = (self:GetCollidedCircleData(99) == nil and self:GetCollidedSpriteData(5, true) == nil) and 1 or 0
            local entries = self:GetTileMapStaticEntries_UsingBoundingRectangle(255, -1, 1, 0, 0, 0)
            entryCount = #entries
            lastEntry = entries[300]
            odd = #self:GetTileMapStaticEntries_UsingBoundingRectangle(1, -1, -1, 0, 0, 290)
            noHit = #self:GetTileMapStaticEntries_UsingHotSpot(255, -1, -1, -1, 1, 0)
            removed = (self:RemovePhysicalProperties() == true and self:RemovePhysicalProperties() == false) and 1 or 0
            gone = (self:GetVelocity() == nil and self:SetSpeed(1) == false and self:GetSpeed() == 0) and 1 or 0
        end
    )");
    a->SetScript(script.name);
    // Running the script only defines Run. The function is called later, once the global it reads
    // has been set.
    a->RunScript();
    lua_State* thread = a->GetScript() ? static_cast<Quarrow::LuaScript*>(a->GetScript())->GetThread() : nullptr;
    ASSERT_NE(thread, nullptr);
    // The pushed copy lies on top of the Lua stack, and the lua_setfield below pops it into the
    // global mass. Run passes that to AddPhysicalProperties, so this must come before the call.
    Physics2D::MassProperties::PushScriptCopy(thread, Physics2D::MassProperties(2.0f, 1.0f, Math::Point2D()));
    lua_setfield(thread, LUA_GLOBALSINDEX, "mass");
    lua_getfield(thread, LUA_GLOBALSINDEX, "Run");
    // A result other than 0 means the script failed, and Lua then leaves the error message on top
    // of the stack, where it is read for the output.
    ASSERT_EQ(lua_pcall(thread, 0, 0, 0), 0) << lua_tostring(thread, -1);

    using FrameworkTest::ScriptNumber;
    EXPECT_EQ(ScriptNumber(thread, "added"), 1);
    EXPECT_EQ(ScriptNumber(thread, "mass4"), 4);
    EXPECT_EQ(ScriptNumber(thread, "atRest"), 0);  // a body at rest stays at rest
    // The velocity (3, 4) has length 5. Setting the speed to 10 doubles it to (6, 8), so Y is 8.
    EXPECT_FLOAT_EQ(ScriptNumber(thread, "vy"), 8.0f);
    // The direction (0, -2) is read back with length 1, and the speed of 10 is not changed by
    // turning.
    EXPECT_FLOAT_EQ(ScriptNumber(thread, "dy"), -1.0f);
    EXPECT_FLOAT_EQ(ScriptNumber(thread, "speed"), 10.0f);
    EXPECT_EQ(ScriptNumber(thread, "sprites"), 1);
    EXPECT_EQ(ScriptNumber(thread, "wall"), 1);
    EXPECT_EQ(FrameworkTest::ScriptString(thread, "partner"), "wall");
    EXPECT_EQ(ScriptNumber(thread, "segment"), 1);
    EXPECT_EQ(ScriptNumber(thread, "spriteSegment"), 1);
    // 11 is this object's segment at the second point of the line-segment
    // hit (user id 7); 22 is no first entry of a partial hit.
    EXPECT_EQ(ScriptNumber(thread, "mine"), 1 + 4);
    EXPECT_EQ(ScriptNumber(thread, "missing"), 1);
    EXPECT_EQ(ScriptNumber(thread, "entryCount"), 300);
    EXPECT_EQ(ScriptNumber(thread, "lastEntry"), 299 % 256);  // entry numbers wrap at 256
    // The search starts at entry 290 and takes only tile value 1, which leaves 291, 293, 295, 297
    // and 299.
    EXPECT_EQ(ScriptNumber(thread, "odd"), 5);
    EXPECT_EQ(ScriptNumber(thread, "noHit"), 0);
    EXPECT_EQ(ScriptNumber(thread, "removed"), 1);
    // Without a body the velocity is nil, setting the speed reports false and reading it gives 0;
    // none of them raises a script error.
    EXPECT_EQ(ScriptNumber(thread, "gone"), 1);
}

}  // namespace
