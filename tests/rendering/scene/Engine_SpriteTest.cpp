/*
 * Checks how a sprite steps through its animations' frames, turns the current frame into a render
 * item, and comes back from a stream. The stepping tests need no scene: they call Update with
 * chosen times and read the frame index. The rendering tests place sprites below parents, update
 * the tree so that the matrices are current, then clear the queue and render sprites directly, so
 * that it holds just the items under test. The stream tests save objects to memory, patch the
 * bytes or write them by hand, and read them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CameraFrustum.h"
#include "Core_File.h"
#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Engine_TransformationGroup.h"
#include "RendererFixture.h"
#include "SceneFixture.h"

namespace {

using Core::SmartPointer;
using Engine::Sprite;
using Engine::SpriteAnimation;
using Engine::SpriteFrame;

using SceneTest::SizedTexture;

// Frames along row 0 of the sheet, each lasting the duration.
SmartPointer<SpriteAnimation> MakeAnimation(uint32_t frameCount, float duration, Renderer::ITexture* sheet = nullptr,
                                            const char* name = "") {
    // Frame i takes column i of row 0, in cells of 64 by 32. The sheet may stay null for tests
    // that step or save but do not draw.
    SpriteAnimation::FrameList frames;
    for (uint32_t i = 0; i < frameCount; ++i)
        frames.push_back(SpriteFrame{i, 0, duration});
    SmartPointer<SpriteAnimation> animation = new SpriteAnimation(sheet, 64, 32, frames);
    animation->SetName(name);
    return animation;
}

// A new sprite is stopped and Update would leave its frame alone, so the stepping tests start from
// a sprite set playing here.
SmartPointer<Sprite> PlayingSprite(const Sprite::AnimationList& animations) {
    SmartPointer<Sprite> sprite = new Sprite(animations);
    sprite->SetPlaying(true);
    return sprite;
}

// With steps of 0.05 the time reaches 0.1 on the second update, which is not yet past the
// duration, and 0.15 on the third, which moves to frame 1. The time then starts again from zero:
// were the extra 0.05 carried over, frame 2 would come on the fifth update and not on the sixth.
TEST(SpriteAnimationStep, AFrameLastsUntilItsTimeExceedsItsDuration) {
    SmartPointer<Sprite> sprite = PlayingSprite({MakeAnimation(4, 0.1f)});
    const uint32_t expected[] = {0, 0, 1, 1, 1, 2};
    for (uint32_t frame : expected) {
        sprite->Update(0.05f);
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), frame);
        EXPECT_FALSE(sprite->IsEndOfAnimation());
    }
    // However long the step, one frame at most.
    sprite->Update(10.0f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 3u);
}

// Each step of 0.2 is past the 0.1 duration, so the first two updates reach frame 2 and the third
// finds no frame after it. The remaining updates must leave the finished sprite as it is.
TEST(SpriteAnimationStep, ANonLoopingAnimationStopsOnItsLastFrameUntilRestarted) {
    SmartPointer<Sprite> sprite = PlayingSprite({MakeAnimation(3, 0.1f)});
    sprite->SetLoop(false);
    for (int step = 0; step < 5; ++step)
        sprite->Update(0.2f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    EXPECT_TRUE(sprite->IsEndOfAnimation());
    EXPECT_FALSE(sprite->IsPlaying());

    // Playing again after the end starts from frame 0, unlike playing after a pause, which goes on
    // from the kept frame. The end flag must be down again once the sprite has stepped.
    sprite->SetPlaying(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_TRUE(sprite->IsPlaying());
    sprite->Update(0.2f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    EXPECT_FALSE(sprite->IsEndOfAnimation());
}

// The loop covers frames 1 to 2 of four. Playback still begins at frame 0, before the range, then
// goes 1, 2 and back to 1, so frame 3 is not reached. The end flag is up just after an update that
// wraps and is lowered by the next one, so a caller has to read it between updates.
TEST(SpriteAnimationStep, ALoopRangeRepeatsAndReportsEachWrap) {
    SmartPointer<SpriteAnimation> animation = MakeAnimation(4, 0.1f);
    animation->SetLoopStartingFrame(1);
    animation->SetLoopEndingFrame(2);
    SmartPointer<Sprite> sprite = PlayingSprite({animation});
    const struct {
        uint32_t frame;
        bool finished;
    } expected[] = {{1, false}, {2, false}, {1, true}, {2, false}, {1, true}};
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    for (const auto& step : expected) {
        sprite->Update(0.2f);
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), step.frame);
        EXPECT_EQ(sprite->IsEndOfAnimation(), step.finished);
    }
}

TEST(SpriteAnimationStep, PauseKeepsTheFrameAndStopReturnsToTheFirst) {
    SmartPointer<Sprite> sprite = PlayingSprite({MakeAnimation(4, 0.1f)});
    sprite->Update(0.2f);
    // The update after the pause is long enough to change the frame, so a frame index still at 1
    // shows that paused time does not count.
    sprite->Pause();
    sprite->Update(0.2f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    EXPECT_TRUE(sprite->IsPaused());
    sprite->SetPlaying(true);
    sprite->Update(0.2f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    // Stopping differs from pausing: it goes back to frame 0 and clears the paused state as well.
    sprite->SetPlaying(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_FALSE(sprite->IsPaused());
}

// The last argument of the selecting calls forces a restart when the requested animation is
// already the current one. The three animations have 4, 2 and 0 frames, so a frame index that is
// valid in one can be past the end of another.
TEST(SpriteAnimations, SelectionByIndexAndName) {
    SmartPointer<Sprite> sprite =
        PlayingSprite({MakeAnimation(4, 0.1f, nullptr, "idle"), MakeAnimation(2, 0.1f, nullptr, "run"),
                       MakeAnimation(0, 0.1f, nullptr, "empty")});
    sprite->GoToLastFrame(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 3u);

    // The sprite stands on frame 3 here, which the two frames of this animation do not have, so a
    // switch has to go back to frame 0.
    sprite->SetCurrentAnimationName("run", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "run");
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    sprite->SetCurrentFrameIndex(1, false);
    // Not forced: the current animation stays where it is.
    sprite->SetCurrentAnimationIndex(1, false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    // There are three animations, so index 7 is ignored, even when forced; the selection and the
    // frame stay as they were.
    sprite->SetCurrentAnimationIndex(7, true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1u);
    // A frame past the animation is ignored.
    sprite->SetCurrentFrameIndex(2, true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);

    // An unknown name selects animation 0 and restarts it.
    sprite->SetCurrentAnimationName("missing", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);

    // An animation without frames is selected but plays and shows nothing.
    sprite->SetCurrentAnimationIndex(2, false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 2u);
    EXPECT_EQ(sprite->GetCurrentFrame(), nullptr);
    sprite->Update(1.0f);
    // With no frames, the last index cannot be worked out as count minus one: 0 - 1 would wrap to
    // the largest unsigned value. The index must stay 0.
    sprite->GoToLastFrame(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
}

class SpriteRendering : public SceneTest::SceneFixture {
protected:
    // At 256 by 128, the sheet holds four columns and four rows of the 64 by 32 cells used below,
    // so a cell spans 0.25 of it each way.
    SmartPointer<Renderer::ITexture> sheet{new SizedTexture("sheet", 256, 128)};
};

// The two frames name the same cell: 258 and 257 keep 2 and 1 in their low 8 bits. Column 2 starts
// at 2 * 64 / 256 = 0.5 and row 1 at 1 * 32 / 128 = 0.25, which are the texture offsets expected
// in every case. The world matrix carries the frame's size as its scale and the parent's place as
// its translation.
TEST_F(SpriteRendering, SubmitsOneBatchedItemSelectingTheFrameCell) {
    SpriteAnimation::FrameList frames = {SpriteFrame{2, 1, 0.1f}, SpriteFrame{258, 257, 0.1f}};
    SmartPointer<SpriteAnimation> animation = new SpriteAnimation(sheet, 64, 32, frames);
    SmartPointer<Engine::TransformationGroup> mount = new Engine::TransformationGroup();
    mount->SetTransformation(Math::Matrix4x4::Translation(30.0f, 40.0f, 0.0f));
    SmartPointer<Sprite> sprite = new Sprite({animation});
    mount->AddChild(sprite);
    scene->AddChild(mount);
    scene->UpdateAsCurrent(0.016f);
    // The colour's alpha of 0.1 differs from the opacity on purpose: the item must carry 0.7, the
    // opacity, and neither 0.1 nor the product 0.07.
    sprite->SetModulationColor(Math::Color(0.2f, 0.4f, 0.6f, 0.1f));
    sprite->SetOpacity(0.7f);

    // A flip negates the scale of its axis and leaves the texture matrix and the position alone,
    // so the quad is mirrored about its own centre.
    const struct {
        bool flipHorizontal;
        bool flipVertical;
        uint32_t frame;
        float scaleX;
        float scaleY;
    } cases[] = {
        {false, false, 0, 64.0f, 32.0f},
        {true, false, 0, -64.0f, 32.0f},
        {false, true, 0, 64.0f, -32.0f},
        // Only the low 8 bits of column and row count.
        {false, false, 1, 64.0f, 32.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.flipHorizontal << test.flipVertical << test.frame);
        sprite->SetFlipHorizontal(test.flipHorizontal);
        sprite->SetFlipVertical(test.flipVertical);
        sprite->SetCurrentFrameIndex(test.frame, true);
        Queue().Clear();
        sprite->Render();
        ASSERT_EQ(Queue().GetBlendedItems().size(), 1u);
        const Engine::RenderItem& item = Queue().GetBlendedItems()[0];
        EXPECT_TRUE(item.batched);
        EXPECT_FALSE(item.overlay);
        EXPECT_EQ(item.texture.Get(), sheet.Get());
        EXPECT_EQ(item.effect.Get(), Queue().GetSpriteEffect().Get());
        EXPECT_EQ(item.meshPart, 0);
        EXPECT_EQ(item.worldMatrix.m[0], test.scaleX);
        EXPECT_EQ(item.worldMatrix.m[5], test.scaleY);
        EXPECT_EQ(item.worldMatrix.m[12], 30.0f);
        EXPECT_EQ(item.worldMatrix.m[13], 40.0f);
        EXPECT_EQ(item.textureMatrix.m[0], 0.25f);
        EXPECT_EQ(item.textureMatrix.m[5], 0.25f);
        EXPECT_EQ(item.textureMatrix.m[12], 0.5f);
        EXPECT_EQ(item.textureMatrix.m[13], 0.25f);
        EXPECT_EQ(item.color.r, 0.2f);
        EXPECT_EQ(item.color.b, 0.6f);
        EXPECT_EQ(item.color.a, 0.7f);
    }

    Math::BoundingBox box;
    // Flips are taken off first, as a negative scale would swap the corners. The box is centred on
    // the parent's place: 30 + 32 = 62 and 40 + 16 = 56 at corner 0, 30 - 32 = -2 at the opposite
    // side, and z goes down to -1.
    sprite->SetFlipHorizontal(false);
    sprite->SetFlipVertical(false);
    sprite->GetWorldBoundingBox(box);
    EXPECT_EQ(box.corners[0].x, 62.0f);
    EXPECT_EQ(box.corners[0].y, 56.0f);
    EXPECT_EQ(box.corners[6].x, -2.0f);
    EXPECT_EQ(box.corners[6].z, -1.0f);
}

// The cell's matrix is worked out once per sheet size: a sheet that changes
// size between frames must still be cut by its new size.
TEST_F(SpriteRendering, TheFrameCellFollowsTheSheetsCurrentSize) {
    SmartPointer<SizedTexture> resizable = new SizedTexture("resizable", 256, 128);
    SpriteAnimation::FrameList frames = {SpriteFrame{2, 1, 0.1f}};
    SmartPointer<Sprite> sprite = new Sprite({new SpriteAnimation(resizable.Get(), 64, 32, frames)});
    scene->AddChild(sprite);
    scene->UpdateAsCurrent(0.016f);

    // The scales are 64 / width and 32 / height, so a 128 by 64 sheet gives 0.5 for both. The
    // first size comes back in the third row, so that a matrix kept from the second is noticed as
    // well. In the last row the height is still 64: one missing dimension is enough to fall back
    // to the whole picture.
    const struct {
        int32_t width;
        int32_t height;
        float su;
        float sv;
    } cases[] = {
        {256, 128, 0.25f, 0.25f},
        {128, 64, 0.5f, 0.5f},
        {256, 128, 0.25f, 0.25f},
        // A sheet without a size keeps the whole picture.
        {0, 64, 1.0f, 1.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.width << "x" << test.height);
        resizable->Resize(test.width, test.height);
        Queue().Clear();
        sprite->Render();
        ASSERT_EQ(Queue().GetBlendedItems().size(), 1u);
        const Math::Matrix4x4& texture = Queue().GetBlendedItems()[0].textureMatrix;
        // The offsets follow from the cell, column 2 and row 1, as multiples of the scales. They
        // are not limited to the sheet: at a width of 128, column 2 starts at 2 * 0.5 = 1. The
        // whole picture has no offset.
        const bool whole = test.width == 0;
        EXPECT_EQ(texture.m[0], test.su);
        EXPECT_EQ(texture.m[5], test.sv);
        EXPECT_EQ(texture.m[12], whole ? 0.0f : 2.0f * test.su);
        EXPECT_EQ(texture.m[13], whole ? 0.0f : test.sv);
    }
}

// The culled sprite and the HUD sprite share a parent at x = 5000, so the HUD flag alone accounts
// for their different results.
TEST_F(SpriteRendering, AnOffFrustumSpriteIsCulledUnlessItIsAHudObject) {
    SceneTest::StoreCameraFrustum(*scene, kScreenWidth, kScreenHeight);
    SmartPointer<Engine::TransformationGroup> outside = new Engine::TransformationGroup();
    outside->SetTransformation(Math::Matrix4x4::Translation(5000.0f, 0.0f, 0.0f));
    SmartPointer<Sprite> culled = new Sprite({MakeAnimation(1, 0.1f, sheet)});
    SmartPointer<Sprite> hud = new Sprite({MakeAnimation(1, 0.1f, sheet)});
    SmartPointer<Sprite> seen = new Sprite({MakeAnimation(1, 0.1f, sheet)});
    hud->SetHUDObject(true);
    outside->AddChild(culled);
    outside->AddChild(hud);
    scene->AddChild(outside);
    scene->AddChild(seen);
    scene->UpdateAsCurrent(0.016f);

    // The queue is not cleared between these renders, so the counts add up. The HUD sprite goes to
    // the overlay list, which leaves the blended list empty until the visible sprite is rendered,
    // and the hidden one must keep that count at 1.
    culled->Render();
    EXPECT_TRUE(Queue().GetBlendedItems().empty());
    hud->Render();
    ASSERT_EQ(Queue().GetOverlayItems().size(), 1u);
    EXPECT_TRUE(Queue().GetOverlayItems()[0].batched);
    seen->Render();
    EXPECT_EQ(Queue().GetBlendedItems().size(), 1u);
    // Hidden sprites submit nothing.
    seen->SetVisible(false, false);
    seen->Render();
    EXPECT_EQ(Queue().GetBlendedItems().size(), 1u);
}

// A sprite keeps its culling answer while neither it nor the camera moves;
// moving either must ask again.
TEST_F(SpriteRendering, TheCullingAnswerFollowsTheSpriteAndTheCamera) {
    SmartPointer<Engine::Camera> camera = SceneTest::StoreCameraFrustum(*scene, kScreenWidth, kScreenHeight);
    SmartPointer<Engine::TransformationGroup> place = new Engine::TransformationGroup();
    SmartPointer<Sprite> sprite = new Sprite({MakeAnimation(1, 0.1f, sheet)});
    place->AddChild(sprite);
    scene->AddChild(place);
    SmartPointer<Engine::Viewport> viewport = new Engine::Viewport(0, 0, kScreenWidth, kScreenHeight, 0);
    // The cast relies on StoreCameraFrustum having put the camera below a transformation group;
    // GetParent gives no such type, and nothing here checks it.
    auto* cameraMount = static_cast<Engine::TransformationGroup*>(camera->GetParent());

    // Repeated pairs let a kept answer be used once as seen and once as culled. After that (5000,
    // 5000) moves the camera alone and (0, 5000) the sprite alone, so each kind of movement has to
    // change the answer by itself.
    const struct {
        float spriteX;
        float cameraX;
        bool seen;
    } steps[] = {
        {0.0f, 0.0f, true},   {0.0f, 0.0f, true},      {5000.0f, 0.0f, false},
        {5000.0f, 0.0f, false}, {5000.0f, 5000.0f, true}, {0.0f, 5000.0f, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.spriteX << " " << step.cameraX);
        place->SetTransformation(Math::Matrix4x4::Translation(step.spriteX, 0.0f, 0.0f));
        cameraMount->SetTransformation(Math::Matrix4x4::Translation(step.cameraX, 0.0f, 500.0f));
        scene->UpdateAsCurrent(0.016f);
        // This render is needed for its side effect: it gives the scene graph the frustum of the
        // moved camera, which the sprite is then culled against. The queue is cleared afterwards
        // so that the sprite's own render is counted alone.
        scene->RenderFromCamera(camera, viewport);
        Queue().Clear();
        sprite->Render();
        EXPECT_EQ(Queue().GetBlendedItems().size(), step.seen ? 1u : 0u);
    }
}

// A sprite that has not changed keeps its placed box and draws by the
// matrix the box was placed by: a change of its parent's matrix, of its
// parent, of its frame's size or of its box must place it anew. Its items
// keep every entry of that matrix, also once it leaves the plane and comes
// back.
TEST_F(SpriteRendering, ThePlacedBoxFollowsTheParentTheFrameSizeAndTheBox) {
    SmartPointer<Engine::Camera> camera = SceneTest::StoreCameraFrustum(*scene, kScreenWidth, kScreenHeight);
    SpriteAnimation::FrameList frames = {SpriteFrame{0, 0, 0.1f}};
    // Two animations with the same frame but different sizes, so that switching between them
    // changes nothing but the size of the quad.
    SmartPointer<Sprite> sprite = new Sprite(
        {new SpriteAnimation(sheet, 64, 32, frames), new SpriteAnimation(sheet, 128, 64, frames)});
    SmartPointer<Engine::TransformationGroup> place = new Engine::TransformationGroup();
    // Stands where the first parent is moved to later. When the sprite changes parents, the matrix
    // stays the same and the parent alone differs.
    SmartPointer<Engine::TransformationGroup> samePlace = new Engine::TransformationGroup();
    place->SetTransformation(Math::Matrix4x4::Translation(10.0f, 20.0f, 0.0f));
    samePlace->SetTransformation(Math::Matrix4x4::Translation(-40.0f, 30.0f, 0.0f));
    place->AddChild(sprite);
    scene->AddChild(place);
    scene->AddChild(samePlace);
    // Drawn first each time, always in the plane, so that the sprite's item
    // may be kept short beside it.
    SmartPointer<Sprite> companion = new Sprite({new SpriteAnimation(sheet, 64, 32, frames)});
    scene->AddChild(companion);
    SmartPointer<Engine::Viewport> viewport = new Engine::Viewport(0, 0, kScreenWidth, kScreenHeight, 0);

    // A unit box far out to the right of the quad: scaled by the frame's
    // size it lies off screen, as it is it would not.
    Math::BoundingBox farBox;
    // The bits of i pick the corner: bit 0 adds to x, bit 1 to y, and bit 2 goes back in z, so
    // corner 5 is (101, 0, -1). Below a parent at x = -40 the bare box would start at 60, on
    // screen; scaled by a frame width of 128 it starts at 12800 - 40 = 12760.
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
        farBox.corners[i].Set(100.0f + float(i & 1), float((i >> 1) & 1), -float(i >> 2));

    // The steps build on each other and must run in this order: the parent, the size, the flip and
    // the placement carry over from one row to the next. In the last row the sprite is culled, so
    // its four numbers are not read.
    const struct {
        const char* change;
        std::function<void()> apply;
        float x, y, width, height;
        bool seen;
    } steps[] = {
        {"first frame", [] {}, 10.0f, 20.0f, 64.0f, 32.0f, true},
        {"unchanged", [] {}, 10.0f, 20.0f, 64.0f, 32.0f, true},
        {"parent moved", [&] { place->SetTransformation(Math::Matrix4x4::Translation(-40.0f, 30.0f, 0.0f)); },
         -40.0f, 30.0f, 64.0f, 32.0f, true},
        {"moved to a parent at the same place",
         [&] {
             // The sprite leaves its old parent before it joins the new one, and the test's own
             // pointer keeps it alive in between.
             place->RemoveChild(sprite);
             samePlace->AddChild(sprite);
         },
         -40.0f, 30.0f, 64.0f, 32.0f, true},
        {"another frame size", [&] { sprite->SetCurrentAnimationIndex(1, false); }, -40.0f, 30.0f, 128.0f, 64.0f,
         true},
        {"mirrored", [&] { sprite->SetFlipVertical(true); }, -40.0f, 30.0f, 128.0f, -64.0f, true},
        {"tilted out of the plane",
         [&] {
             // Entry 6 gives the second column a z part, so the quad's height now runs partly into
             // depth. The position stays the same, which leaves the tilt as the one difference
             // from the step before.
             Math::Matrix4x4 tilted = Math::Matrix4x4::Translation(-40.0f, 30.0f, 0.0f);
             tilted.m[6] = 0.25f;
             samePlace->SetTransformation(tilted);
         },
         -40.0f, 30.0f, 128.0f, -64.0f, true},
        {"level again", [&] { samePlace->SetTransformation(Math::Matrix4x4::Translation(-40.0f, 30.0f, 0.0f)); },
         -40.0f, 30.0f, 128.0f, -64.0f, true},
        {"box given", [&] { sprite->GetBoundingVolume().SetBox(farBox); }, 0, 0, 0, 0, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        scene->UpdateAsCurrent(0.016f);
        scene->RenderFromCamera(camera, viewport);
        Queue().Clear();
        companion->Render();
        sprite->Render();
        // The companion accounts for one item in each step, so a culled sprite shows as a count of
        // 1. It is rendered first, which puts the sprite's item at index 1.
        ASSERT_EQ(Queue().GetBlendedItems().size(), step.seen ? 2u : 1u);
        if (!step.seen)
            continue;
        const Math::Matrix4x4& world = Queue().GetBlendedItems()[1].worldMatrix;
        EXPECT_EQ(world.m[0], step.width);
        EXPECT_EQ(world.m[5], step.height);
        EXPECT_EQ(world.m[12], step.x);
        EXPECT_EQ(world.m[13], step.y);
        // The expected matrix is the parent's world matrix with its first column scaled by the
        // width and its second by the height. It is compared by bytes because a mirrored height
        // turns the zeros of the second column into -0, which an ordinary comparison would take
        // for +0.
        Math::Matrix4x4 drawing = sprite->GetParent()->GetStoredWorldMatrix();
        for (int row = 0; row < 4; ++row) {
            drawing.m[row] *= step.width;
            drawing.m[4 + row] *= step.height;
        }
        EXPECT_EQ(std::memcmp(world.m, drawing.m, sizeof drawing.m), 0);
    }
}

// A sprite whose parent only moved keeps what it knew of the first three
// columns of its drawing matrix: the short form's answer for them holds, but
// the new place must fit too (a depth of -0 or a fourth entry other than 1
// does not), and a box transformed by someone else since knows nothing of
// the sprite's last matrix. Its items keep every entry of the matrix, and
// the depth it takes the origin to.
TEST_F(SpriteRendering, AMovedSpriteKeepsTheEntriesOfItsNewPlace) {
    SmartPointer<Engine::Camera> camera = SceneTest::StoreCameraFrustum(*scene, kScreenWidth, kScreenHeight);
    SmartPointer<Engine::Viewport> viewport = new Engine::Viewport(0, 0, kScreenWidth, kScreenHeight, 0);
    scene->UpdateAsCurrent(0.016f);
    scene->RenderFromCamera(camera, viewport);
    SmartPointer<Sprite> sprite = new Sprite({MakeAnimation(1, 0.1f, sheet)});
    // Without a parent of its own the holder's world matrix is its
    // transformation, bit for bit, -0 included.
    SmartPointer<Engine::TransformationGroup> holder = new Engine::TransformationGroup();
    holder->AddChild(sprite);
    SmartPointer<Sprite> companion = new Sprite({MakeAnimation(1, 0.1f, sheet)});

    // Works out the matrix a 64 by 32 frame is drawn with at a placement: the first column times
    // the width, the second times the height, while the third and the translation stay as they
    // are.
    const auto drawingAt = [](const Math::Matrix4x4& placement) {
        Math::Matrix4x4 drawing = placement;
        for (int row = 0; row < 4; ++row) {
            drawing.m[row] *= 64.0f;
            drawing.m[4 + row] *= 32.0f;
        }
        return drawing;
    };
    // Varies just the translation's x, its depth and the fourth entry. The first three columns
    // stay those of a plain translation, which is what lets the sprite reuse its earlier answer
    // for them.
    const auto placeAt = [](float x, float depth, float w) {
        Math::Matrix4x4 place = Math::Matrix4x4::Translation(x, 20.0f, depth);
        place.m[15] = w;
        return place;
    };
    // Here the second column itself changes, so the answer kept for the first three columns no
    // longer holds.
    Math::Matrix4x4 tilted = placeAt(16.0f, 0.0f, 1.0f);
    tilted.m[6] = 0.25f;

    // Each row starts from the state the row before left behind. The rows that return to a depth
    // of 0 or a fourth entry of 1 check that the sprite recovers after a place that did not fit.
    const struct {
        const char* change;
        Math::Matrix4x4 placement;
        std::function<void()> before;
    } steps[] = {
        {"first frame", placeAt(10.0f, 0.0f, 1.0f), [] {}},
        {"moved", placeAt(11.0f, 0.0f, 1.0f), [] {}},
        {"moved to a depth of -0", placeAt(12.0f, -0.0f, 1.0f), [] {}},
        {"moved back into the plane", placeAt(13.0f, 0.0f, 1.0f), [] {}},
        {"moved with a fourth entry of 2", placeAt(14.0f, 0.0f, 2.0f), [] {}},
        {"moved with a fourth entry of 1", placeAt(15.0f, 0.0f, 1.0f), [] {}},
        {"tilted, its box transformed by the tilted matrix before",
         tilted,
         [&] {
             // Runs before the holder takes the tilted placement. The box has then already met the
             // matrix the sprite is about to use, while the sprite has not. If the sprite took the
             // box's unchanged matrix as a sign that its own was unchanged, it would draw by an
             // outdated answer.
             sprite->GetBoundingVolume().Transform(drawingAt(tilted));
             sprite->GetBoundingVolume().GetFirstWorldCorner();
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.before();
        holder->SetTransformation(step.placement);
        // The holder is not part of the scene, so a scene update would not reach it and it has to
        // be updated by itself.
        holder->Update(0.016f);
        Queue().Clear();
        companion->Render();
        sprite->Render();
        ASSERT_EQ(Queue().GetBlendedItems().size(), 2u);
        const Engine::RenderItem& item = Queue().GetBlendedItems()[1];
        const Math::Matrix4x4 drawing = drawingAt(step.placement);
        EXPECT_EQ(std::memcmp(item.worldMatrix.m, drawing.m, sizeof drawing.m), 0);
        // The depth is the z the matrix takes the origin to: +0 for a -0.
        Math::Vector3D origin;
        Math::Matrix4x4::TransformPoint(origin, drawing, Math::Vector3D(0.0f, 0.0f, 0.0f));
        // Compared by bytes, since +0 and -0 are equal as floats and the test is about telling
        // them apart.
        EXPECT_EQ(std::memcmp(&item.depth, &origin.z, sizeof origin.z), 0);
    }
}

// Writes the object through WriteObject, the counterpart of ReadObjectAs, and copies the bytes out
// because the file and its buffer end with this function.
std::vector<uint8_t> Saved(const Core::Object& object) {
    Core::MemoryFile file;
    file.WriteObject(&object);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// EXPECT is used here because a fatal ASSERT needs a function returning void. The result may
// therefore be null, and callers that go on to use it assert it first.
SmartPointer<Sprite> LoadedSprite(const std::vector<uint8_t>& bytes) {
    Core::MemoryFile file(bytes.data(), bytes.size());
    SmartPointer<Sprite> sprite = file.ReadObjectAs<Sprite>();
    EXPECT_FALSE(file.HasFailed());
    return sprite;
}

// Overwrites four bytes in place, lowest byte first, so 2 becomes 02 00 00 00. The vector is not
// grown: offset + 4 must lie within it.
void PutUint32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

// The sprite's stream ends with frameIndex, animationIndex and six flags.
constexpr size_t kFrameIndexFromEnd = 14;
// Counted back from the end of the stream: six one-byte flags and the four bytes of this index
// make 10, and the four bytes of the frame index before it make 14. A field added to the end of
// the sprite's stream shifts both constants.
constexpr size_t kAnimationIndexFromEnd = 10;

// The first animation is listed twice, and after loading entries 0 and 2 must again be one object,
// not two equal ones.
TEST(SpriteStream, RoundTripIsByteExactAndSharesRepeatedAnimations) {
    SmartPointer<SpriteAnimation> walk = MakeAnimation(4, 0.1f, nullptr, "walk");
    walk->SetLoopStartingFrame(1);
    SmartPointer<Sprite> sprite = PlayingSprite({walk, MakeAnimation(2, 0.25f, nullptr, "jump"), walk});
    sprite->SetCurrentAnimationIndex(1, false);
    // 0.3 is past the 0.25 duration, so the sprite is saved on frame 1 and a loader that dropped
    // the frame index would be noticed.
    sprite->Update(0.3f);
    sprite->SetFlipVertical(true);
    sprite->SetAnimationSpeed(1.5f);
    sprite->SetModulationColor(Math::Color(0.5f, 0.25f, 1.0f, 0.75f));
    sprite->SetName("hero");

    const std::vector<uint8_t> bytes = Saved(*sprite);
    SmartPointer<Sprite> loaded = LoadedSprite(bytes);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetAnimationsCount(), 3u);
    EXPECT_EQ(loaded->GetAnimation(0).Get(), loaded->GetAnimation(2).Get());
    EXPECT_EQ(loaded->GetAnimation(0)->GetLoopStartingFrame(), 1);
    EXPECT_EQ(loaded->GetCurrentAnimationName(), "jump");
    EXPECT_EQ(loaded->GetCurrentFrameIndex(), 1u);
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_TRUE(loaded->GetFlipVertical());
    // Saving the loaded sprite again also covers what is not read back one by one, such as the
    // speed, the colour and the name.
    EXPECT_EQ(Saved(*loaded), bytes);
}

// The animation index is put right first, and the frame index is then judged by the animation that
// results. A frame of 3 stays valid when the animation falls back to 0, which has four frames,
// while a frame of 2 becomes 0 in animation 1, which has two. The largest value would read as -1
// if it were treated as signed and pass a plain upper check.
TEST(SpriteStream, IndicesThatNameNothingBecomeZero) {
    SmartPointer<Sprite> sprite = PlayingSprite({MakeAnimation(4, 0.1f), MakeAnimation(2, 0.1f)});
    const std::vector<uint8_t> good = Saved(*sprite);
    const struct {
        const char* name;
        uint32_t animationIndex;
        uint32_t frameIndex;
        uint32_t expectedAnimation;
        uint32_t expectedFrame;
    } cases[] = {
        {"animation past the list", 2, 1, 0, 1},
        {"largest animation index", 0xFFFFFFFF, 3, 0, 3},
        {"frame past the current animation", 1, 2, 1, 0},
        {"largest frame index", 0, 0xFFFFFFFF, 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Patches a fresh copy for each case, so that one case's indices do not leak into the
        // next.
        std::vector<uint8_t> bytes = good;
        PutUint32(bytes, bytes.size() - kAnimationIndexFromEnd, test.animationIndex);
        PutUint32(bytes, bytes.size() - kFrameIndexFromEnd, test.frameIndex);
        SmartPointer<Sprite> loaded = LoadedSprite(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetCurrentAnimationIndex(), test.expectedAnimation);
        EXPECT_EQ(loaded->GetCurrentFrameIndex(), test.expectedFrame);
        ASSERT_NE(loaded->GetCurrentFrame(), nullptr);
        // Each update is longer than a frame's duration, so six of them go past the end of either
        // animation; the index must stay within the frames throughout the wrap.
        for (int step = 0; step < 6; ++step)
            loaded->Update(0.2f);
        EXPECT_LT(loaded->GetCurrentFrameIndex(), loaded->GetAnimation(test.expectedAnimation)->GetFramesCount());
    }
}

// Each end is clamped by itself into 0 to count - 1, and the two are not put in order: 7 and -3
// with four frames become 3 and 0. Without frames that upper limit would be -1, so both ends
// become 0.
TEST(SpriteStream, ALoadedLoopRangeIsClampedIntoTheFrames) {
    const struct {
        uint32_t frames;
        int32_t loopStart;
        int32_t loopEnd;
        int32_t expectedStart;
        int32_t expectedEnd;
    } cases[] = {
        {4, 1, 2, 1, 2}, {4, 7, -3, 3, 0}, {4, -2147483647 - 1, 2147483647, 0, 3}, {0, 5, 5, 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.loopStart << " " << test.loopEnd);
        SmartPointer<SpriteAnimation> animation = MakeAnimation(test.frames, 0.1f);
        animation->SetLoopStartingFrame(test.loopStart);
        animation->SetLoopEndingFrame(test.loopEnd);
        const std::vector<uint8_t> bytes = Saved(*animation);
        Core::MemoryFile file(bytes.data(), bytes.size());
        SmartPointer<SpriteAnimation> loaded = file.ReadObjectAs<SpriteAnimation>();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetLoopStartingFrame(), test.expectedStart);
        EXPECT_EQ(loaded->GetLoopEndingFrame(), test.expectedEnd);
        EXPECT_EQ(loaded->GetFramesCount(), test.frames);
    }
}

// Loading into an animation that has drawn replaces its frames, frame size
// and sheet: the cell matrices worked out before must not be used again,
// here for a sheet that is gone.
TEST(SpriteStream, LoadingIntoAnAnimationMakesItsCellMatricesAgain) {
    SmartPointer<SizedTexture> sheet = new SizedTexture("sheet", 256, 128);
    SmartPointer<SpriteAnimation> animation = MakeAnimation(1, 0.1f, sheet.Get());
    // Asking for the matrix makes the animation work it out and keep it, as drawing would: 64 /
    // 256 = 0.25. Without this call there would be nothing outdated for the load to drop.
    EXPECT_EQ(animation->GetCellMatrix(0).m[0], 0.25f);

    Core::MemoryFile stream;
    // The stream describes one frame, column 3 of row 0, then the names, the loop range 0 to 1 and
    // a cell size of 128 by 64. It goes straight to Load, so it has no class name in front. The
    // count of 2 checked below shows that the loaded frame joins the one the animation already
    // had.
    stream << uint32_t(1) << uint32_t(3) << uint32_t(0) << 0.1f << "walk" << "" << int32_t(0) << int32_t(1)
           << int32_t(128) << int32_t(64);
    animation->Load(stream);
    ASSERT_FALSE(stream.HasFailed());
    ASSERT_EQ(animation->GetFramesCount(), 2u);
    // With no sheet to take a size from, both cells fall back to the whole picture, which is the
    // identity matrix; the 0.25 kept from before must not show up.
    EXPECT_FALSE(animation->GetTexture());
    for (uint32_t frame = 0; frame < 2; ++frame)
        EXPECT_TRUE(animation->GetCellMatrix(frame).HasSameBits(Math::Matrix4x4::Identity())) << frame;
}

// Two ways of having nothing to show: a list without animations, and an animation without frames.
// The same calls are made on both, and each has to return without reaching for a frame. No scene
// graph is made here, so Render has no queue to submit to either.
TEST(SpriteStream, ASpriteWithoutAnimationsOrFramesDoesNothing) {
    // The smart pointer owns the temporary sprite until the whole expression is done, which is
    // long enough for its bytes to be copied.
    SmartPointer<Sprite> loaded = LoadedSprite(Saved(*SmartPointer<Sprite>(new Sprite())));
    SmartPointer<Sprite> frameless = PlayingSprite({MakeAnimation(0, 0.1f)});
    for (Sprite* sprite : {loaded.Get(), frameless.Get()}) {
        sprite->SetPlaying(true);
        sprite->Update(1.0f);
        sprite->Render();
        sprite->GoToFirstFrame(true);
        sprite->GoToLastFrame(true);
        sprite->SetCurrentFrameIndex(0, true);
        sprite->SetCurrentAnimationName("any", true);
        EXPECT_EQ(sprite->GetCurrentFrame(), nullptr);
        EXPECT_FALSE(sprite->IsEndOfAnimation());
        Math::BoundingBox box;
        // A value the sprite would not write by itself, so that an untouched box can be
        // recognised: without a frame there is no size, and the caller's box must be left as it
        // was.
        box.corners[0] = Math::Vector3D(7.0f, 7.0f, 7.0f);
        sprite->GetWorldBoundingBox(box);
        EXPECT_EQ(box.corners[0].x, 7.0f);
    }
    EXPECT_EQ(loaded->GetCurrentAnimationName(), "");
    // Asking an empty list for an animation gives a null pointer and does not read past the list.
    EXPECT_FALSE(loaded->GetAnimation(0));
    // The registry's sprite starts black.
    EXPECT_EQ(loaded->GetModulationColor().r, 0.0f);
}

// Sheets load through the renderer's texture cache from the resource base
// path; without a rendering application that path is empty.
using SpriteSheetStream = RenderingTest::RendererFixture;

// Both kinds of slash separate components, and the directories before the last one are dropped.
// The texture is then asked for by the base path, a backslash and that component. A last component
// of dots, or none at all, names no file, so no texture is loaded.
TEST_F(SpriteSheetStream, OnlyTheStoredNamesLastComponentIsLoaded) {
    const struct {
        const char* stored;
        const char* loaded;
    } cases[] = {
        {"ship.png", "\\ship.png"},
        {"..\\..\\etc\\passwd", "\\passwd"},
        {"/etc/passwd", "\\passwd"},
        {"sheets/..", nullptr},
        {".", nullptr},
        {"", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stored);
        // An animation stream written by hand: saving would store only the
        // last component already.
        SmartPointer<SpriteAnimation> loaded;
        {
            Core::MemoryFile stream;
            // The class name and the numbers around it are the header ReadObjectAs expects; the
            // animation's own data starts at the frame count of 0. The stored sheet name sits
            // between the animation's name and the loop range, which is followed by the cell size.
            stream << uint8_t(1) << "Engine::SpriteAnimation" << int32_t(1) << uint32_t(0) << "walk"
                   << test.stored << int32_t(0) << int32_t(0) << int32_t(64) << int32_t(32);
            loaded = stream.ReadObjectAs<SpriteAnimation>();
            // A sheet name that is turned down does not count as a stream failure: the animation
            // still loads, just without a texture.
            EXPECT_FALSE(stream.HasFailed());
        }
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetName(), "walk");
        // Leaves the loop body early, because the file name below can be read only from a texture
        // that exists.
        if (!test.loaded) {
            EXPECT_FALSE(loaded->GetTexture());
            continue;
        }
        ASSERT_TRUE(loaded->GetTexture());
        EXPECT_STREQ(loaded->GetTexture()->GetFileName(), test.loaded);
    }
}

}  // namespace
