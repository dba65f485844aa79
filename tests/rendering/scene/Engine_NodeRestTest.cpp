#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "Engine_Group.h"
#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Engine_TransformationGroup.h"

namespace {

using Core::SmartPointer;
using Engine::Group;
using Engine::Node;
using Engine::Sprite;
using Engine::TransformationGroup;
using Math::Matrix4x4;

constexpr float kStep = 0.25f;

std::map<const Node*, int> g_callbackCalls;

void CountCall(Node& node, float) { ++g_callbackCalls[&node]; }

class TimingController : public Engine::Controller {
public:
    TimingController* Clone() const override { return new TimingController(*this); }
    void OnNodeChanged(Node*) override {}
    void Update(float dt) override { elapsed += dt; }
    float elapsed = 0.0f;
};

SmartPointer<TransformationGroup> PlacedGroup(float x, float y) {
    SmartPointer<TransformationGroup> group = new TransformationGroup();
    group->SetTransformation(Matrix4x4::Translation(x, y, 0.0f));
    return group;
}

// Two layers under a root; the first holds two objects, one of them with a
// stopped sprite of a four-frame animation.
struct Scene {
    Scene() {
        Engine::SpriteAnimation::FrameList frames;
        for (uint32_t i = 0; i < 4; ++i)
            frames.push_back(Engine::SpriteFrame{i, 0, 0.1f});
        sprite = new Sprite({new Engine::SpriteAnimation(nullptr, 64, 32, frames)});
        root->AddChild(layer);
        root->AddChild(otherLayer);
        layer->AddChild(object);
        layer->AddChild(other);
        object->AddChild(sprite);
    }

    void Update() { root->Update(kStep); }

    // The bits of everything an update leaves in the tree: each node's world
    // matrix and box corners and the calls of its callback, in walk order, then
    // the sprite's frame and the controller's time.
    std::vector<uint32_t> Outcome() const {
        std::vector<uint32_t> bits;
        AddOutcome(*root, bits);
        bits.push_back(sprite->GetCurrentFrameIndex());
        Add(&controller->elapsed, sizeof(float), bits);
        return bits;
    }

    static void Add(const void* data, size_t size, std::vector<uint32_t>& bits) {
        const size_t first = bits.size();
        bits.resize(first + size / sizeof(uint32_t));
        std::memcpy(&bits[first], data, size);
    }

    static void AddOutcome(const Node& node, std::vector<uint32_t>& bits) {
        Add(node.GetStoredWorldMatrix().m, sizeof(float) * 16, bits);
        const Math::BoundingBox& box = node.GetBoundingVolume().GetWorldBox();
        // Not the centre: a transform leaves the one the box had, so it
        // tells a group that lost its children from one that never had any.
        Add(box.corners, sizeof box.corners, bits);
        const auto calls = g_callbackCalls.find(&node);
        bits.push_back(calls == g_callbackCalls.end() ? 0u : uint32_t(calls->second));
        if (const auto* group = dynamic_cast<const Group*>(&node)) {
            for (int32_t i = 0; i < group->GetChildCount(); ++i)
                AddOutcome(*group->GetChild(i), bits);
        }
    }

