// Game objects: identifiers, lifetime, transform and mounts, managed objects,
// the stream and the script table.

#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "Quarrow_Circle.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Line.h"

namespace {

using Core::SmartPointer;
using ObjectTest::Log;
using ObjectTest::LoggingObject;
using Quarrow::GameObject;
using Quarrow::Layer;

// The result is a plain pointer. A caller puts it in a SmartPointer or hands it to an owner, which
// then keeps it alive.
GameObject* NewObject() { return new ("Quarrow_GameObjectTest", __LINE__) GameObject(); }

// A game object that counts the live ones of its kind.
class CountedObject : public GameObject {
    // Together with the definition below this registers the class under its name, so a stream can
    // create objects of this type again and they are counted too.
    CORE_DECLARE_CLASS(CountedObject)

public:
    // Reading an object from a stream runs this constructor as well, so live includes objects that
    // only the stream knows about.
    CountedObject() { ++live; }
    ~CountedObject() override { --live; }

    // Shared by all tests in the process. A test that checks it expects 0 at the start and has to
    // let go of every counted object before it ends.
    static int live;
};

int CountedObject::live = 0;
CORE_DEFINE_CLASS(CountedObject, "ObjectTest::CountedObject", "Quarrow_GameObjectTest")

CountedObject* NewCounted() { return new ("Quarrow_GameObjectTest", __LINE__) CountedObject(); }

// The bytes are copied out because the memory file, which owns them, ends with this function.
std::vector<uint8_t> Written(const Core::Object* object) {
    Core::MemoryFile file;
    file.WriteObject(object);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

TEST(GameObjectTest, TheCounterNumbersObjectsAndCopiesFromZeroAfterAReset) {
    // The counter is shared by all objects in the process, so without the reset the numbers would
    // depend on which tests ran before.
    GameObject::ResetIdCounter();
    SmartPointer<GameObject> first = NewObject();
    SmartPointer<GameObject> copy = first->Clone();
    EXPECT_EQ(first->GetID(), 0u);
    EXPECT_EQ(copy->GetID(), 1u);
    EXPECT_EQ(copy->GetCollisionId(), 0u);  // a source without a collision object
}

// One object with no life time and one with 0.15 seconds share a layer, so the same updates show
// both outcomes.
TEST(GameObjectTest, LifeTimeZeroNeverExpiresAndAnExpiryGetsNoUpdateNorColour) {
    Log log;
    SmartPointer<Layer> layer = new ("Quarrow_GameObjectTest", __LINE__) Layer();
    SmartPointer<LoggingObject> forever = new ("Quarrow_GameObjectTest", __LINE__) LoggingObject(log);
    SmartPointer<LoggingObject> brief = new ("Quarrow_GameObjectTest", __LINE__) LoggingObject(log);
    brief->SetLifeTime(0.15f);
    layer->AddGameObject(forever);
    layer->AddGameObject(brief);
    // After 0.1 seconds the brief object is still within its 0.15. The log is then cleared, so
    // that it holds only what the long update causes.
    layer->Update(0.1f);
    log.clear();
    layer->Update(100.0f);
    // An object with life time 0 does not even age: the value is still 0 after 100.1 seconds.
    EXPECT_EQ(forever->GetAge(), 0.0f);
    // The brief object is missing from the log, so an object that expires in an update gets
    // neither call in that same update.
    EXPECT_EQ(log, (Log{"Update " + std::to_string(forever->GetID()), "Color " + std::to_string(forever->GetID())}));
    // Expiry takes two updates: the first one only requests the destruction, and the next one
    // carries it out.
    EXPECT_TRUE(brief->IsDestroyRequested());
    layer->Update(0.1f);
    EXPECT_TRUE(brief->IsDestroyed());
    EXPECT_FALSE(forever->IsDestroyed());
}

// The three objects form a chain, so a change to the first has to pass through the second to reach
// the third.
TEST(GameObjectTest, MountsTurnWithTheirSupportAboutItsPosition) {
    SmartPointer<GameObject> a = NewObject();
    SmartPointer<GameObject> b = NewObject();
    SmartPointer<GameObject> c = NewObject();
    b->SetPosition(Math::Point2D(10.0f, 0.0f));
    c->SetPosition(Math::Point2D(20.0f, 0.0f));
    ASSERT_TRUE(a->Mount(b));
    ASSERT_TRUE(b->Mount(c));
    // A quarter turn about (0, 0) takes (10, 0) to (0, 10) and (20, 0) to (0, 20). The tolerance
    // is there because the sine and cosine of 90 degrees are not exact in floats.
    a->SetRotationAngle(90.0f);
    EXPECT_NEAR(b->GetPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(b->GetPositionY(), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(b->GetRotationAngle(), 90.0f);
    EXPECT_NEAR(c->GetPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(c->GetPositionY(), 20.0f, 1e-4f);

    // Moving the support by (5, 5) shifts the already turned chain: the second object goes to (5,
    // 15) and the third to (5, 25).
    a->SetPosition(Math::Point2D(5.0f, 5.0f));
    EXPECT_NEAR(b->GetPositionX(), 5.0f, 1e-4f);
    EXPECT_NEAR(c->GetPositionY(), 25.0f, 1e-4f);
}

TEST(GameObjectTest, MountingMovesAChildOnceAndRefusesCycles) {
    SmartPointer<GameObject> a = NewObject();
    SmartPointer<GameObject> b = NewObject();
    SmartPointer<GameObject> child = NewObject();
    a->Mount(child);
    b->Mount(child);  // leaves a first
    EXPECT_EQ(a->GetMountsCount(), 0u);
    EXPECT_EQ(child->GetMountSupport(), b.Get());
    // Accepting this would make each of the two the other's support, and a move passed along the
    // mounts would never end.
    EXPECT_FALSE(child->Mount(b));  // b carries child already
    EXPECT_FALSE(b->Mount(b));
    // There is one mount, at index 0. An index past the end gives null.
    EXPECT_EQ(b->GetMount(1), nullptr);

    child->Dispose();  // leaves its support's mounts
    EXPECT_EQ(b->GetMountsCount(), 0u);
}

TEST(GameObjectTest, ManagedObjectsAreHeldUntilDisposeEvenWhenALayerHoldsThem) {
    SmartPointer<Layer> layer = new ("Quarrow_GameObjectTest", __LINE__) Layer();
    SmartPointer<GameObject> owner = NewObject();
    // A plain pointer is enough, because the owner holds the object first and the layer after
    // that. It is still valid after the owner's Dispose only because of the layer.
    GameObject* managed = NewObject();
    owner->AddManagedObject(managed, "helper");
    layer->AddGameObject(managed);
    layer->Update(0.1f);
    owner->Dispose();
    EXPECT_EQ(owner->GetManagedObjectsCount(), 0u);
    EXPECT_EQ(layer->GetGameObjectsCount(), 1u);  // still alive: the layer holds it
    layer->RemoveGameObject(managed);
    layer->Update(0.1f);
}

TEST(GameObjectTest, StreamsRoundTripByteForByte) {
    // Each property gets a value of its own, so one that is lost or swapped in the stream changes
    // the bytes compared below.
    SmartPointer<GameObject> object = NewObject();
    object->SetName("hero");
    object->SetPosition(Math::Point2D(1.0f, 2.0f));
    object->SetCenter(Math::Point2D(0.5f, 0.25f));
    object->SetRotationAngle(30.0f);
    object->SetScale(2.0f, 3.0f);
    object->SetOpacity(0.5f);
    object->SetModulationColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    object->SetLifeTime(7.0f);
    object->SetVisible(false);
    object->SetScript("hero.lua");
    SmartPointer<Quarrow::Line> line =
        new ("Quarrow_GameObjectTest", __LINE__) Quarrow::Line(Math::Point2D(1, 2), Math::Point2D(3, 4));
    SmartPointer<Quarrow::Circle> circle = new ("Quarrow_GameObjectTest", __LINE__) Quarrow::Circle(0.0f);
    circle->SetVisible(false);

    // The casts give the three pointers one common type, without which the list in the loop could
    // not be deduced.
    for (const Core::Object* source : {static_cast<const Core::Object*>(object.Get()),
                                       static_cast<const Core::Object*>(line.Get()),
                                       static_cast<const Core::Object*>(circle.Get())}) {
        SCOPED_TRACE(source->GetClassName());
        Core::MemoryFile out;
        out.WriteObject(source);
        Core::MemoryFile in(out.GetData(), out.GetSize());
        SmartPointer<Core::Object> loaded = in.ReadObject();
        ASSERT_TRUE(loaded);
        EXPECT_STREQ(loaded->GetClassName(), source->GetClassName());
        // Both objects are written again and the bytes compared, which covers every saved property
        // without naming it. The checks after the loop read a few values directly, since equal
        // bytes alone do not show that a value is right.
        EXPECT_EQ(ObjectTest::SavedBytes(*loaded), ObjectTest::SavedBytes(*source));
    }
    EXPECT_FALSE(ObjectTest::RoundTrip(*circle)->GetVisible());
    EXPECT_TRUE(ObjectTest::RoundTrip(*line)->GetVisible());
    EXPECT_EQ(ObjectTest::RoundTrip(*line)->GetPointB().y, 4.0f);
}

// Mounts, supports and layers are plain references: an object a stream names
// only there goes when the stream closes, and takes its links along.
TEST(GameObjectTest, ObjectsAStreamNamesOnlyByReferenceGoWithTheStream) {
    // Each buffer holds one object with a different kind of link to another: its support, its
    // mount or its layer.
    std::vector<uint8_t> withSupport;
    std::vector<uint8_t> withMount;
    std::vector<uint8_t> withLayer;
    {
        SmartPointer<CountedObject> support = NewCounted();
        SmartPointer<CountedObject> mount = NewCounted();
        ASSERT_TRUE(support->Mount(mount));
        withSupport = Written(mount);
        withMount = Written(support);
        // Unmounting before the last write makes the layer the only link in the third buffer.
        support->UnMount(mount);
        SmartPointer<Layer> layer = new ("Quarrow_GameObjectTest", __LINE__) Layer();
        layer->AddGameObject(mount);
        withLayer = Written(mount);
    }
    // The originals are gone here, so whatever is counted below was created by reading.
    ASSERT_EQ(CountedObject::live, 0);

    // Declared outside the inner block so that it outlives the stream, whose closing is what lets
    // the linked object go.
    SmartPointer<GameObject> object;
    for (const std::vector<uint8_t>* bytes : {&withSupport, &withMount, &withLayer}) {
        {
            Core::MemoryFile in(bytes->data(), bytes->size());
            object = in.ReadObjectAs<GameObject>();
            ASSERT_TRUE(object);
        }
        // Only the requested object is left. The links must be empty as well, or they would point
        // to objects that no longer exist.
        EXPECT_EQ(CountedObject::live, 1);
        EXPECT_EQ(object->GetMountSupport(), nullptr);
        EXPECT_EQ(object->GetMountsCount(), 0u);
        EXPECT_EQ(object->GetLayer(), nullptr);
        object = nullptr;
        EXPECT_EQ(CountedObject::live, 0);
    }

    // A support the stream marks disposed still lets go of its mount.
    std::vector<uint8_t> disposedSupport;
    {
        SmartPointer<CountedObject> support = NewCounted();
        SmartPointer<CountedObject> mount = NewCounted();
        ASSERT_TRUE(support->Mount(mount));
        disposedSupport = Written(support);
        // The flags end the object's data: disposed, scripted, an empty
        // script name and its two script flags follow.
        ASSERT_EQ(disposedSupport[disposedSupport.size() - 8], 0);
        // Disposing the support for real would release its mount before writing, so the flag is
        // changed in the bytes instead. Counting from the end, one byte each for disposed and
        // scripted, four for the empty name and two script flags make eight; a new field at the
        // end of the object's data changes this offset.
        disposedSupport[disposedSupport.size() - 8] = 1;
    }
    {
        Core::MemoryFile in(disposedSupport.data(), disposedSupport.size());
        SmartPointer<GameObject> support = in.ReadObjectAs<GameObject>();
        ASSERT_TRUE(support);
        ASSERT_EQ(ObjectTest::SavedBytes(*support).end()[-8], 1);  // disposed as read
        // The mount gets its own reference, so it outlives the support and its link can be looked
        // at afterwards.
        SmartPointer<GameObject> mount = support->GetMount(0);
        ASSERT_TRUE(mount);
        support = nullptr;
        EXPECT_EQ(mount->GetMountSupport(), nullptr);
    }
    EXPECT_EQ(CountedObject::live, 0);

    // A layer stream cut anywhere, through its running objects too, leaves
    // none of them behind.
    std::vector<uint8_t> layerBytes;
    {
        SmartPointer<Layer> layer = new ("Quarrow_GameObjectTest", __LINE__) Layer();
        SmartPointer<CountedObject> running = NewCounted();
        layer->AddGameObject(running);
        // The update sets the first object running. The second is added after it, so the stream
        // holds an object in each state.
        layer->Update(0.1f);
        layer->AddGameObject(NewCounted());
        layerBytes = Written(layer);
        layer->Release();
    }
    ASSERT_EQ(CountedObject::live, 0);
    // Tries each shorter length, from an empty stream to one byte short of the whole.
    for (size_t length = 0; length < layerBytes.size(); ++length) {
        {
            Core::MemoryFile in(layerBytes.data(), length);
            SmartPointer<Layer> layer = in.ReadObjectAs<Layer>();
            // A cut stream may give no layer at all. If there is one, it has to release its
            // objects before the count is checked.
            if (layer)
                layer->Release();
        }
        // Checked after the block, when both the stream and the layer are gone. The length is
        // printed to show which cut left something behind.
        EXPECT_EQ(CountedObject::live, 0) << length;
    }
}

TEST(GameObjectTest, AScriptNameFromAStreamMustBeAPlainFileName) {
    SmartPointer<GameObject> object = NewObject();
    object->SetScript("../../etc/passwd");
    // A name with directories comes back empty; it is not shortened to its last part.
    EXPECT_EQ(ObjectTest::RoundTrip(*object)->GetScriptName(), "");
}

// Fixes both the names and their positions, so adding, removing or moving a script method means
// changing the numbers here too.
TEST(GameObjectTest, TheScriptTableHoldsEveryNameInOrder) {
    const std::vector<std::string> names = ObjectTest::MethodNames(GameObject::scriptMethods);
    EXPECT_STREQ(GameObject::scriptMethods[0].name, "GameObject");
    // Stops the test when the count is off, because the lines below index up to 110. The table's
    // first entry, GameObject, is not among the names, which begin with ObjectFunction.
    ASSERT_EQ(names.size(), 111u);
    EXPECT_EQ(GameObject::kScriptMethodCount, 111u);
    const std::vector<std::string> head(names.begin(), names.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::string>{"ObjectFunction", "AddManagedObject", "Mount", "GetMount", "UnMount",
                                              "GetMountsCount", "IsMounted", "GetMountSupport", "GetLayer",
                                              "SetName", "GetName", "GetID"}));
    // These positions are samples further down the table. A name inserted or lost before one of
    // them shifts it and shows roughly where the order changed.
    EXPECT_EQ(names[61], "RunScript");
    EXPECT_EQ(names[62], "AddCollision");
    EXPECT_EQ(names[106], "GetCollidedSpriteData");
    EXPECT_EQ(names[107], "GetNetworkKeyboard");
    EXPECT_EQ(names[110], "ChangeNetworkOwner");
}

}  // namespace
