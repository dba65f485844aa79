// Layers: the pending and live objects, the frame's passes, the name index and
// the stream. These layers have no game, so no collision layer.

#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "Quarrow_Layer.h"

namespace {

using Core::SmartPointer;
using ObjectTest::Log;
using ObjectTest::LoggingObject;
using Quarrow::GameObject;
using Quarrow::Layer;

// Drives a layer that has no game through its frame passes and reads the order of events from a
// shared log. Objects from Make write their callbacks and ids into that log, and Frame runs the
// passes in sequence. An added object waits as pending until the next Update starts it, and a
// removed or destroyed one stays until the next Update ends it. Names turns a lookup by name into
// ids, which shows that the index changes at once, ahead of those Updates.
class LayerTest : public ::testing::Test {
protected:
    // Ids restart at 0 for each test; otherwise entries such as "OnStart 0" would depend on the
    // tests run before.
    void SetUp() override { GameObject::ResetIdCounter(); }

    LoggingObject* Make(const std::string& name = "") {
        auto* object = new ("Quarrow_LayerTest", __LINE__) LoggingObject(log);
        object->SetName(name);
        return object;
    }
    // Runs the frame's passes as the level does.
    void Frame() {
        layer->Update(0.1f);
        layer->PostUpdateObjects(0.1f);
        layer->PrePhysicsUpdateObjects(0.1f);
        layer->UpdateTransforms();
    }
    // The lookup fills a list of base pointers; the cast back holds because these layers are given
    // only game objects.
    std::vector<std::string> Names(const std::string& name) {
        std::vector<Core::Object*> found;
        layer->GetGameObjectsByName(name, found);
        std::vector<std::string> ids;
        for (Core::Object* object : found)
            ids.push_back(std::to_string(static_cast<GameObject*>(object)->GetID()));
        return ids;
    }

