// Layers and game objects in a running game: collision layers, static
// geometry and its display, collision objects of copies, and the object
// numbering across a level switch.

#include <gtest/gtest.h>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Collision_GeometricCollision.h"
#include "Collision_Layer.h"
#include "GameTestSupport.h"
#include "ObjectTestSupport.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

namespace {

using Core::SmartPointer;
using GameTest::GameFixture;
using Quarrow::GameObject;
using Quarrow::Layer;

// Runs a layer and its objects inside the fixture's running game and checks what reaches the
// collision engine, the display of shapes and the object numbering. Most tests change the layer or
// a sprite, let Update carry the change through, and then ask the engine by collision id whether
// it agrees. Additions and removals settle only in an Update, so the counts are read after one.
// The last test drives cameras from the fixture's keyboard input instead.
class LayerCollisionTest : public GameFixture {
protected:
    // Build() has to come before the layer is made, because a layer without a game gets no
    // collision layer and the ids used in the tests would lead nowhere.
    void SetUp() override {
        GameFixture::SetUp();
        Build();
        layer = new ("Quarrow_LayerCollisionTest", __LINE__) Layer(5.0f);
    }
    // The layer is released and its pointer cleared while the fixture's game still exists; the
    // base TearDown comes last for that reason.
    void TearDown() override {
        layer->Release();
        layer = nullptr;
        GameFixture::TearDown();
    }
    Collision2D::CollisionEngine* Engine() { return game->GetCollisionEngine(); }

    SmartPointer<Layer> layer;
};

TEST_F(LayerCollisionTest, TheCollisionDisplayIsMadeOnceAndAnewAfterSwitchingOff) {
    const int32_t layers = Engine()->GetLayerCount();
    EXPECT_NE(layer->AddLineSegment(Math::Point2D(0, 0), Math::Point2D(10, 0), 1, 7), 0u);
    EXPECT_NE(layer->AddCircle(Math::Point2D(5, 5), 2.0f, 255, 8), 0u);
    layer->SetVisibleCollisionData(true);
    // The repeated call must not make a second set: one segment and one circle give 2 display
    // objects, not 4.
    layer->SetVisibleCollisionData(true);
    EXPECT_EQ(layer->GetCollisionDisplayCount(), 2u);
    layer->Update(0.1f);
    EXPECT_EQ(layer->GetGameObjectsCount(), 2u);

    // Switching off empties the display count at once, but the two old objects stay in the layer
    // until the next Update.
    layer->SetVisibleCollisionData(false);
    EXPECT_EQ(layer->GetCollisionDisplayCount(), 0u);
    layer->SetVisibleCollisionData(true);
    layer->Update(0.1f);
    EXPECT_EQ(layer->GetGameObjectsCount(), 2u);  // the old pair left, a new pair came
    EXPECT_EQ(layer->GetCollisionDisplayCount(), 2u);

    // A loaded layer keeps its collision id and registers no collision layer.
    SmartPointer<Layer> loaded = ObjectTest::RoundTrip(*layer);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCollisionId(), layer->GetCollisionId());
    EXPECT_EQ(Engine()->GetLayerCount(), layers);
    // TearDown knows only the fixture's own layer, so any further layer is released by hand.
    loaded->Release();
}

TEST_F(LayerCollisionTest, AStaticCollisionFileAddsWhatItHoldsAndAMissingOneNothing) {
    const std::string path = std::string(PAL::GetExecutableDirectory()) + "/layer_collision_test.txt";
    // Binary mode keeps the \r\n line ends exactly as written; text mode on Windows would turn
    // them into \r\r\n.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Each section is a heading, a count and that many rows. A segment row is two points, z and
    // user id; a circle row is centre, radius, z and user id. The z of 3.7 is cut to 3, and the z
    // of 256 comes back as 0.
    std::fputs("Segments\r\n2\r\n0,0,10,0,3.7,1\r\n0,0,0,10,1,2\r\nCircles\r\n1\r\n5,5,2,256,3\r\n", file);
    std::fclose(file);
    layer->ReadInformation_StaticCollision(path);
    layer->ReadInformation_StaticCollision(path + ".missing");
    std::remove(path.c_str());
    Collision2D::CollisionLayer* collisionLayer = Engine()->GetLayer(layer->GetCollisionId());
    ASSERT_NE(collisionLayer, nullptr);
    // The number reported is one past the last used slot, so two segments give 3 and one circle
    // gives 2.
    EXPECT_EQ(collisionLayer->GetLineSegmentsNumber(), 3);  // slots from 1
    EXPECT_EQ(collisionLayer->GetCirclesNumber(), 2);
    EXPECT_EQ(collisionLayer->GetStaticLineSegment(1)->GetZCollision(), 3);
    EXPECT_EQ(collisionLayer->GetStaticCircle(1)->GetZCollision(), 0);
    EXPECT_EQ(collisionLayer->GetStaticCircle(1)->GetUserId(), 3u);
}

