#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Core_File.h"
#include "Engine_Camera.h"
#include "Engine_Group.h"
#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "Internal_RenderQueue.h"
#include "SceneFixture.h"

namespace {

using Core::SmartPointer;
using Engine::Sprite;
using Engine::SpriteAnimation;
using Engine::TransformationGroup;
using Math::Matrix4x4;
using SceneTest::SizedTexture;

constexpr float kStep = 0.25f;

// What every copy of the layer shows: one sheet, cut into two animations.
struct Looks {
    Looks() {
        SpriteAnimation::FrameList walk;
        SpriteAnimation::FrameList jump;
        for (uint32_t i = 0; i < 4; ++i) {
            walk.push_back(Engine::SpriteFrame{i, 0, 0.1f});
            jump.push_back(Engine::SpriteFrame{i, 1, 0.1f});
        }
        animations = {new SpriteAnimation(sheet.Get(), 64, 32, walk), new SpriteAnimation(sheet.Get(), 32, 32, jump)};
    }

    SmartPointer<SizedTexture> sheet = new SizedTexture("sheet", 256, 128);
    Sprite::AnimationList animations;
};

SmartPointer<TransformationGroup> PlacedGroup(float x, float y) {
    SmartPointer<TransformationGroup> group = new TransformationGroup();
    group->SetTransformation(Matrix4x4::Translation(x, y, 0.0f));
    return group;
}

// A layer of five objects, each a group holding a stopped sprite, under a
// plain group; the last object stands outside the frustum.
struct Layer {
    explicit Layer(Looks& looks) : looks(looks) {
        holder->AddChild(layer);
        const float places[][2] = {{-120, 40}, {-40, -60}, {30, 90}, {110, 0}, {5000, 0}};
        for (const auto& place : places) {
            SmartPointer<TransformationGroup> object = PlacedGroup(place[0], place[1]);
            SmartPointer<Sprite> sprite = new Sprite(looks.animations);
            object->AddChild(sprite);
            layer->AddChild(object);
            objects.push_back(object);
            sprites.push_back(sprite);
        }
        added->AddChild(new Sprite(looks.animations));
    }

    // Updates and renders the layer, and returns the bits of every item the
    // queue holds afterwards: the matrices, the colour and the sheet.
    std::vector<uint32_t> Frame(Engine::RenderQueue& queue) {
        holder->Update(kStep);
        queue.Clear();
        holder->RenderSubtree();
        std::vector<uint32_t> bits;
        for (const auto* items : {&queue.GetOpaqueItems(), &queue.GetBlendedItems(), &queue.GetOverlayItems()}) {
            bits.push_back(uint32_t(items->size()));
            for (const Engine::RenderItem& item : *items) {
                Add(item.worldMatrix.m, sizeof item.worldMatrix.m, bits);
                Add(item.textureMatrix.m, sizeof item.textureMatrix.m, bits);
                Add(&item.color, sizeof item.color, bits);
                const void* texture = item.texture.Get();
                Add(&texture, sizeof texture, bits);
            }
        }
        return bits;
    }

    static void Add(const void* data, size_t size, std::vector<uint32_t>& bits) {
        const size_t first = bits.size();
        bits.resize(first + size / sizeof(uint32_t));
        std::memcpy(&bits[first], data, size);
    }

    Sprite& First() { return *sprites[0]; }