    SmartPointer<Group> root = new Group();
    SmartPointer<TransformationGroup> layer = PlacedGroup(5.0f, 0.0f);
    SmartPointer<TransformationGroup> otherLayer = PlacedGroup(0.0f, 300.0f);
    SmartPointer<TransformationGroup> object = PlacedGroup(10.0f, 20.0f);
    SmartPointer<TransformationGroup> other = PlacedGroup(-30.0f, 0.0f);
    SmartPointer<TransformationGroup> added = PlacedGroup(70.0f, -40.0f);
    SmartPointer<Sprite> sprite;
    SmartPointer<TimingController> controller = new TimingController();
    Matrix4x4* keptTransformation = nullptr;
    Engine::BoundingVolume* keptVolume = nullptr;
};

struct Change {
    const char* name;
    // Done before the first update, then the change after the scene rests.
    std::function<void(Scene&)> prepare;
    std::function<void(Scene&)> change;
    bool restsBeforeTheChange;
};

Math::BoundingBox WideBox() {
    Math::BoundingBox box;
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
        box.corners[i] = Math::Vector3D(i & 1 ? 90.0f : -90.0f, i & 2 ? 60.0f : -60.0f, i & 4 ? 1.0f : -1.0f);
    box.center = Math::Vector3D(0.0f, 0.0f, 0.0f);
    return box;
}

// A scene that rests and then takes a change ends each later update as a
// scene that took the same change before its first update: whatever an
// update reads, a change to it wakes the nodes it concerns.
TEST(NodeRest, ARestingSceneTakesEveryChangeAsAFreshSceneDoes) {
    const auto nothing = [](Scene&) {};
    const Change changes[] = {
        {"nothing", nothing, nothing, true},
        {"object moved", nothing, [](Scene& s) { s.object->SetTransformation(Matrix4x4::Translation(40, -5, 2)); },
         true},
        {"layer moved", nothing, [](Scene& s) { s.layer->SetTransformation(Matrix4x4::Scaling(2, 3, 1)); }, true},
        {"object written through a kept pointer", [](Scene& s) { s.keptTransformation = s.object->GetTransformation(); },
         [](Scene& s) { *s.keptTransformation = Matrix4x4::Translation(-8, 9, 0); }, false},
        {"box written through a kept reference", [](Scene& s) { s.keptVolume = &s.other->GetBoundingVolume(); },
         [](Scene& s) { s.keptVolume->SetBox(WideBox()); }, false},
        {"object stops merging", nothing, [](Scene& s) { s.object->SetUpdateBoundingVolume(false); }, true},
        {"callback on the object", nothing, [](Scene& s) { s.object->SetUpdateCallback(&CountCall); }, true},
        {"callback on the sprite", nothing, [](Scene& s) { s.sprite->SetUpdateCallback(&CountCall); }, true},
        {"controller on the object", nothing, [](Scene& s) { s.object->AddController(s.controller); }, true},
        {"child added", nothing, [](Scene& s) { s.layer->AddChild(s.added); }, true},
        {"child removed", nothing, [](Scene& s) { s.layer->RemoveChild(s.other); }, true},
        {"all children removed", nothing, [](Scene& s) { s.layer->RemoveAllChildren(); }, true},
        {"object moved to the other layer", nothing,
         [](Scene& s) {
             s.layer->RemoveChild(s.object);
             s.otherLayer->AddChild(s.object);
         },
         true},
        {"sprite plays", nothing, [](Scene& s) { s.sprite->SetPlaying(true); }, true},
        {"grandchild's box written through a kept reference",
         [](Scene& s) { s.keptVolume = &s.added->GetBoundingVolume(); },
         [](Scene& s) {
             s.other->AddChild(s.added);
             s.keptVolume->SetBox(WideBox());
         },
         true},
    };
    for (const Change& row : changes) {
        SCOPED_TRACE(row.name);
        g_callbackCalls.clear();
        Scene resting;
        row.prepare(resting);
        resting.Update();
        resting.Update();
        EXPECT_EQ(resting.layer->IsAtRest(), row.restsBeforeTheChange);
        row.change(resting);

        Scene fresh;
        row.prepare(fresh);
        row.change(fresh);
        for (int frame = 0; frame < 3; ++frame) {
            resting.Update();
            fresh.Update();
            EXPECT_EQ(resting.Outcome(), fresh.Outcome()) << "frame " << frame;
        }
    }
}

// A layer with two moving objects: one without children, whose box alone
// goes into the layer's, and one with a plain leaf, whose box the leaf's
// merges into each update and which keeps it out of the layer's, so that
// those merges still wait when it moves again.
struct MovingScene {
    explicit MovingScene(const Math::BoundingBox& objectBox) {
        root->AddChild(layer);
        layer->AddChild(object);
        layer->AddChild(holder);
        holder->AddChild(leaf);
        holder->SetUpdateBoundingVolume(false);
        layer->SetTransformation(Layer(0.25f));
        object->GetBoundingVolume().SetBox(objectBox);
        holder->GetBoundingVolume().SetBox(objectBox);
    }
    // Mirrored and scaled.
    static Matrix4x4 Layer(float x) {
        Matrix4x4 matrix = Matrix4x4::Translation(x, -3.0f, 0.0f);
        matrix.Multiply(matrix, Matrix4x4::Scaling(2.0f, -1.5f, 1.0f));
        return matrix;
    }
    void Move(const Matrix4x4& matrix) {
        object->SetTransformation(matrix);
        holder->SetTransformation(matrix);
    }
    // With the face planes of the boxes, which a transform keeps from the
    // merges before it.
    std::vector<uint32_t> Outcome() const {
        std::vector<uint32_t> bits;
        Scene::AddOutcome(*root, bits);
        const Node* nodes[] = {root.Get(), layer.Get(), object.Get(), holder.Get(), leaf.Get()};
        for (const Node* node : nodes) {
            const Math::BoundingBox& box = node->GetBoundingVolume().GetWorldBox();
            Scene::Add(box.planes, sizeof box.planes, bits);
        }
        return bits;
    }