TEST_F(LayerCollisionTest, ACopyGetsItsOwnCollisionObject) {
    SmartPointer<GameObject> source = new ("Quarrow_LayerCollisionTest", __LINE__) GameObject();
    const Collision2D::ObjectId id = source->AddCollision(new Collision2D::DynamicObject(), layer->GetCollisionId());
    ASSERT_NE(id, 0u);
    EXPECT_EQ(source->GetCollisionObject()->GetGameObject(), source.Get());
    SmartPointer<GameObject> copy = source->Clone();
    EXPECT_NE(copy->GetCollisionId(), 0u);
    // With a shared id, disposing the source would also take the copy's object out of the engine.
    EXPECT_NE(copy->GetCollisionId(), id);
    ASSERT_NE(copy->GetCollisionObject(), nullptr);
    EXPECT_EQ(copy->GetCollisionObject()->GetGameObject(), copy.Get());
    EXPECT_EQ(copy->GetCollisionQuery().GetNumberOfCollidedSprites(true), 0);
    // Disposing an object removes its collision object from the engine, so the old id finds
    // nothing.
    source->Dispose();
    EXPECT_EQ(Engine()->GetDynamicObject(id), nullptr);
    copy->Dispose();
}

// A second collision engine made while the game's is alive (a tool reading
// a save beside the running game) numbers and finds its own objects, and the
// game's next layer and static circle are numbered as if it had never been.
TEST_F(LayerCollisionTest, ASecondCollisionEngineLeavesTheGamesNumberingAlone) {
    const Collision2D::ObjectId firstCircle = layer->AddCircle(Math::Point2D(5, 5), 2.0f, 0, 1);
    Collision2D::CollisionLayer* collisionLayer = Engine()->GetLayer(layer->GetCollisionId());
    ASSERT_NE(collisionLayer, nullptr);
    const int32_t firstId = collisionLayer->GetStaticCircle(1)->GetId();
    {
        // The inner block destroys the second engine before the next layer is made, so the
        // numbering below is checked against both its creation and its destruction.
        Collision2D::CollisionEngine second;
        // A fresh engine starts its layers at 0, although the game's engine already holds some.
        ASSERT_EQ(second.AddLayer(), 0);
        auto* circle = new Collision2D::StaticCollisionCircle();
        circle->SetCircle(Math::Circle2D(Math::Point2D(5, 5), 2.0f));
        const Collision2D::ObjectId secondCircle = second.AddObject(circle, 0, Math::Point2D());
        // In layer 0 the bits of an object id from 24 up must be zero.
        EXPECT_EQ(secondCircle >> 24, 0u);
        EXPECT_EQ(second.GetObject(secondCircle), circle);
        EXPECT_EQ(circle->GetId(), 1);
        // The id handed out earlier still leads to the game's own circle while the second engine
        // is alive.
        EXPECT_EQ(Engine()->GetObject(firstCircle), collisionLayer->GetStaticCircle(1));
    }
    SmartPointer<Layer> next = new ("Quarrow_LayerCollisionTest", __LINE__) Layer(6.0f);
    EXPECT_EQ(next->GetCollisionId(), layer->GetCollisionId() + 1);
    ASSERT_NE(Engine()->GetLayer(next->GetCollisionId()), nullptr);
    EXPECT_EQ(Engine()->GetLayer(next->GetCollisionId())->GetLayerIndex(), next->GetCollisionId());
    EXPECT_NE(layer->AddCircle(Math::Point2D(9, 9), 2.0f, 0, 2), 0u);
    // Numbering goes on from the first circle: had the second engine shared the counter, its
    // circle would have left a gap here.
    EXPECT_EQ(collisionLayer->GetStaticCircle(2)->GetId(), firstId + 1);
    next->Release();
}

TEST_F(LayerCollisionTest, ALevelSwitchRestartsTheObjectNumbering) {
    game->Update();
    SmartPointer<GameObject> before = new ("Quarrow_LayerCollisionTest", __LINE__) GameObject();
    EXPECT_GT(GameObject::GetIdCounter(), 0u);
    // The request takes effect only in the following Update. The counter is static, so it restarts
    // at 0 even though an object of the old numbering is still held here.
    game->RequestLevel(1);
    game->Update();
    EXPECT_EQ(GameObject::GetIdCounter(), 0u);
}

