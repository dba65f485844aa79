/*
 * Exercises the scene tree of nodes, groups and transformation groups: defaults, world matrices,
 * edits of the child list, walks, bounding boxes, callbacks, controllers and cloning. Most tests
 * build a small tree held by SmartPointers, run Update on its top and read what reached the nodes
 * below. Stored world matrices change in Update, so a test has to update before it reads them,
 * while GetWorldMatrix works its result out on request. Small subclasses count calls or append
 * their number to a shared vector, which makes the order of a walk comparable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine_Group.h"
#include "Engine_Node.h"
#include "Engine_TransformationGroup.h"

namespace {

using Core::SmartPointer;
using Engine::Group;
using Engine::Node;
using Engine::TransformationGroup;

SmartPointer<Node> NamedNode(const char* name) {
    SmartPointer<Node> node = new Node();
    node->SetName(name);
    return node;
}

SmartPointer<Group> NamedGroup(const char* name) {
    SmartPointer<Group> group = new Group();
    group->SetName(name);
    return group;
}

// Compares exactly, without a tolerance, which suits the small values used here because their
// products have no rounding. A mismatch does not stop the loop, so every differing element is
// reported with its index.
void ExpectSameMatrix(const Math::Matrix4x4& actual, const Math::Matrix4x4& expected) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(actual.m[i], expected.m[i]) << "element " << i;
}

TEST(Node, ConstructedWithItsDefaults) {
    SmartPointer<Node> node = new Node();
    EXPECT_EQ(node->GetNodeType(), Node::kTypeNode);
    EXPECT_TRUE(node->IsLeaf());
    EXPECT_TRUE(node->IsVisible());
    EXPECT_TRUE(node->IsUpdatingBoundingVolume());
    EXPECT_FALSE(node->IsShowingBoundingVolume());
    EXPECT_FALSE(node->IsHUDObject());
    EXPECT_EQ(node->GetParent(), nullptr);
    EXPECT_TRUE(node->GetName().empty());
    EXPECT_STREQ(node->GetClassName(), "Engine::Node");
    // Nothing has been updated yet, so the stored matrix must start as the identity.
    ExpectSameMatrix(node->GetStoredWorldMatrix(), Math::Matrix4x4::Identity());

    SmartPointer<Group> group = new Group();
    EXPECT_EQ(group->GetNodeType(), Node::kTypeGroup);
    EXPECT_FALSE(group->IsLeaf());
    SmartPointer<TransformationGroup> transformation = new TransformationGroup();
    EXPECT_EQ(transformation->GetNodeType(), Node::kTypeTransformationGroup);
    EXPECT_STREQ(transformation->GetClassName(), "Engine::TransformationGroup");
    EXPECT_TRUE(transformation->GetEffect()->IsTransparent());
}

TEST(TransformationGroup, WorldMatrixIsTheParentsTimesItsTransformation) {
    SmartPointer<TransformationGroup> parent = new TransformationGroup();
    parent->SetTransformation(Math::Matrix4x4::Translation(10.0f, 0.0f, 0.0f));
    SmartPointer<TransformationGroup> child = new TransformationGroup();
    child->SetTransformation(Math::Matrix4x4::Scaling(2.0f, 2.0f, 2.0f));
    SmartPointer<Node> leaf = new Node();
    parent->AddChild(child);
    child->AddChild(leaf);

    // Without a parent the transformation is the world matrix.
    Math::Matrix4x4 alone;
    parent->GetWorldMatrix(alone);
    ExpectSameMatrix(alone, Math::Matrix4x4::Translation(10.0f, 0.0f, 0.0f));

    // Updating the top is enough: the child multiplies its transformation onto the parent's matrix
    // and the leaf takes over the child's result.
    parent->Update(0.016f);
    Math::Matrix4x4 expected;
    // The object is the left factor and the first argument receives the product. The order
    // matters: translation times scaling keeps m[12] at 10, while the reverse would scale it to
    // 20.
    Math::Matrix4x4::Translation(10.0f, 0.0f, 0.0f).Multiply(expected, Math::Matrix4x4::Scaling(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(expected.m[0], 2.0f);
    EXPECT_EQ(expected.m[12], 10.0f);
    ExpectSameMatrix(child->GetStoredWorldMatrix(), expected);
    ExpectSameMatrix(leaf->GetStoredWorldMatrix(), expected);
    Math::Matrix4x4 queried;
    child->GetWorldMatrix(queried);
    ExpectSameMatrix(queried, expected);

    // A product kept from the last update follows a transformation written
    // in place, and then a parent that moved.
    *child->GetTransformation() = Math::Matrix4x4::Scaling(3.0f, 3.0f, 3.0f);
    parent->Update(0.016f);
    EXPECT_EQ(child->GetStoredWorldMatrix().m[0], 3.0f);
    // Now only the parent changes. The child must combine the new -4 with the factor 3 written
    // earlier, so neither half of the product may be stale.
    parent->SetTransformation(Math::Matrix4x4::Translation(-4.0f, 0.0f, 0.0f));
    parent->Update(0.016f);
    EXPECT_EQ(child->GetStoredWorldMatrix().m[0], 3.0f);
    EXPECT_EQ(child->GetStoredWorldMatrix().m[12], -4.0f);
    EXPECT_EQ(leaf->GetStoredWorldMatrix().m[12], -4.0f);
}

// The product is kept while the parent's matrix is unchanged; it must follow
// the parent however its matrix changes: through a plain group between them,
// or by a move to another parent.
TEST(TransformationGroup, KeptProductFollowsEveryChangeOfTheParentsMatrix) {
    SmartPointer<TransformationGroup> top = new TransformationGroup();
    top->SetTransformation(Math::Matrix4x4::Translation(1.0f, 0.0f, 0.0f));
    SmartPointer<Group> plain = new Group();
    SmartPointer<TransformationGroup> child = new TransformationGroup();
    child->SetTransformation(Math::Matrix4x4::Scaling(2.0f, 2.0f, 2.0f));
    top->AddChild(plain);
    plain->AddChild(child);
    top->Update(0.016f);
    EXPECT_EQ(child->GetStoredWorldMatrix().m[12], 1.0f);
    // A second update with nothing changed; the kept product must give the same result and not
    // apply the parent's matrix twice.
    top->Update(0.016f);
    EXPECT_EQ(child->GetStoredWorldMatrix().m[12], 1.0f);

    top->SetTransformation(Math::Matrix4x4::Translation(5.0f, 0.0f, 0.0f));
    top->Update(0.016f);
    // The plain group has no transformation of its own, so it passes on 5 unchanged. The child has
    // to notice the change through it.
    EXPECT_EQ(plain->GetStoredWorldMatrix().m[12], 5.0f);
    EXPECT_EQ(child->GetStoredWorldMatrix().m[12], 5.0f);
    EXPECT_EQ(child->GetStoredWorldMatrix().m[0], 2.0f);

    SmartPointer<TransformationGroup> other = new TransformationGroup();
    other->SetTransformation(Math::Matrix4x4::Translation(0.0f, 9.0f, 0.0f));
    // Updated before the child arrives, so this parent's matrix is already settled and does not
    // change in the next update. The child must see that its parent is a different one, not merely
    // that a matrix was modified.
    other->Update(0.016f);
    // Taken out of the old list before it joins the new one, so the child sits in one group at a
    // time.
    plain->RemoveChild(child);
    other->AddChild(child);
    other->Update(0.016f);
    Math::Matrix4x4 expected;
    Math::Matrix4x4::Translation(0.0f, 9.0f, 0.0f).Multiply(expected, Math::Matrix4x4::Scaling(2.0f, 2.0f, 2.0f));
    // The result holds the new parent's 9 in m[13] and the child's scale of 2, with nothing left
    // of the old parent's 5 in m[12].
    ExpectSameMatrix(child->GetStoredWorldMatrix(), expected);
}

// A group that sees every write of its transformation keeps its product
// without comparing; a pointer handed out for writing in place, kept and
// written through frames later, must still move the group and its children.
TEST(TransformationGroup, AKeptProductFollowsWritesThroughAKeptPointer) {
    SmartPointer<TransformationGroup> parent = new TransformationGroup();
    SmartPointer<TransformationGroup> child = new TransformationGroup();
    SmartPointer<Node> leaf = new Node();
    parent->AddChild(child);
    child->AddChild(leaf);
    child->SetTransformation(Math::Matrix4x4::Translation(1.0f, 0.0f, 0.0f));
    parent->Update(0.016f);
    EXPECT_EQ(leaf->GetStoredWorldMatrix().m[12], 1.0f);
    // The same bits again change nothing.
    const uint64_t stamp = child->GetWorldStamp();
    child->SetTransformation(Math::Matrix4x4::Translation(1.0f, 0.0f, 0.0f));
    parent->Update(0.016f);
    // Two updates lie on either side of the repeated write, yet the stamp stands still: setting
    // equal bits does not count as a change of the world matrix.
    EXPECT_EQ(child->GetWorldStamp(), stamp);

    Math::Matrix4x4* kept = child->GetTransformation();
    // Two updates without a write let the product settle, so the later write cannot be caught
    // merely because the pointer was fetched just before.
    parent->Update(0.016f);
    parent->Update(0.016f);
    // This write passes no method of the group, so it has to be found by the next update itself.
    kept->m[12] = 6.0f;
    parent->Update(0.016f);
    EXPECT_EQ(child->GetStoredWorldMatrix().m[12], 6.0f);
    EXPECT_EQ(leaf->GetStoredWorldMatrix().m[12], 6.0f);
    // The setter must still take effect after a pointer has been handed out: the 6 written in
    // place gives way to 2.
    child->SetTransformation(Math::Matrix4x4::Translation(2.0f, 0.0f, 0.0f));
    parent->Update(0.016f);
    EXPECT_EQ(leaf->GetStoredWorldMatrix().m[12], 2.0f);
}

// The factor a product was made from is kept only while a pointer is out:
// written through the first pointer, even to the identity a new group
// holds, the transformation must still move the group.
TEST(TransformationGroup, AProductMadeBeforeAPointerWasHandedOutFollowsItsFirstWrite) {
    SmartPointer<TransformationGroup> parent = new TransformationGroup();
    SmartPointer<TransformationGroup> child = new TransformationGroup();
    parent->AddChild(child);
    // Set by the setter and updated before any pointer is out, so the product with 3 in m[12]
    // exists first. If the identity of a new group were still remembered as its factor, writing
    // the identity would look like no change and the 3 would stay.
    child->SetTransformation(Math::Matrix4x4::Translation(3.0f, 0.0f, 0.0f));
    parent->Update(0.016f);
    EXPECT_EQ(child->GetStoredWorldMatrix().m[12], 3.0f);
    *child->GetTransformation() = Math::Matrix4x4::Identity();
    parent->Update(0.016f);
    ExpectSameMatrix(child->GetStoredWorldMatrix(), Math::Matrix4x4::Identity());
}

TEST(TransformationGroup, GetWorldMatrixLeavesTheStoredMatrixAlone) {
    SmartPointer<TransformationGroup> group = new TransformationGroup();
    group->SetTransformation(Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f));
    Math::Matrix4x4 out;
    // The result goes into the caller's matrix. Since no update runs in this test, the stored
    // matrix remains the identity.
    group->GetWorldMatrix(out);
    EXPECT_EQ(out.m[13], 2.0f);
    ExpectSameMatrix(group->GetStoredWorldMatrix(), Math::Matrix4x4::Identity());
    // Written in place by the framework.
    group->GetTransformation()->m[14] = 7.0f;
    // Asked again without an update, it already reflects the element written in place, so the
    // answer is not a copy of an earlier one.
    group->GetWorldMatrix(out);
    EXPECT_EQ(out.m[14], 7.0f);
}

TEST(Group, SetVisibleRecursiveReachesEveryDescendant) {
    SmartPointer<Group> root = new Group();
    SmartPointer<Group> inner = new Group();
    SmartPointer<Node> leaf = new Node();
    root->AddChild(inner);
    inner->AddChild(leaf);

    // The second argument decides whether the call descends; with false the two nodes below keep
    // their own flag.
    root->SetVisible(false, false);
    EXPECT_FALSE(root->IsVisible());
    EXPECT_TRUE(inner->IsVisible());
    EXPECT_TRUE(leaf->IsVisible());

    root->SetVisible(false, true);
    EXPECT_FALSE(inner->IsVisible());
    EXPECT_FALSE(leaf->IsVisible());

    root->SetShowBoundingVolume(true, true);
    EXPECT_TRUE(leaf->IsShowingBoundingVolume());
    // Without recursion only the root's flag is cleared, so the inner group keeps the true it got
    // from the recursive call before.
    root->SetShowBoundingVolume(false, false);
    EXPECT_FALSE(root->IsShowingBoundingVolume());
    EXPECT_TRUE(inner->IsShowingBoundingVolume());
}

TEST(Group, FindByNameSearchesDepthFirstInInsertionOrder) {
    SmartPointer<Group> root = NamedGroup("root");
    SmartPointer<Group> first = NamedGroup("first");
    SmartPointer<Node> deep = NamedNode("target");
    SmartPointer<Node> shallow = NamedNode("target");
    root->AddChild(first);
    root->AddChild(shallow);
    // Joins the tree after the shallow node of the same name, but below the first child. The
    // search must finish that child's subtree before it goes on to the next sibling, so it finds
    // this one.
    first->AddChild(deep);

    EXPECT_EQ(root->FindByName("target").Get(), deep.Get());
    // The group the search starts from is a candidate too.
    EXPECT_EQ(root->FindByName("root").Get(), root.Get());
    EXPECT_EQ(root->FindByName("first").Get(), first.Get());
    EXPECT_FALSE(root->FindByName("missing"));
    // Byte-exact, so case matters.
    EXPECT_FALSE(root->FindByName("Target"));
}

// A node that counts its attach, detach and traverse calls.
class CountingNode : public Node {
public:
    // The overrides count and do nothing else; none of them calls the base class.
    void OnAttach() override { ++attached; }
    void OnDetach() override { ++detached; }
    void Traverse() override { ++traversed; }
    int attached = 0;
    int detached = 0;
    int traversed = 0;
};

TEST(Group, DuplicateAddThenRemoveTakesOutTheFirstEntry) {
    SmartPointer<Group> group = new Group();
    SmartPointer<CountingNode> node = new CountingNode();
    SmartPointer<Node> other = new Node();
    group->AddChild(node);
    group->AddChild(other);
    group->AddChild(node);
    // A null child is ignored: the count below is 3, not 4.
    group->AddChild(nullptr);
    EXPECT_EQ(group->GetChildCount(), 3);
    EXPECT_EQ(node->attached, 2);
    // One reference is the local pointer and two belong to the entries, as each entry of a
    // duplicate holds its own.
    EXPECT_EQ(node->GetReferenceCount(), 3);

    // The list is node, other, node. Removing the first match leaves other, node, which the two
    // index checks tell apart from other possible results.
    group->RemoveChild(node);
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(group->GetChild(0).Get(), other.Get());
    EXPECT_EQ(group->GetChild(1).Get(), static_cast<Node*>(node.Get()));
    EXPECT_EQ(node->GetReferenceCount(), 2);
    // The node is still in the list once, and no detach call is expected for the entry taken out.
    EXPECT_EQ(node->detached, 0);

    SmartPointer<Node> stranger = new Node();
    // Removing a node that is not in the list must leave both remaining entries in place.
    group->RemoveChild(stranger);
    EXPECT_EQ(group->GetChildCount(), 2);
}

// A node whose update empties the group it sits in.
class EmptyingNode : public Node {
public:
    // A null group makes a node that merely counts its updates.
    explicit EmptyingNode(Group* group) : group(group) {}
    void Update(float) override {
        ++updates;
        if (group)
            group->RemoveAllChildren();
    }
    // A bare pointer, since the group already holds a reference to this node; a counted one back
    // would keep both alive forever.
    Group* group;
    int updates = 0;
};

TEST(Group, AWalkEndsWhereAChildEmptiedItsGroup) {
    SmartPointer<Group> group = new Group();
    // These references keep the nodes alive once the group lets go of them, including the one
    // whose Update is still running, so the counters can be read afterwards.
    std::vector<SmartPointer<EmptyingNode>> nodes;
    nodes.emplace_back(new EmptyingNode(group));
    for (int i = 0; i < 4; ++i)
        nodes.emplace_back(new EmptyingNode(nullptr));
    for (const SmartPointer<EmptyingNode>& node : nodes)
        group->AddChild(node);

    // The first child empties the list in the middle of the walk. The walk must notice and end
    // there: one update for child 0 and none for children 1 to 4.
    group->Update(0.016f);
    EXPECT_EQ(group->GetChildCount(), 0);
    EXPECT_EQ(nodes[0]->updates, 1);
    for (size_t i = 1; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->updates, 0) << "child " << i;
}

// Records its number at each update and each render.
class WalkRecorder : public Group {
public:
    // The vector is borrowed, not owned, so it must outlive the recorder and its clones. The tests
    // declare it before the nodes for that reason.
    WalkRecorder(int number, std::vector<int>* walked) : number(number), walked(walked) {}
    // The copy takes over the number and the pointer, so a clone records the same number into the
    // same vector as its source.
    WalkRecorder* Clone() const override { return new WalkRecorder(*this); }
    void Update(float dt) override {
        // Recorded before the base class walks the children, so a group's number stands ahead of
        // those below it.
        walked->push_back(number);
        Group::Update(dt);
    }
    void RenderSubtree() override {
        walked->push_back(number);
        Group::RenderSubtree();
    }
    int number;
    std::vector<int>* walked;
};

class LeafRecorder : public Node {
public:
    LeafRecorder(int number, std::vector<int>* walked) : number(number), walked(walked) {}
    LeafRecorder* Clone() const override { return new LeafRecorder(*this); }
    // The base class is not called, so a leaf records its visit and does none of the usual update
    // work.
    void Update(float) override { walked->push_back(number); }
    void RenderSubtree() override { walked->push_back(number); }
    int number;
    std::vector<int>* walked;
};

// Long lists of groups and leaves mixed, some groups empty, others with a
// leaf: both walks visit every node once, in order, also after children were
// added or removed, in a clone, and not after the list was emptied.
TEST(Group, WalksVisitEveryChildInOrderThroughChangesOfTheList) {
    std::vector<int> walked;
    SmartPointer<Group> layer = new Group();
    std::vector<SmartPointer<Node>> children;
    for (int i = 0; i < 30; ++i) {
        // The remainder picks the kind: 0 is a group with one leaf numbered 100 more, 1 an empty
        // group, 2 a leaf. A walk thus begins 0, 100, 1, 2, 3, 103, 4, 5.
        if (i % 3 == 2) {
            children.emplace_back(new LeafRecorder(i, &walked));
        } else {
            SmartPointer<WalkRecorder> group = new WalkRecorder(i, &walked);
            if (i % 3 == 0)
                group->AddChild(new LeafRecorder(100 + i, &walked));
            children.emplace_back(group);
        }
        layer->AddChild(children.back());
    }
    // Works the expected order out from the test's own list, not from the group, so a mistake in
    // the group's list cannot hide itself.
    const auto expectedWalk = [&](const std::vector<SmartPointer<Node>>& list) {
        std::vector<int> expected;
        for (const SmartPointer<Node>& child : list) {
            int number = 0;
            if (auto* leaf = dynamic_cast<LeafRecorder*>(child.Get())) {
                number = leaf->number;
                expected.push_back(number);
                continue;
            }
            // The list holds just the two recorder kinds and leaves were dealt with above, so the
            // cast needs no check.
            number = static_cast<WalkRecorder*>(child.Get())->number;
            expected.push_back(number);
            // The number still tells which groups were given a leaf, even after removals have
            // shifted their positions.
            if (number % 3 == 0)
                expected.push_back(100 + number);
        }
        return expected;
    };
    // The vector is emptied before each walk, so the update and the render are compared separately
    // with the same expected order.
    const auto expectBothWalks = [&](Group& group, const std::vector<SmartPointer<Node>>& list) {
        walked.clear();
        group.Update(0.016f);
        EXPECT_EQ(walked, expectedWalk(list));
        walked.clear();
        group.RenderSubtree();
        EXPECT_EQ(walked, expectedWalk(list));
    };
    expectBothWalks(*layer, children);

    // Each index applies to the list as already shortened. Index 0 removes number 0, index 13 then
    // removes number 14 and index 26 removes number 28: a group with a leaf, a leaf and an empty
    // group.
    for (size_t index : {size_t(0), size_t(13), size_t(26)}) {
        // The group goes first, because erasing the entry moves a different node to this index.
        layer->RemoveChild(children[index]);
        children.erase(children.begin() + index);
    }
    children.emplace_back(new LeafRecorder(50, &walked));
    layer->AddChild(children.back());
    expectBothWalks(*layer, children);

    // A clone walks its own copies, numbered as their sources.
    SmartPointer<Group> copy = layer->Clone();
    // The source's children can serve as the expected list, since the copies carry equal numbers
    // and write to the same vector.
    expectBothWalks(*copy, children);

    layer->RemoveAllChildren();
    walked.clear();
    layer->Update(0.016f);
    layer->RenderSubtree();
    EXPECT_TRUE(walked.empty());
}

// A group keeps one child's entry in itself and more in a list of their
// own: the walks follow it growing past one child, shrinking back, emptying
// and taking a child again.
TEST(Group, WalksFollowAGroupGrowingPastOneChildAndShrinkingBack) {
    std::vector<int> walked;
    SmartPointer<Group> group = new Group();
    std::vector<SmartPointer<Node>> leaves;
    for (int i = 0; i < 5; ++i)
        leaves.emplace_back(new LeafRecorder(i, &walked));
    // Each row is one change and the full walk expected after it. The rows build on each other, so
    // their order matters: the list grows to 1, 2, 3, loses its front and then its back entry,
    // becomes empty and fills again with 4 and 0.
    const struct {
        bool add;
        int leaf;
        std::vector<int> walk;
    } steps[] = {
        {true, 0, {0}},     {false, 0, {}},       {true, 1, {1}},    {true, 2, {1, 2}},
        {true, 3, {1, 2, 3}}, {false, 1, {2, 3}}, {false, 3, {2}},   {false, 2, {}},
        {true, 4, {4}},     {true, 0, {4, 0}},
    };
    for (const auto& step : steps) {
        // Names the change in each failure message, as all rows share the checks below.
        SCOPED_TRACE(testing::Message() << (step.add ? "add " : "remove ") << step.leaf);
        if (step.add)
            group->AddChild(leaves[size_t(step.leaf)]);
        else
            group->RemoveChild(leaves[size_t(step.leaf)]);
        EXPECT_EQ(group->GetChildCount(), int32_t(step.walk.size()));
        walked.clear();
        group->Update(0.016f);
        EXPECT_EQ(walked, step.walk);
        walked.clear();
        group->RenderSubtree();
        EXPECT_EQ(walked, step.walk);
    }
}

TEST(Group, RemoveAllChildrenDetachesEachOnceAndKeepsTheirParent) {
    SmartPointer<Group> group = new Group();
    std::vector<SmartPointer<CountingNode>> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.emplace_back(new CountingNode());
        group->AddChild(nodes.back());
    }
    // Each child gets one detach call, yet keeps its parent pointer. The group is still alive
    // here, so that pointer remains valid.
    group->RemoveAllChildren();
    EXPECT_EQ(group->GetChildCount(), 0);
    for (const SmartPointer<CountingNode>& node : nodes) {
        EXPECT_EQ(node->detached, 1);
        EXPECT_EQ(node->GetParent(), group.Get());
        // The group's reference is gone and the vector's is the one that remains.
        EXPECT_EQ(node->GetReferenceCount(), 1);
    }
}

TEST(Group, ChildrenOutlivingTheirGroupNoLongerPointToIt) {
    SmartPointer<Node> child = new Node();
    {
        SmartPointer<Group> group = new Group();
        group->AddChild(child);
        EXPECT_EQ(child->GetParent(), group.Get());
    }
    // The group died at the end of the block while the child lived on, so its destruction has to
    // clear the child's pointer to it.
    EXPECT_EQ(child->GetParent(), nullptr);
    // Runs the child as a root of its own; with the old pointer kept, this could reach into the
    // destroyed group.
    child->Update(0.0f);
}

TEST(Group, TraverseStopsAtTransformationGroups) {
    SmartPointer<Group> root = new Group();
    SmartPointer<Group> plain = new Group();
    SmartPointer<TransformationGroup> transformed = new TransformationGroup();
    SmartPointer<CountingNode> reached = new CountingNode();
    SmartPointer<CountingNode> hidden = new CountingNode();
    root->AddChild(plain);
    root->AddChild(transformed);
    plain->AddChild(reached);
    transformed->AddChild(hidden);
    // The walk goes through the plain group to its child, but does not enter the transformation
    // group, so the node behind it is not reached.
    root->Traverse();
    EXPECT_EQ(reached->traversed, 1);
    EXPECT_EQ(hidden->traversed, 0);
}

TEST(Group, ChildWithoutUpdateBoundingVolumeLeavesTheParentsBoxAlone) {
    SmartPointer<Group> group = new Group();
    SmartPointer<TransformationGroup> far = new TransformationGroup();
    far->SetTransformation(Math::Matrix4x4::Translation(100.0f, 0.0f, 0.0f));
    group->AddChild(far);

    far->SetUpdateBoundingVolume(false);
    group->Update(0.0f);
    // Corner 0 holds the upper x, here the 5 of the group's own box. The child at x = 100 is kept
    // out of it while its flag is off.
    EXPECT_EQ(group->GetBoundingVolume().GetWorldBox().corners[0].x, 5.0f);

    far->SetUpdateBoundingVolume(true);
    group->Update(0.0f);
    // The boxes are joined: the child's spans 95 to 105 and the group's own -5 to 5, so the result
    // runs from -5 to 105.
    EXPECT_EQ(group->GetBoundingVolume().GetWorldBox().corners[0].x, 105.0f);
    EXPECT_EQ(group->GetBoundingVolume().GetWorldBox().corners[1].x, -5.0f);
    // The child moved its own box by its world matrix.
    EXPECT_EQ(far->GetBoundingVolume().GetWorldBox().corners[1].x, 95.0f);
}

// The arguments of the last update callback.
Node* g_calledNode = nullptr;
// Globals, because the callback is a plain function and has no object of its own to record into.
float g_calledStep = 0.0f;
void RecordCallback(Node& node, float dt) {
    g_calledNode = &node;
    g_calledStep = dt;
}

TEST(Node, UpdateRunsTheCallbackFirst) {
    SmartPointer<Group> group = new Group();
    SmartPointer<Node> node = new Node();
    group->AddChild(node);
    node->SetUpdateCallback(&RecordCallback);
    // The update starts at the group, so the callback also shows that the time step reaches a
    // child unchanged.
    group->Update(0.25f);
    EXPECT_EQ(g_calledNode, node.Get());
    EXPECT_EQ(g_calledStep, 0.25f);
    // A copy takes over its source's callback.
    SmartPointer<Node> copy = node->Clone();
    // Cleared so that the check below depends on the copy's update alone. The callback must be
    // given the copy, not the node it was registered on.
    g_calledNode = nullptr;
    copy->Update(0.5f);
    EXPECT_EQ(g_calledNode, copy.Get());
}

// A controller that records what it is told.
class RecordingController : public Engine::Controller {
public:
    // The copy starts with the changes and the elapsed time its source had recorded so far.
    RecordingController* Clone() const override { return new RecordingController(*this); }
    // Receives null when the controller is let go, so the list also shows the end of an
    // attachment.
    void OnNodeChanged(Node* node) override { changes.push_back(node); }
    void Update(float dt) override { elapsed += dt; }
    // Pointers to nodes that may be gone by the time they are looked at; compare them, but do not
    // follow them.
    std::vector<Node*> changes;
    float elapsed = 0.0f;
};

TEST(Node, ControllersRunInUpdatesAndAreClonedWithTheNode) {
    // Held outside the block, as is the copy, so that both outlive the node and can be examined
    // after its destruction.
    SmartPointer<RecordingController> controller = new RecordingController();
    SmartPointer<Node> copy;
    {
        SmartPointer<Node> node = new Node();
        node->AddController(controller);
        // Adding the same controller again has no effect: the count stays at 1, and one update of
        // 0.5 adds up to 0.5, not 1.0.
        node->AddController(controller);
        EXPECT_EQ(node->GetControllerCount(), 1);
        EXPECT_EQ(controller->GetNode(), node.Get());
        node->Update(0.5f);
        EXPECT_EQ(controller->elapsed, 0.5f);

        copy = node->Clone();
        ASSERT_EQ(copy->GetControllerCount(), 1);
        // The cast relies on the controller's own Clone, which returns the recording type.
        auto* cloned = static_cast<RecordingController*>(copy->GetController(0).Get());
        EXPECT_NE(cloned, controller.Get());
        EXPECT_EQ(cloned->GetNode(), copy.Get());
    }
    // The destroyed node let go of its controller.
    EXPECT_EQ(controller->GetNode(), nullptr);
    EXPECT_EQ(controller->changes.back(), nullptr);
}

TEST(Group, CloneIsDeepAndHangsTheCopiesBelowTheClone) {
    SmartPointer<Group> group = NamedGroup("group");
    std::vector<SmartPointer<Node>> children;
    for (const char* name : {"a", "b", "c"}) {
        children.push_back(NamedNode(name));
        group->AddChild(children.back());
    }
    group->SetHUDObject(true);

    SmartPointer<Group> copy = group->Clone();
    EXPECT_STREQ(copy->GetClassName(), "Engine::Group");
    EXPECT_TRUE(copy->IsHUDObject());
    ASSERT_EQ(copy->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The copies are matched with their sources by position, so the order is checked along
        // with the names. Each copy must hang below the new group while its source stays below the
        // old one.
        SmartPointer<Node> cloned = copy->GetChild(i);
        EXPECT_NE(cloned.Get(), children[i].Get());
        EXPECT_EQ(cloned->GetName(), children[i]->GetName());
        EXPECT_EQ(cloned->GetParent(), copy.Get());
        EXPECT_EQ(children[i]->GetParent(), group.Get());
    }
    EXPECT_EQ(group->GetChildCount(), 3);
}

TEST(TransformationGroup, CloneGetsItsOwnEffectAndKeepsTheTransformation) {
    SmartPointer<TransformationGroup> group = new TransformationGroup();
    group->SetTransformation(Math::Matrix4x4::Translation(4.0f, 0.0f, 0.0f));
    group->AddChild(new TransformationGroup());
    SmartPointer<TransformationGroup> copy = group->Clone();
    EXPECT_NE(copy->GetEffect().Get(), group->GetEffect().Get());
    EXPECT_EQ(copy->GetTransformation()->m[12], 4.0f);
    ASSERT_EQ(copy->GetChildCount(), 1);
    // The child is copied through its own type. A copy made as a plain node or group would turn
    // this cast into null.
    EXPECT_NE(dynamic_cast<TransformationGroup*>(copy->GetChild(0).Get()), nullptr);
}

TEST(Node, CopyKeepsTheSourcesParentWithoutJoiningItsList) {
    SmartPointer<Group> group = new Group();
    SmartPointer<Node> node = new Node();
    group->AddChild(node);
    SmartPointer<Node> copy = node->Clone();
    // The parent pointer is copied like other fields, so it names a group whose list does not
    // contain the copy; the count below stays at 1.
    EXPECT_EQ(copy->GetParent(), group.Get());
    EXPECT_EQ(group->GetChildCount(), 1);
    // The local pointer is the copy's sole holder, as the reference count is not taken over from
    // the source, which the group holds too.
    EXPECT_EQ(copy->GetReferenceCount(), 1);
}

}  // namespace