    SmartPointer<Group> root = new Group();
    SmartPointer<TransformationGroup> layer = new TransformationGroup();
    SmartPointer<TransformationGroup> object = new TransformationGroup();
    SmartPointer<TransformationGroup> holder = new TransformationGroup();
    SmartPointer<Node> leaf = new Node();
};

// The cube of half-size h, in box corner order.
Math::BoundingBox CubeOfHalfSize(float h) {
    Math::BoundingBox box;
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i) {
        box.corners[i] = Math::Vector3D(i == 0 || i == 3 || i == 4 || i == 7 ? h : -h, i < 4 ? h : -h,
                                        i == 0 || i == 1 || i == 4 || i == 5 ? h : -h);
    }
    return box;
}

// Translation (x, y, z) × matrix.
Matrix4x4 PlacedAt(const Matrix4x4& matrix, float x, float y, float z = 0.0f) {
    Matrix4x4 moved = Matrix4x4::Translation(x, y, z);
    moved.Multiply(moved, matrix);
    return moved;
}

// An object that only changes its place has only the place of its product
// worked out again, and its box only the place added to what it kept: every
// world matrix and box must still end as the whole product leaves them in a
// fresh scene, after any run of moves, turns, scales, changes of the parent,
// of the box, and writes in place, with places and boxes that meet signed
// zeros, NaNs and infinities.
TEST(TransformationGroup, AMoveOfThePlaceAloneEndsAsAWholeProductDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    using Step = std::function<void(MovingScene&)>;
    const auto move = [](const Matrix4x4& matrix) { return [matrix](MovingScene& s) { s.Move(matrix); }; };
    const Matrix4x4 turned = Matrix4x4::RotationZ(30.0f);
    const Matrix4x4 scaled = Matrix4x4::Scaling(2.0f, 3.0f, 1.0f);
    const Matrix4x4 scaledByNaN = Matrix4x4::Scaling(nan, 1.0f, 1.0f);
    const std::vector<std::pair<const char*, Step>> steps = {
        {"placed", move(Matrix4x4::Translation(3.0f, 4.0f, 0.0f))},
        {"moved", move(Matrix4x4::Translation(5.5f, 4.0f, 0.0f))},
        {"moved onto signed zeros", move(Matrix4x4::Translation(-0.0f, 0.0f, -0.0f))},
        {"moved to a NaN", move(Matrix4x4::Translation(nan, 1.0f, 2.0f))},
        {"moved to infinities", move(Matrix4x4::Translation(infinity, -infinity, 0.0f))},
        // The cube's box then ends at zero on x and y.
        {"moved to where the box reaches zero", move(Matrix4x4::Translation(-5.125f, -7.0f, 0.0f))},
        {"turned", move(PlacedAt(turned, 7.0f, 1.0f))},
        {"box placed by the layer's matrix, then moved turned",
         [turned](MovingScene& s) {
             s.object->GetBoundingVolume().TransformByWorld(s.layer->GetStoredWorldMatrix(), s.layer->GetWorldStamp());
             s.holder->GetBoundingVolume().TransformByWorld(s.layer->GetStoredWorldMatrix(), s.layer->GetWorldStamp());
             s.Move(PlacedAt(turned, 7.5f, 1.0f));
         }},
        {"moved turned", move(PlacedAt(turned, 8.0f, 1.0f))},
        {"scaled", move(PlacedAt(scaled, 8.0f, 1.0f))},
        {"moved scaled", move(PlacedAt(scaled, 9.0f, -1.0f))},
        {"scaled by a NaN", move(PlacedAt(scaledByNaN, 9.0f, -1.0f))},
        {"moved scaled by a NaN", move(PlacedAt(scaledByNaN, 10.0f, -1.0f))},
        {"back to a plain place", move(Matrix4x4::Translation(1.0f, 1.0f, 0.0f))},
        {"layer moved", [](MovingScene& s) { s.layer->SetTransformation(MovingScene::Layer(-6.0f)); }},
        {"moved under the moved layer", move(Matrix4x4::Translation(2.0f, 1.0f, 0.0f))},
        {"box turned by hand, then moved",
         [turned](MovingScene& s) {
             s.object->GetBoundingVolume().Transform(turned);
             s.holder->GetBoundingVolume().Transform(turned);
             s.Move(Matrix4x4::Translation(3.0f, 1.0f, 0.0f));
         }},
        {"box given anew, then moved",
         [](MovingScene& s) {
             s.object->GetBoundingVolume().SetBox(CubeOfHalfSize(3.0f));
             s.holder->GetBoundingVolume().SetBox(CubeOfHalfSize(3.0f));
             s.Move(Matrix4x4::Translation(4.0f, 1.0f, 0.0f));
         }},
        {"moved with the new box", move(Matrix4x4::Translation(4.5f, 1.0f, 0.0f))},
        {"written in place",
         [](MovingScene& s) {
             *s.object->GetTransformation() = Matrix4x4::Translation(5.0f, 1.0f, 0.0f);
             *s.holder->GetTransformation() = Matrix4x4::Translation(5.0f, 1.0f, 0.0f);
         }},
        {"place written in place",
         [](MovingScene& s) {
             s.object->GetTransformation()->m[12] = 6.0f;
             s.holder->GetTransformation()->m[12] = 6.0f;
         }},
        {"moved while handed out", move(Matrix4x4::Translation(7.0f, 1.0f, 0.0f))},
    };
    Math::BoundingBox zeroSided = CubeOfHalfSize(0.0f);
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
        zeroSided.corners[i].x = i == 0 || i == 3 || i == 4 || i == 7 ? 0.0f : -0.0f;
    Math::BoundingBox uneven = CubeOfHalfSize(2.0f);
    uneven.corners[5] = Math::Vector3D(-3.0f, 0.5f, 4.0f);
    const std::vector<std::pair<const char*, Math::BoundingBox>> boxes = {
        {"cube", CubeOfHalfSize(5.0f)}, {"zero-sided cube", zeroSided}, {"uneven box", uneven}};
    for (const auto& [boxName, box] : boxes) {
        // Updated after each step up to the last, unread until then, against
        // a fresh scene that took every step before its one update.
        for (size_t last = 0; last < steps.size(); ++last) {
            SCOPED_TRACE(std::string(boxName) + ", " + steps[last].first);
            MovingScene moving(box);
            MovingScene fresh(box);
            for (size_t step = 0; step <= last; ++step) {
                steps[step].second(moving);
                moving.root->Update(kStep);
                steps[step].second(fresh);
            }
            fresh.root->Update(kStep);
            EXPECT_EQ(moving.Outcome(), fresh.Outcome());
        }
    }
}