TEST_F(LayerCollisionTest, ASpriteHandsItsFrameAndFlipsToTheCollisionPassAndShowsItsShapes) {
    Collision2D::CollisionActor* actor = new Collision2D::CollisionActor();
    // Two animations of four frames mirror the sprite's two 2 by 2 animations, so animation 1 and
    // frame 3 exist on both sides.
    for (int a = 0; a < 2; ++a) {
        auto* animation = new Collision2D::CollisionAnimation();
        actor->AddCollisionAnimation(animation);
        for (int f = 0; f < 4; ++f) {
            auto* frame = new Collision2D::CollisionFrame();
            frame->SetBoundingRectangle(Collision2D::QwRect(5, -5, 5, -5), true);
            frame->AddLineSegment(Math::Point2D(0, 0), Math::Point2D(4, 1), 1, true);
            frame->AddCircle(Math::Point2D(1, 1), 2.0f, 2, true);
            animation->AddCollisionFrame(frame);
        }
    }
    game->AddCollisionAsset(actor);
    SmartPointer<Quarrow::SpriteAnimation> first =
        new ("Quarrow_LayerCollisionTest", __LINE__) Quarrow::SpriteAnimation("none.png", 2, 2, {0.1f, 0.1f, 0.1f, 0.1f});
    SmartPointer<Quarrow::SpriteAnimation> second =
        new ("Quarrow_LayerCollisionTest", __LINE__) Quarrow::SpriteAnimation("none.png", 2, 2, {0.1f, 0.1f, 0.1f, 0.1f});
    SmartPointer<Quarrow::Sprite> sprite = new ("Quarrow_LayerCollisionTest", __LINE__) Quarrow::Sprite({first, second});
    auto* object = new Collision2D::DynamicObject();
    object->AddCollisionData(actor, 0, 0);
    object->SetCollisionType(true);
    sprite->AddCollision(object, layer->GetCollisionId());
    sprite->SetCollisionActorIndex(0);
    layer->AddGameObject(sprite);
    // This Update takes the pending sprite into the layer before its animation, frame and flip are
    // changed.
    layer->Update(0.1f);

    sprite->SetCurrentAnimationIndex(1, true);
    sprite->SetCurrentFrameIndex(3, true);
    sprite->SetFlipHorizontal(true);
    sprite->SetVisibleCollisionData(true);
    // The setters above change only the sprite; its Update hands the values on to the collision
    // object.
    layer->Update(0.1f);
    EXPECT_EQ(object->GetAnimationIndex(), 1);
    EXPECT_EQ(object->GetFrameIndex(), 3);
    EXPECT_TRUE(object->GetHorizontalFlip());
    EXPECT_FALSE(object->GetVerticalFlip());

    // The shapes of the pass show as lines and circles of the layer.
    Engine()->Update(0.1f);
    layer->Update(0.1f);
    // Only the current frame is shown: one segment and one circle, not the shapes of all eight
    // frames.
    EXPECT_EQ(sprite->GetCollisionDisplayCount(), 2u);
    SmartPointer<Quarrow::Sprite> copy = sprite->Clone();
    EXPECT_EQ(copy->GetCollisionDisplayCount(), 0u);
    sprite->SetVisibleCollisionData(false);
    EXPECT_EQ(sprite->GetCollisionDisplayCount(), 0u);
    layer->Update(0.1f);
    // The display objects have left and only the sprite remains. The copy was never added to the
    // layer, so it does not count and is disposed by hand.
    EXPECT_EQ(layer->GetGameObjectsCount(), 1u);
    copy->Dispose();
}

}  // namespace

#include <chrono>
#include <thread>

#include "Input_Keyboard.h"
#include "Quarrow_Camera.h"

namespace {

TEST_F(LayerCollisionTest, KeyboardFlightMovesAlongTheOldForwardThenTiltsAndRResetsEveryCamera) {
    game->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    game->Update();
    SmartPointer<Quarrow::Camera> camera = new ("Quarrow_LayerCollisionTest", __LINE__) Quarrow::Camera();
    SmartPointer<Quarrow::Camera> other = new ("Quarrow_LayerCollisionTest", __LINE__) Quarrow::Camera();
    // The key states are followed by a short wait and a game Update, so that the cameras see the
    // new state in their next call.
    const auto press = [this](std::initializer_list<int32_t> keys, bool down) {
        for (int32_t key : keys)
            input.SetKey(Input::VirtualKeyFromKeyCode(key), down);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        game->Update();
    };
    press({33, 75}, true);  // up arrow and W
    // The move uses the orientation from before the tilt: 4 units straight along negative z, with
    // m[12] to m[14] as the translation and m[5] still 1.
    camera->UpdateFromKeyboard();
    const float* m = camera->GetNode()->GetTransformation()->m;
    EXPECT_NEAR(m[12], 0.0f, 1e-5f);
    EXPECT_NEAR(m[13], 0.0f, 1e-5f);
    EXPECT_NEAR(m[14], -4.0f, 1e-5f);
    EXPECT_NEAR(m[5], 1.0f, 1e-5f);  // the tilt shows from the next call on
    camera->UpdateFromKeyboard();
    m = camera->GetNode()->GetTransformation()->m;
    // m[5] is the cosine of the tilt about the x axis, so below 0.999 means more than about 2.5
    // degrees.
    EXPECT_LT(m[5], 0.999f);

    press({33, 75}, false);
    press({70}, true);  // R: the reset orientation shows from the next call on
    other->UpdateFromKeyboard();
    other->UpdateFromKeyboard();
    m = other->GetNode()->GetTransformation()->m;
    EXPECT_NEAR(m[14], 0.0f, 1e-5f);
    EXPECT_NEAR(m[5], 1.0f, 1e-5f);
    press({70}, false);
    camera->Dispose();
    other->Dispose();
}

}  // namespace