    // Declared before the layer and so destroyed after it: objects that go with the layer still
    // have a log to write to.
    Log log;
    SmartPointer<Layer> layer = new ("Quarrow_LayerTest", __LINE__) Layer();
};

TEST_F(LayerTest, ObjectsTickInAscendingIdAndJoinTheNextFrameAfterTheirStart) {
    LoggingObject* first = Make();
    LoggingObject* second = Make();
    // Added in reverse on purpose: starts follow the order of addition (1, 0), while ticks follow
    // the id (0, 1).
    layer->AddGameObject(second);
    layer->AddGameObject(first);
    layer->Update(0.1f);
    EXPECT_EQ(log, (Log{"OnStart 1", "OnStart 0", "Update 0", "Color 0", "Update 1", "Color 1"}));

    log.clear();
    LoggingObject* late = Make();
    layer->AddGameObject(late);
    EXPECT_EQ(layer->GetGameObjectsCount(), 2u);  // the pending one is not counted
    layer->Update(0.1f);
    // The late object starts before the live ones tick, then takes its own tick last in the same
    // Update.
    EXPECT_EQ(log, (Log{"OnStart 2", "Update 0", "Color 0", "Update 1", "Color 1", "Update 2", "Color 2"}));
}

TEST_F(LayerTest, AnObjectDestroyedInItsTickRunsTheFramesLaterPassesAndLeavesNextUpdate) {
    // The extra reference keeps the object readable after the layer has let go of it.
    SmartPointer<LoggingObject> object = Make();
    layer->AddGameObject(object);
    Frame();
    object->destroyInUpdate = true;
    log.clear();
    Frame();
    // Destroying inside the tick only marks the object, so the rest of this frame's passes still
    // reach it.
    EXPECT_EQ(log, (Log{"Update 0", "Color 0", "PostUpdate 0", "PrePhysicsUpdate 0"}));
    EXPECT_FALSE(object->IsDestroyed());
    EXPECT_EQ(object->GetLayer(), layer.Get());

    log.clear();
    layer->Update(0.1f);
    EXPECT_EQ(log, (Log{"OnEnd 0"}));
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(object->GetLayer(), nullptr);
    EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
}

TEST_F(LayerTest, AnObjectAddedAndRemovedBeforeTheUpdateStartsAndEndsWithoutTicking) {
    SmartPointer<LoggingObject> object = Make();
    layer->AddGameObject(object);
    layer->RemoveGameObject(object);
    layer->Update(0.1f);
    // Start and end stay paired even for an object that never ticks.
    EXPECT_EQ(log, (Log{"OnStart 0", "OnEnd 0"}));
    EXPECT_TRUE(object->IsDestroyed());
}

TEST_F(LayerTest, TheNameIndexFollowsAdditionsRemovalsAndRenames) {
    LoggingObject* a = Make("hero");
    LoggingObject* b = Make("hero");
    layer->AddGameObject(a);
    layer->AddGameObject(b);
    EXPECT_EQ(Names("hero"), (std::vector<std::string>{"0", "1"}));  // found while pending
    layer->Update(0.1f);

    // The rename moves the entry in the index without the object being added again.
    b->SetName("villain");
    EXPECT_EQ(Names("hero"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Names("villain"), (std::vector<std::string>{"1"}));

    layer->RemoveGameObject(a);
    // A removed object leaves the index at once, although it leaves the layer only with the next
    // Update.
    EXPECT_TRUE(Names("hero").empty());
    EXPECT_TRUE(Names("nobody").empty());
}

TEST_F(LayerTest, AddingAndRemovingRefuseWhatDoesNotBelong) {
    SmartPointer<LoggingObject> object = Make();
    SmartPointer<Layer> other = new ("Quarrow_LayerTest", __LINE__) Layer();
    // Networked outside a network game: nothing is inserted.
    layer->AddGameObject(object, true);
    EXPECT_EQ(object->GetLayer(), nullptr);

    layer->AddGameObject(object);
    other->AddGameObject(object);  // already placed
    EXPECT_EQ(object->GetLayer(), layer.Get());
    other->RemoveGameObject(object);  // not in that layer
    // A removal wrongly queued by the other layer's call would take effect here, so the count of 1
    // shows that it was refused.
    layer->Update(0.1f);
    EXPECT_EQ(layer->GetGameObjectsCount(), 1u);
    layer->AddGameObject(nullptr);
    layer->RemoveGameObject(nullptr);
}

TEST_F(LayerTest, ReleaseDisposesTheLiveObjectsOnce) {
    SmartPointer<LoggingObject> object = Make();
    layer->AddGameObject(object);
    layer->Update(0.1f);
    layer->Release();
    EXPECT_TRUE(object->IsDestroyed());
    // The second call finds the lists already empty and must not dispose the object again.
    layer->Release();
}

TEST_F(LayerTest, TheStreamRoundTripsByteForByteAndRestoresTheLists) {
    layer->SetName("ground");
    layer->SetScale(2.0f, 3.0f);
    layer->SetRotation(45.0f);
    layer->SetIndex(4);
    layer->SetCollisionDataColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    // One started and one pending object, so that both lists of the layer pass through the stream.
    auto* live = new ("Quarrow_LayerTest", __LINE__) GameObject();
    live->SetName("live");
    layer->AddGameObject(live);
    layer->Update(0.1f);
    auto* pending = new ("Quarrow_LayerTest", __LINE__) GameObject();
    pending->SetName("pending");
    layer->AddGameObject(pending);

    SmartPointer<Layer> loaded = ObjectTest::RoundTrip(*layer);
    ASSERT_TRUE(loaded);
    // A nested object is written whole once, so compare the object forms.
    Core::MemoryFile first;
    first.WriteObject(layer.Get());
    Core::MemoryFile second;
    second.WriteObject(loaded.Get());
    EXPECT_EQ(std::vector<uint8_t>(first.GetData(), first.GetData() + first.GetSize()),
              std::vector<uint8_t>(second.GetData(), second.GetData() + second.GetSize()));
    EXPECT_EQ(loaded->GetName(), "ground");
    EXPECT_EQ(loaded->GetIndex(), 4);
    // Only the started object counts after loading; the pending one is found by name and joins
    // with the next Update, giving 2.
    EXPECT_EQ(loaded->GetGameObjectsCount(), 1u);
    std::vector<Core::Object*> found;
    loaded->GetGameObjectsByName("pending", found);
    ASSERT_EQ(found.size(), 1u);
    // Loading must point each object at the new layer, not at the one that was saved.
    EXPECT_EQ(static_cast<GameObject*>(found[0])->GetLayer(), loaded.Get());
    loaded->Update(0.1f);
    EXPECT_EQ(loaded->GetGameObjectsCount(), 2u);
}

TEST_F(LayerTest, TheScriptTableListsTheMethodsInOrder) {
    // Entry 0 carries the class name, so it is checked apart from the method list.
    EXPECT_STREQ(Layer::scriptMethods[0].name, "Layer");
    EXPECT_EQ(ObjectTest::MethodNames(Layer::scriptMethods),
              (std::vector<std::string>{
                  "SetName", "GetName", "SetZOrder", "GetZOrder", "SetScale", "GetScale", "SetRotation",
                  "GetRotation", "GetIndex", "GetLayerCollision", "AddGameObject", "AddNetworkGameObject",
                  "RemoveGameObject", "AddCollisionData", "ReadInformation_StaticCollision",
                  "SetCollisionProperties", "GetCollisionId", "GetGameObjects", "GetGameObjectsCount",
                  "SetVisibleCollisionData", "GetVisibleCollisionData", "SetCollisionDataColor",
                  "GetCollisionDataColor", "SetVisibleLayerPartition", "GetVisibleLayerPartition",
                  "SetLayerPartitionColor", "GetLayerPartitionColor"}));
}

}  // namespace