TEST(NodeRest, OnlyNodesWhoseUpdateWouldChangeNothingRest) {
    Scene scene;
    scene.Update();
    EXPECT_TRUE(scene.sprite->IsAtRest());
    EXPECT_TRUE(scene.object->IsAtRest());
    EXPECT_TRUE(scene.layer->IsAtRest());
    // A plain group keeps no record of its parent's matrix, so it never rests.
    EXPECT_FALSE(scene.root->IsAtRest());

    // A playing sprite keeps its group and the layer awake until it stops.
    scene.sprite->SetPlaying(true);
    EXPECT_FALSE(scene.object->IsAtRest());
    EXPECT_FALSE(scene.layer->IsAtRest());
    EXPECT_TRUE(scene.otherLayer->IsAtRest());
    scene.Update();
    EXPECT_FALSE(scene.layer->IsAtRest());
    scene.sprite->Pause();
    scene.Update();
    EXPECT_TRUE(scene.layer->IsAtRest());

    // A node taken out of the tree wakes, and a change below it stops there.
    scene.layer->RemoveChild(scene.object);
    EXPECT_FALSE(scene.object->IsAtRest());
    scene.Update();
    EXPECT_TRUE(scene.layer->IsAtRest());
    scene.sprite->SetUpdateCallback(&CountCall);
    EXPECT_TRUE(scene.layer->IsAtRest());
}

// Whether the hooks let a node rest is kept beside them: it must follow
// each change of them, and come along in a copy.
TEST(NodeRest, HooksKeepANodeAwakeForAsLongAsTheyAreSet) {
    Scene scene;
    scene.object->SetUpdateCallback(&CountCall);
    scene.Update();
    EXPECT_FALSE(scene.object->IsAtRest());

    SmartPointer<TransformationGroup> copy = new TransformationGroup(*scene.object);
    scene.object->SetUpdateCallback(&Node::DefaultUpdateCallback);
    scene.Update();
    EXPECT_TRUE(scene.object->IsAtRest());

    scene.otherLayer->AddChild(copy);
    scene.Update();
    EXPECT_FALSE(copy->IsAtRest());
    copy->SetUpdateCallback(&Node::DefaultUpdateCallback);
    scene.Update();
    EXPECT_TRUE(copy->IsAtRest());
    copy->AddController(scene.controller);
    scene.Update();
    EXPECT_FALSE(copy->IsAtRest());
}

}  // namespace
