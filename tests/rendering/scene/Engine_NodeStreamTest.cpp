/*
 * Checks the bytes that a Core::MemoryFile produces for scene nodes, and the objects that come
 * back when such bytes are read. Expected or deliberately malformed streams are put together field
 * by field with a ByteWriter, while Saved and Loaded send real objects through a fresh file.
 * Identifiers count from 1 in each stream, in the order objects first appear, so expected bytes
 * can be written out as constants. SavedTree pairs one small tree with its exact stream and serves
 * the round trip, truncation and subtree tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Engine_Camera.h"
#include "Engine_Group.h"
#include "Engine_Lines.h"
#include "Engine_SceneGraph.h"
#include "Engine_TransformationGroup.h"
#include "RecordingRenderer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Core::SmartPointer;
using Engine::Group;
using Engine::Node;
using Engine::TransformationGroup;

// Builds the expected stream, field by field, little-endian.
class ByteWriter {
public:
    ByteWriter& U8(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    ByteWriter& U32(uint32_t value) {
        // The low byte goes first whatever the host's byte order: 0x01020304 is appended as 04 03
        // 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    // The bit pattern is copied, not the value converted, so 1.0f (0x3F800000) is appended as 00
    // 00 80 3F and comparisons stay exact to the bit.
    ByteWriter& F32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return U32(bits);
    }
    // The length comes first and no terminator follows, so "a" takes five bytes: 01 00 00 00 61.
    ByteWriter& Text(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteWriter& Matrix(const Math::Matrix4x4& matrix) {
        for (float element : matrix.m)
            F32(element);
        return *this;
    }
    // An object's header: present, its class name and identifier.
    ByteWriter& Object(const std::string& className, int32_t id) {
        U8(1);
        Text(className);
        return U32(static_cast<uint32_t>(id));
    }
    // The node fields after the header.
    ByteWriter& NodeFields(const Math::Matrix4x4& world, int32_t parentId, const char* parentClass,
                           const std::string& name, bool visible = true, bool hud = false) {
        // A parentId of 0 stands for no parent and writes a single zero byte; parentClass is then
        // not read and may be null. Otherwise only the parent's header is written, which refers
        // back to an object the stream already holds.
        Matrix(world);
        if (parentId == 0)
            U8(0);
        else
            Object(parentClass, parentId);
        // Five flag bytes in fixed order. Visibility is the fourth and the HUD flag the fifth; the
        // first three are constants here, so a node saved with other values there would not match.
        U8(1).U8(1).U8(0).U8(visible ? 1 : 0).U8(hud ? 1 : 0);
        return Text(name);
    }
    Bytes bytes;
};

// The bytes are copied into a vector because the file and its buffer end with this function.
Bytes Saved(const Core::Object* object) {
    Core::MemoryFile file;
    file.WriteObject(object);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// Returns a bare pointer that has to outlive the file it was read from. Callers put it into a
// SmartPointer at once; their dynamic_cast turns both a null result and an object of another class
// into null.
Core::Object* Loaded(const Bytes& bytes) {
    Core::MemoryFile file(bytes.data(), bytes.size());
    return file.ReadObject();
}

// root (a group) holding a plain node "a" and a transformation group "t".
struct SavedTree {
    SmartPointer<Group> root{new Group()};
    SmartPointer<Node> a{new Node()};
    SmartPointer<TransformationGroup> t{new TransformationGroup()};

    // No Update runs here, so the stored world matrices are still the identity, even below the
    // translated "t". Expected relies on that.
    SavedTree() {
        root->SetName("root");
        a->SetName("a");
        a->SetVisible(false, false);
        t->SetName("t");
        t->SetHUDObject(true);
        t->SetTransformation(Math::Matrix4x4::Translation(3.0f, -2.0f, 0.5f));
        root->AddChild(a);
        root->AddChild(t);
    }

    static Bytes Expected() {
        const Math::Matrix4x4 identity;
        ByteWriter writer;
        // The children follow the count of 2 in insertion order. Root is object 1, "a" is 2 and
        // "t" is 3, and both children name their parent by a bare header with identifier 1.
        writer.Object("Engine::Group", 1).NodeFields(identity, 0, nullptr, "root").U32(2);
        writer.Object("Engine::Node", 2).NodeFields(identity, 1, "Engine::Group", "a", false);
        writer.Object("Engine::TransformationGroup", 3).NodeFields(identity, 1, "Engine::Group", "t", true, true);
        // What a transformation group adds to the node fields: an empty child list, its
        // transformation, then two more matrices that are the identity in this tree.
        writer.U32(0).Matrix(Math::Matrix4x4::Translation(3.0f, -2.0f, 0.5f)).Matrix(identity).Matrix(identity);
        return writer.bytes;
    }
};

TEST(NodeStream, GroupIsSavedByteExact) {
    SavedTree tree;
    EXPECT_EQ(Saved(tree.root), SavedTree::Expected());
}

TEST(NodeStream, SavedGroupLoadsBackWithItsChildrenAndTheirParents) {
    SavedTree tree;
    SmartPointer<Group> loaded = dynamic_cast<Group*>(Loaded(Saved(tree.root)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "root");
    EXPECT_EQ(loaded->GetParent(), nullptr);
    ASSERT_EQ(loaded->GetChildCount(), 2);

    SmartPointer<Node> a = loaded->GetChild(0);
    EXPECT_STREQ(a->GetClassName(), "Engine::Node");
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(a->GetParent(), loaded.Get());
    // One reference is the group's entry and one is the local pointer; a third would mean that
    // loading left one behind.
    EXPECT_EQ(a->GetReferenceCount(), 2);

    auto* t = dynamic_cast<TransformationGroup*>(loaded->GetChild(1).Get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), "t");
    EXPECT_TRUE(t->IsHUDObject());
    EXPECT_EQ(t->GetParent(), loaded.Get());
    EXPECT_EQ(t->GetTransformation()->m[13], -2.0f);
    // The expected stream has no field for an effect, so the loaded group must have got one
    // without it.
    EXPECT_TRUE(t->GetEffect());

    // Saving what was loaded gives the same bytes.
    EXPECT_EQ(Saved(loaded), SavedTree::Expected());
}

TEST(NodeStream, WorldMatricesAreStored) {
    SmartPointer<TransformationGroup> root = new TransformationGroup();
    SmartPointer<Node> leaf = new Node();
    root->AddChild(leaf);
    root->SetTransformation(Math::Matrix4x4::Translation(5.0f, 6.0f, 7.0f));
    // The update fills the stored world matrices. Without it both nodes would be saved with the
    // identity.
    root->Update(0.0f);
    SmartPointer<TransformationGroup> loaded = dynamic_cast<TransformationGroup*>(Loaded(Saved(root)));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetChildCount(), 1);
    // The loaded tree has not been updated, so these values can only come from the stream: 5 is
    // the x translation of the root, 7 the z translation handed down to the leaf.
    EXPECT_EQ(loaded->GetStoredWorldMatrix().m[12], 5.0f);
    EXPECT_EQ(loaded->GetChild(0)->GetStoredWorldMatrix().m[14], 7.0f);
}

TEST(NodeStream, UnregisteredNodesAreWrittenAsPlainNodes) {
    SmartPointer<SceneTest::RecordingRenderer> renderer = new SceneTest::RecordingRenderer(64, 64);
    SmartPointer<Engine::Lines> lines = new Engine::Lines();
    lines->AddLine(Math::Vector3D(), Math::Vector3D(1.0f, 0.0f, 0.0f));
    SmartPointer<Engine::Camera> camera = new Engine::Camera(45.0f, 1.0f, 100.0f);
    const Math::Matrix4x4 identity;
    // The casts give both list elements the same type. Each node is saved in a file of its own, so
    // each gets identifier 1, and neither the line nor the camera's settings add any bytes.
    for (Node* node : {static_cast<Node*>(lines.Get()), static_cast<Node*>(camera.Get())}) {
        ByteWriter expected;
        expected.Object("Engine::Node", 1).NodeFields(identity, 0, nullptr, "");
        EXPECT_EQ(Saved(node), expected.bytes);
    }
    // The scene graph reports the group's name and stores nothing else.
    SmartPointer<Engine::SceneGraph> scene = new Engine::SceneGraph(renderer);
    // Gives the scene graph a child, so that the bare header expected below also shows that
    // children are left out.
    scene->AddChild(new Node());
    ByteWriter header;
    header.Object("Engine::Group", 1);
    EXPECT_EQ(Saved(scene), header.bytes);
}

TEST(NodeStream, ChildNamingAGroupBeingLoadedIsRefused) {
    const Math::Matrix4x4 identity;
    // A group whose only child is itself.
    ByteWriter self;
    // Identifier 1 belongs to the group still being read, so the child entry refers back to its
    // own container. The entry must be dropped although the count says 1.
    self.Object("Engine::Group", 1).NodeFields(identity, 0, nullptr, "loop").U32(1).Object("Engine::Group", 1);
    SmartPointer<Group> loaded = dynamic_cast<Group*>(Loaded(self.bytes));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetChildCount(), 0);

    // A group whose grandchild is the group again, behind a child that does
    // not name it as parent.
    ByteWriter nested;
    nested.Object("Engine::Group", 1).NodeFields(identity, 0, nullptr, "outer").U32(1);
    // The inner group is complete apart from its single child, which names object 1, the outer
    // group whose reading has not finished.
    nested.Object("Engine::Group", 2).NodeFields(identity, 0, nullptr, "inner").U32(1).Object("Engine::Group", 1);
    loaded = dynamic_cast<Group*>(Loaded(nested.bytes));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetChildCount(), 1);
    auto* inner = dynamic_cast<Group*>(loaded->GetChild(0).Get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetChildCount(), 0);
    // With the cycle still in place this walk would descend without end; returning shows that the
    // entry was really dropped.
    loaded->Update(0.0f);
}

TEST(NodeStream, DamagedStreamsLoadWithoutHarm) {
    const Bytes whole = SavedTree::Expected();
    // Tries each proper prefix, from the empty stream to one byte short of the whole, so the cut
    // falls inside every kind of field.
    for (size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + length);
        SmartPointer<Core::Object> loaded = Loaded(cut);
        // A cut stream may give null or a partly filled group. Where a group comes back, updating
        // it walks whatever children it was given.
        if (auto* group = dynamic_cast<Group*>(loaded.Get()))
            group->Update(0.0f);
    }

    // A child count far beyond what follows, and a child of another class.
    const Math::Matrix4x4 identity;
    ByteWriter huge;
    // The count claims 2,147,483,647 children, but just one header follows and the stream ends
    // before that child's fields. The group itself must survive, without children.
    huge.Object("Engine::Group", 1).NodeFields(identity, 0, nullptr, "").U32(0x7FFFFFFF).Object("Engine::Node", 2);
    SmartPointer<Group> loaded = dynamic_cast<Group*>(Loaded(huge.bytes));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetChildCount(), 0);

    ByteWriter foreign;
    // The child's class name is not that of a node, so the group has to refuse it.
    foreign.Object("Engine::Group", 1).NodeFields(identity, 0, nullptr, "").U32(1).Object("Object", 2);
    loaded = dynamic_cast<Group*>(Loaded(foreign.bytes));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetChildCount(), 0);
}

// Saving a node that is not a root stores the tree above it too. Loading it
// gives the node and what hangs below it, without a parent; the rest of the
// tree goes when the stream closes (the leak checker watches).
TEST(NodeStream, SubtreeLoadsWithoutItsParent) {
    SavedTree tree;
    SmartPointer<Group> middle = new Group();
    middle->SetName("middle");
    SmartPointer<Node> leaf = new Node();
    leaf->SetName("leaf");
    middle->AddChild(leaf);
    tree.root->AddChild(middle);

    SmartPointer<Group> loaded = dynamic_cast<Group*>(Loaded(Saved(middle)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "middle");
    EXPECT_EQ(loaded->GetParent(), nullptr);
    // The local pointer holds the one reference left: neither the stream nor the discarded parent
    // may keep another.
    EXPECT_EQ(loaded->GetReferenceCount(), 1);
    ASSERT_EQ(loaded->GetChildCount(), 1);
    EXPECT_EQ(loaded->GetChild(0)->GetName(), "leaf");
    EXPECT_EQ(loaded->GetChild(0)->GetParent(), loaded.Get());
    loaded->Update(0.0f);
}

// Each node's stored parent is another new node, 60,000 deep: the stream
// stops at its nesting bound instead of exhausting the stack.
TEST(NodeStream, DeepParentChainFailsTheStream) {
    const Math::Matrix4x4 identity;
    constexpr int32_t kDepth = 60000;
    ByteWriter chain;
    // A parent is stored inside its child, right after the matrix. This loop therefore opens
    // 60,000 nodes without finishing one, the zero byte gives the last no parent, and the next
    // loop closes them from the innermost outwards.
    for (int32_t id = 1; id <= kDepth; ++id)
        chain.Object("Engine::Node", id).Matrix(identity);
    chain.U8(0);
    for (int32_t id = kDepth; id >= 1; --id)
        chain.U8(1).U8(1).U8(0).U8(1).U8(0).Text("n");
    // Loaded is not used here because the file must still exist after reading to be asked whether
    // it failed.
    Core::MemoryFile file(chain.bytes.data(), chain.bytes.size());
    SmartPointer<Node> loaded = dynamic_cast<Node*>(file.ReadObject());
    EXPECT_TRUE(file.HasFailed());
    // Either null or a node is accepted, but a returned node must not point to a parent from the
    // abandoned chain.
    if (loaded) {
        EXPECT_EQ(loaded->GetParent(), nullptr);
    }
}

}  // namespace