    Looks& looks;
    SmartPointer<Engine::Group> holder = new Engine::Group();
    SmartPointer<TransformationGroup> layer = new TransformationGroup();
    std::vector<SmartPointer<TransformationGroup>> objects;
    std::vector<SmartPointer<Sprite>> sprites;
    SmartPointer<TransformationGroup> added = PlacedGroup(-80, -80);
};

// Moves the scene graph's frustum to a camera standing over (x, 0).
void LookFrom(Engine::SceneGraph& scene, float x) {
    SmartPointer<TransformationGroup> mount = PlacedGroup(x, 0.0f);
    SmartPointer<TransformationGroup> lift = PlacedGroup(0.0f, 0.0f);
    lift->SetTransformation(Matrix4x4::Translation(0.0f, 0.0f, 500.0f));
    SmartPointer<Engine::Camera> camera = new Engine::Camera(45.0f, 1.0f, 1000.0f);
    lift->AddChild(camera);
    mount->AddChild(lift);
    scene.AddChild(mount);
    scene.UpdateAsCurrent(0.016f);
    SmartPointer<Engine::Viewport> viewport = new Engine::Viewport(0, 0, 800, 600, 0);
    scene.RenderFromCamera(camera, viewport);
    scene.RemoveChild(mount);
}

struct Change {
    const char* name;
    // Done before the first frame, then the change after the layer rests.
    std::function<void(Layer&)> prepare;
    std::function<void(Layer&)> change;
    bool recordedBeforeTheChange;
};

class RenderRecord : public SceneTest::SceneFixture {};

// A callback that does nothing, but keeps the node from resting.
void StayAwake(Engine::Node&, float) {}

// A new sheet and frame size for the animation, and two more frames.
void Reload(SpriteAnimation& animation) {
    Core::MemoryFile stream;
    stream << uint32_t(2) << uint32_t(3) << uint32_t(0) << 0.1f << uint32_t(1) << uint32_t(1) << 0.1f << "walk" << ""
           << int32_t(0) << int32_t(1) << int32_t(128) << int32_t(64);
    animation.Load(stream);
    ASSERT_FALSE(stream.HasFailed());
}

// A layer that rests and repeats its last render, then takes a change,
// renders as a layer that never rests and took the same change before its
// first frame: whatever a render reads, a change to it makes the layer
// render afresh.
TEST_F(RenderRecord, ARecordedLayerRendersEveryChangeAsAWalkedLayerDoes) {
    Engine::SceneGraph& graph = *scene;
    const auto nothing = [](Layer&) {};
    const Change changes[] = {
        {"nothing", nothing, nothing, true},
        {"opacity", nothing, [](Layer& l) { l.First().SetOpacity(0.5f); }, true},
        {"tint", nothing, [](Layer& l) { l.First().SetModulationColor(Math::Color(0.2f, 0.4f, 0.6f, 1.0f)); }, true},
        {"mirrored", nothing, [](Layer& l) { l.First().SetFlipHorizontal(true); }, true},
        {"upside down", nothing, [](Layer& l) { l.First().SetFlipVertical(true); }, true},
        {"frame chosen", nothing, [](Layer& l) { l.First().SetCurrentFrameIndex(2, false); }, true},
        {"last frame", nothing, [](Layer& l) { l.First().GoToLastFrame(false); }, true},
        {"first frame", [](Layer& l) { l.First().SetCurrentFrameIndex(3, false); },
         [](Layer& l) { l.First().GoToFirstFrame(false); }, true},
        {"stopped back to frame 0", [](Layer& l) { l.First().SetCurrentFrameIndex(3, false); },
         [](Layer& l) { l.First().SetPlaying(false); }, true},
        {"other animation", nothing, [](Layer& l) { l.First().SetCurrentAnimationIndex(1, false); }, true},
        {"sprite hidden", nothing, [](Layer& l) { l.First().SetVisible(false, false); }, true},
        {"layer hidden", nothing, [](Layer& l) { l.layer->SetVisible(false, true); }, true},
        {"sprite shown again", [](Layer& l) { l.First().SetVisible(false, false); },
         [](Layer& l) { l.First().SetVisible(true, false); }, true},
        {"sprite on the HUD", nothing, [](Layer& l) { l.First().SetHUDObject(true); }, true},
        {"sprite off the HUD", [](Layer& l) { l.First().SetHUDObject(true); },
         [](Layer& l) { l.First().SetHUDObject(false); }, false},
        {"layer's box shown", nothing, [](Layer& l) { l.layer->SetShowBoundingVolume(true, false); }, true},
        {"object moved", nothing, [](Layer& l) { l.objects[1]->SetTransformation(Matrix4x4::Translation(7, 8, 0)); },
         true},
        {"layer moved", nothing, [](Layer& l) { l.layer->SetTransformation(Matrix4x4::Translation(0, 50, 0)); },
         true},
        {"object removed", nothing, [](Layer& l) { l.layer->RemoveChild(l.objects[2]); }, true},
        {"object added", nothing, [](Layer& l) { l.layer->AddChild(l.added); }, true},
        {"sprite plays", nothing, [](Layer& l) { l.First().SetPlaying(true); }, true},
        {"camera moved", nothing, [&graph](Layer&) { LookFrom(graph, 4900.0f); }, true},
        {"sheet resized", nothing, [](Layer& l) { l.looks.sheet->Resize(128, 64); }, true},
        {"animation loaded", nothing, [](Layer& l) { Reload(*l.looks.animations[0]); }, true},
    };
    for (const Change& row : changes) {
        SCOPED_TRACE(row.name);
        LookFrom(graph, 0.0f);
        // Both layers show these: a change to them is made once.
        Looks looks;
        Layer recorded(looks);
        row.prepare(recorded);
        recorded.Frame(Queue());
        recorded.Frame(Queue());
        EXPECT_EQ(recorded.layer->HasRenderRecord(), row.recordedBeforeTheChange);
        row.change(recorded);

        Layer walked(looks);
        walked.layer->SetUpdateCallback(&StayAwake);
        row.prepare(walked);
        row.change(walked);
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(recorded.Frame(Queue()), walked.Frame(Queue())) << "frame " << frame;
    }
}

// Only a group at rest keeps a record, and a group inside one being made
// leaves the making to it.
TEST_F(RenderRecord, OnlyTheOutermostGroupAtRestKeepsARecord) {
    Looks looks;
    LookFrom(*scene, 0.0f);
    Layer layer(looks);
    SmartPointer<TransformationGroup> outer = new TransformationGroup();
    layer.holder->RemoveChild(layer.layer);
    outer->AddChild(layer.layer);
    for (int i = 0; i < 3; ++i)
        outer->AddChild(PlacedGroup(float(i), 0.0f));
    layer.holder->AddChild(outer);

    layer.Frame(Queue());
    EXPECT_TRUE(outer->HasRenderRecord());
    EXPECT_FALSE(layer.layer->HasRenderRecord());

    layer.First().SetPlaying(true);
    layer.Frame(Queue());
    EXPECT_FALSE(outer->HasRenderRecord());
    EXPECT_FALSE(layer.layer->HasRenderRecord());
}

// A record made each frame and dropped the next, unused, costs what walking
// costs and more: a layer that wakes every frame walks, and records again
// once it has stayed at rest from one render to the next.
TEST_F(RenderRecord, ALayerWhoseRecordsGoUnusedWalksUntilItStaysAtRest) {
    Looks looks;
    LookFrom(*scene, 0.0f);
    Layer layer(looks);
    for (int frame = 0; frame < 4; ++frame) {
        layer.objects[1]->SetTransformation(Matrix4x4::Translation(float(frame), 8.0f, 0.0f));
        layer.Frame(Queue());
        EXPECT_EQ(layer.layer->HasRenderRecord(), frame == 0) << "moving, frame " << frame;
    }
    for (int frame = 0; frame < 2; ++frame) {
        layer.Frame(Queue());
        EXPECT_TRUE(layer.layer->HasRenderRecord()) << "standing, frame " << frame;
    }
}

// A render while no queue exists submits nothing and keeps no record, so
// the first render into a queue walks the layer.
TEST(RenderRecordWithoutAQueue, TheFirstRenderIntoAQueueWalksTheLayer) {
    ASSERT_EQ(Engine::RenderQueue::GetInstance(), nullptr);
    Looks looks;
    Layer layer(looks);
    layer.holder->Update(kStep);
    layer.holder->RenderSubtree();
    EXPECT_FALSE(layer.layer->HasRenderRecord());

    SmartPointer<SceneTest::RecordingRenderer> renderer = new SceneTest::RecordingRenderer(800, 600);
    SmartPointer<Engine::SceneGraph> scene = new Engine::SceneGraph(renderer.Get());
    Layer walked(looks);
    walked.layer->SetUpdateCallback(&StayAwake);
    EXPECT_EQ(layer.Frame(scene->GetRenderQueue()), walked.Frame(scene->GetRenderQueue()));
}

}  // namespace
