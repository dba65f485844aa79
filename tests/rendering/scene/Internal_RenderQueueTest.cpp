/*
 * Checks how the render queue sorts submitted items into lists and which renderer calls a flush
 * makes from them. One group of tests submits items and reads the queue's lists and reference
 * counts. The other flushes against a recording renderer and compares its call log and draw
 * records with expected sequences, assembled pass by pass from small helpers. Items are told apart
 * after sorting by a number stored in a colour channel, since the colour reaches the draw record
 * unchanged. Viewport count and index on the scene decide what happens to overlay items, so tests
 * that set them depend on the order of those calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Engine_TextRenderContext.h"
#include "Internal_RenderQueue.h"
#include "SceneFixture.h"
#include "SceneTestSupport.h"

namespace {

using Core::SmartPointer;
using Engine::RenderItem;
using Engine::RenderQueue;
using SceneTest::Append;
using SceneTest::Calls;
using SceneTest::MakeTexture;
using SceneTest::QuadGeometry;
using SceneTest::SpriteItem;

// Both parts cover indices 0 to 2, and three vertices are added but no indices, which is enough
// for tests that look at routing, sorting and logged calls. The one local part is changed and
// added again, so the two parts differ only in their blended flag: with (false, true), part 0 is
// opaque and part 1 blended.
SmartPointer<Engine::Mesh> MeshWithParts(bool firstBlended, bool secondBlended) {
    SmartPointer<Engine::Mesh> mesh = new Engine::Mesh();
    Engine::MeshPart part;
    part.firstIndex = 0;
    part.lastIndex = 2;
    part.blended = firstBlended;
    mesh->AddPart(part);
    part.blended = secondBlended;
    mesh->AddPart(part);
    for (int i = 0; i < 3; ++i)
        mesh->AddVertex(Math::Vector3D(static_cast<float>(i), 0.0f, 0.0f));
    return mesh;
}

// The item holds its own references to mesh and effect while it lives. Tests that count references
// therefore have to let the item go out of scope first, or count it in. The effect may be null,
// and a part of -1 names no part.
RenderItem MeshItem(Engine::Mesh* mesh, int32_t part, Renderer::Effect* effect) {
    RenderItem item;
    item.mesh = mesh;
    item.meshPart = part;
    item.effect = effect;
    return item;
}

// The count is in vertices, not floats, so two vertices need six floats. The item stores the bare
// pointer, and the array therefore has to stay alive until the last flush that draws the item.
RenderItem LineItem(const float* points, int32_t count) {
    RenderItem item;
    item.primitiveType = 1;
    item.vertexArray = points;
    item.vertexCount = count;
    return item;
}

// An opaque effect of one state kind, so that its save, apply and restore
// are each one call.
SmartPointer<Renderer::Effect> OpaqueEffect() {
    SmartPointer<Renderer::Effect> effect = new Renderer::Effect();
    SmartPointer<Renderer::Technique> technique = new Renderer::Technique();
    SmartPointer<Renderer::Pass> pass = new Renderer::Pass();
    // With the depth buffer as the one state, saving and applying the effect logs
    // GetDepthBufferState and SetDepthBufferState. The screen object test asserts exactly that
    // pair before it builds on it.
    pass->AddState(new Renderer::DepthBufferState());
    technique->AddPass(pass);
    technique->CollectDefaultStates();
    effect->AddTechnique(technique);
    return effect;
}

using RenderQueueRouting = SceneTest::SceneFixture;

TEST_F(RenderQueueRouting, BatchedItemGetsTheSpriteEffectAndTheBatchingMesh) {
    SmartPointer<Renderer::ITexture> texture = MakeTexture("sprite");
    RenderItem item = SpriteItem(texture, 0.0f, 0.0f, 0.0f);
    // The item starts with an opaque effect and an opaque mesh of its own. If those decided the
    // routing it would land in the opaque list, so finding it in the blended list shows that the
    // sprite effect and batching mesh were put in first.
    item.effect = OpaqueEffect();
    item.mesh = MeshWithParts(false, false);
    Queue().SubmitItem(item);

    // The caller's own item is changed before it is copied.
    EXPECT_EQ(item.effect.Get(), Queue().GetSpriteEffect().Get());
    EXPECT_EQ(item.mesh.Get(), Queue().GetBatchingMesh().Get());
    ASSERT_EQ(Queue().GetBlendedItems().size(), 1u);
    EXPECT_TRUE(Queue().GetOpaqueItems().empty());
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
    EXPECT_EQ(Queue().GetBlendedItems()[0].effect.Get(), Queue().GetSpriteEffect().Get());
    EXPECT_EQ(Queue().GetBlendedItems()[0].texture.Get(), texture.Get());
}

TEST_F(RenderQueueRouting, BatchedOverlayItemIsKeptOnlyInTheLastViewport) {
    SmartPointer<Renderer::ITexture> texture = MakeTexture("hud");
    scene->SetViewportCount(2);
    scene->SetCurrentViewportIndex(0);
    RenderItem item = SpriteItem(texture, 0.0f, 0.0f, 0.0f);
    item.overlay = true;
    // With two viewports and index 0 current, the overlay item is dropped altogether: it does not
    // fall back to the blended list either.
    Queue().SubmitItem(item);
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
    EXPECT_TRUE(Queue().GetBlendedItems().empty());

    // Index 1 of 2 is the last viewport, so the very same item is now accepted. The item can be
    // submitted again because a refused submission leaves it an overlay item.
    scene->SetCurrentViewportIndex(1);
    Queue().SubmitItem(item);
    ASSERT_EQ(Queue().GetOverlayItems().size(), 1u);
    EXPECT_TRUE(Queue().GetBlendedItems().empty());
}

TEST_F(RenderQueueRouting, WithoutViewportCountTheSingleViewportIsTheLast) {
    // This runs before a viewport count has been set. With a count of 3, index 1 is then not the
    // last and index 2 is, so the last index is the count minus one.
    EXPECT_TRUE(RenderQueue::IsLastViewport());
    scene->SetViewportCount(3);
    scene->SetCurrentViewportIndex(1);
    EXPECT_FALSE(RenderQueue::IsLastViewport());
    scene->SetCurrentViewportIndex(2);
    EXPECT_TRUE(RenderQueue::IsLastViewport());
}

TEST_F(RenderQueueRouting, MeshLessItemsKeepOnlyPointsAndLines) {
    const float points[6] = {0, 0, 0, 1, 1, 0};
    // Without a mesh, primitive types 1 and 0 are kept and go to the blended list, while 4, 5 and
    // 2 are dropped silently. None of them reaches the opaque list, even though these items name
    // no transparent effect.
    const struct {
        int32_t primitiveType;
        size_t blendedCount;
    } cases[] = {{4, 0}, {5, 0}, {2, 0}, {1, 1}, {0, 1}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.primitiveType);
        RenderItem item = LineItem(points, 2);
        item.primitiveType = test.primitiveType;
        Queue().SubmitItem(item);
        EXPECT_EQ(Queue().GetBlendedItems().size(), test.blendedCount);
        EXPECT_TRUE(Queue().GetOpaqueItems().empty());
        // The queue lives as long as the test, so each case has to empty it for the next case's
        // count to stand alone.
        Queue().Clear();
    }
}

TEST_F(RenderQueueRouting, MeshItemsGoByPartAndEffectTransparency) {
    SmartPointer<Engine::Mesh> mesh = MeshWithParts(false, true);
    SmartPointer<Renderer::Effect> opaque = OpaqueEffect();
    SmartPointer<Renderer::Effect> transparent = Renderer::Effect::CreateTransparentEffect();
    // One transparent ingredient is enough for the blended list: either the part is blended or the
    // effect is transparent. A missing effect and a part of -1 both count as opaque, so neither
    // may be looked up without a check when the list is chosen.
    const struct {
        const char* name;
        int32_t part;
        Renderer::Effect* effect;
        bool opaqueList;
    } cases[] = {
        {"opaque part, opaque effect", 0, opaque, true},
        {"opaque part, transparent effect", 0, transparent, false},
        {"blended part, opaque effect", 1, opaque, false},
        {"opaque part, no effect", 0, nullptr, true},
        {"no part, opaque effect", -1, opaque, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RenderItem item = MeshItem(mesh, test.part, test.effect);
        Queue().SubmitItem(item);
        EXPECT_EQ(Queue().GetOpaqueItems().size(), test.opaqueList ? 1u : 0u);
        EXPECT_EQ(Queue().GetBlendedItems().size(), test.opaqueList ? 0u : 1u);
        Queue().Clear();
    }
}

TEST_F(RenderQueueRouting, ParticleItemsTakeTheParticleEffectButTheSubmittedTransparencyDecides) {
    SmartPointer<Engine::Mesh> mesh = MeshWithParts(false, false);
    // The stored copy ends up with the particle effect, yet the item stays in the opaque list,
    // because the choice follows the effect and part it was submitted with. Swapping the effect
    // before choosing the list would change where such items go.
    RenderItem item = MeshItem(mesh, 0, OpaqueEffect());
    item.particle = true;
    Queue().SubmitItem(item);
    ASSERT_EQ(Queue().GetOpaqueItems().size(), 1u);
    EXPECT_EQ(Queue().GetOpaqueItems()[0].effect.Get(),
              static_cast<Renderer::Effect*>(Queue().GetParticleEffect().Get()));

    // This item has neither mesh nor texture and is still kept, unlike the mesh-less triangles of
    // the routing table. The fixture's default single viewport counts as the last one, so the
    // overlay flag does not get it dropped.
    RenderItem overlay;
    overlay.particle = true;
    overlay.overlay = true;
    Queue().SubmitItem(overlay);
    ASSERT_EQ(Queue().GetOverlayItems().size(), 1u);
    EXPECT_EQ(Queue().GetOverlayItems()[0].effect.Get(),
              static_cast<Renderer::Effect*>(Queue().GetParticleEffect().Get()));
}

TEST_F(RenderQueueRouting, SubmittingTwiceStoresTwoCopiesWithTheirOwnReferences) {
    SmartPointer<Engine::Mesh> mesh = MeshWithParts(false, false);
    SmartPointer<Renderer::Effect> effect = OpaqueEffect();
    {
        // The block ends the item's life before anything is counted. What remains is the test's
        // own pointer plus the two stored copies, which makes 3 for the mesh, and 1 once the queue
        // is cleared.
        RenderItem item = MeshItem(mesh, 0, effect);
        Queue().SubmitItem(item);
        Queue().SubmitItem(item);
    }
    EXPECT_EQ(Queue().GetOpaqueItems().size(), 2u);
    EXPECT_EQ(mesh->GetReferenceCount(), 3);
    Queue().Clear();
    EXPECT_EQ(mesh->GetReferenceCount(), 1);
    EXPECT_EQ(effect->GetReferenceCount(), 1);
}

// The blended list counts its copies' references in bulk; whichever way the
// list goes, each copy must hold exactly one reference to its effect, mesh
// and texture until it is cleared.
TEST_F(RenderQueueRouting, BlendedCopiesHoldOneReferenceEachUntilCleared) {
    // The depths field is how many different z values the items cycle through. The two flags
    // choose whether the list is drawn and whether it is read back before it is cleared, so that
    // references are checked along each of those ways through the list.
    struct Case {
        int depths;
        bool flush;
        bool readBack;
    };
    // 40 depths are more than the list keeps apart, so it turns into one
    // array part-way through.
    const Case cases[] = {{3, false, false}, {3, true, false}, {3, true, true}, {40, false, false}, {40, true, true}};
    SmartPointer<Engine::Mesh> mesh = MeshWithParts(true, true);
    SmartPointer<Renderer::Effect> effect = OpaqueEffect();
    SmartPointer<Renderer::ITexture> textures[] = {MakeTexture("a"), MakeTexture("b")};
    Renderer::Effect* spriteEffect = Queue().GetSpriteEffect();
    Engine::Mesh* batchingMesh = Queue().GetBatchingMesh();
    // The queue keeps references of its own to these two objects, so their counts do not start at
    // 1. Taking the starting value here lets the later checks add just the number of sprites.
    const int32_t spriteEffectAlone = spriteEffect->GetReferenceCount();
    const int32_t batchingMeshAlone = batchingMesh->GetReferenceCount();
    const float points[] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depths);
        // Sprites in runs of two, two and three on one texture; mesh items
        // with their own effect and lines with no references between them.
        int copiesOf[2] = {0, 0};
        int meshCopies = 0;
        // The loop repeats a pattern of nine: seven sprites, a mesh item, a line. Over 120 items
        // that gives 13 whole rounds and three more sprites, so 94 sprites, 13 mesh items and 13
        // lines. The lines hold no references and appear in none of the counts.
        for (int i = 0; i < 120; ++i) {
            const float z = float(i % c.depths);
            if (i % 9 == 8) {
                RenderItem line = LineItem(points, 2);
                line.worldMatrix = Math::Matrix4x4::Translation(0.0f, 0.0f, z);
                Queue().SubmitItem(line);
            } else if (i % 9 == 7) {
                RenderItem item = MeshItem(mesh, 0, effect);
                item.worldMatrix = Math::Matrix4x4::Translation(0.0f, 0.0f, z);
                Queue().SubmitItem(item);
                ++meshCopies;
            } else {
                // Remainders 0, 1, 4 and 5 give the first texture and 2, 3 and 6 the second. Over
                // the 120 items that makes 54 and 40 copies, and the change of texture breaks up
                // neighbours that could otherwise be counted together.
                const int which = (i % 9) / 2 % 2;
                RenderItem item = SpriteItem(textures[which], 0.0f, 0.0f, z);
                Queue().SubmitItem(item);
                ++copiesOf[which];
            }
        }
        // Drawing leaves the last texture in the sprite effect's slot, so the
        // textures are counted only while nothing has been drawn.
        const auto expectCopies = [&](int sprites, int meshes) {
            EXPECT_EQ(spriteEffect->GetReferenceCount(), spriteEffectAlone + sprites);
            EXPECT_EQ(batchingMesh->GetReferenceCount(), batchingMeshAlone + sprites);
            // The 1 is the test's own smart pointer. Mesh and effect of the mesh items are not
            // known to the queue otherwise, so their counts must fall back to exactly 1 after the
            // clear.
            EXPECT_EQ(effect->GetReferenceCount(), 1 + meshes);
            EXPECT_EQ(mesh->GetReferenceCount(), 1 + meshes);
        };
        const int sprites = copiesOf[0] + copiesOf[1];
        expectCopies(sprites, meshCopies);
        EXPECT_EQ(textures[0]->GetReferenceCount(), 1 + copiesOf[0]);
        EXPECT_EQ(textures[1]->GetReferenceCount(), 1 + copiesOf[1]);
        // The texture counts above are taken before this flush on purpose. Effect and mesh counts
        // are compared again afterwards, since drawing and reading back may reorder or rebuild the
        // list but must neither drop nor add a reference.
        if (c.flush)
            Queue().Flush();
        if (c.readBack) {
            EXPECT_EQ(Queue().GetBlendedItems().size(), 120u);
        }
        expectCopies(sprites, meshCopies);
        Queue().Clear();
        // After a flush the sprite effect still holds the last texture it drew with, and clearing
        // the queue does not take it out. Without emptying the slot by hand, one of the textures
        // would stay at a count of 2 in the flushed cases.
        spriteEffect->SetTexture(Renderer::Effect::kUnit0TextureSlot, nullptr);
        expectCopies(0, 0);
        EXPECT_EQ(textures[0]->GetReferenceCount(), 1);
        EXPECT_EQ(textures[1]->GetReferenceCount(), 1);
    }
}

TEST(RenderQueue, QueueThatGoesReleasesTheCopiesItHolds) {
    SmartPointer<Renderer::ITexture> texture = MakeTexture("sprite");
    {
        // No fixture is used, so the queue's lifetime is the block. Fifty sprites over four depths
        // plus the test's pointer make 51 references, and since nothing calls Clear here, it is
        // the destructor that has to bring the count back to 1.
        RenderQueue queue;
        for (int i = 0; i < 50; ++i) {
            RenderItem item = SpriteItem(texture, 0.0f, 0.0f, float(i % 4));
            queue.SubmitItem(item);
        }
        EXPECT_EQ(texture->GetReferenceCount(), 51);
    }
    EXPECT_EQ(texture->GetReferenceCount(), 1);
}

TEST_F(RenderQueueRouting, BackgroundQuadNeedsATextureAndThenTakesTheQuadEffect) {
    SmartPointer<Renderer::Effect> own = OpaqueEffect();
    Engine::TextRenderContext quad;
    quad.effect = own;
    // A quad without a texture is refused before anything is written to it, so it keeps its own
    // effect. Once it has a texture, the quad effect replaces that effect in the caller's quad as
    // well as in the stored copy.
    Queue().SubmitTextRenderContext(quad);
    EXPECT_TRUE(Queue().GetBackgroundQuads().empty());
    EXPECT_EQ(quad.effect.Get(), own.Get());

    quad.texture = MakeTexture("background");
    Queue().SubmitTextRenderContext(quad);
    ASSERT_EQ(Queue().GetBackgroundQuads().size(), 1u);
    EXPECT_EQ(quad.effect.Get(), Queue().GetQuadEffect().Get());
    EXPECT_EQ(Queue().GetBackgroundQuads()[0].effect.Get(), Queue().GetQuadEffect().Get());
}

TEST_F(RenderQueueRouting, OnlyRenderableScreenObjectsAreKept) {
    SmartPointer<Engine::TextRenderContext> object = new Engine::TextRenderContext();
    Queue().SubmitScreenObject(object);
    Queue().SubmitScreenObject(nullptr);
    EXPECT_TRUE(Queue().GetScreenObjects().empty());
    // The effect is the only thing that changes between the refused and the accepted submission,
    // so it is what makes a screen object renderable here. A null object is ignored, not stored.
    object->effect = Renderer::Effect::CreateQuadEffect();
    Queue().SubmitScreenObject(object);
    EXPECT_EQ(Queue().GetScreenObjects().size(), 1u);
    // Clear leaves the frame's screen objects alone.
    Queue().Clear();
    EXPECT_EQ(Queue().GetScreenObjects().size(), 1u);
    Queue().ClearScreenObjects();
    EXPECT_TRUE(Queue().GetScreenObjects().empty());
    EXPECT_EQ(object->GetReferenceCount(), 1);
}

TEST_F(RenderQueueRouting, OverlayItemsAreClearedOnlyInTheLastViewport) {
    RenderItem overlay = SpriteItem(MakeTexture("hud"), 0.0f, 0.0f, 0.0f);
    overlay.overlay = true;
    // The item goes in while the single default viewport is the last one. Only then are two
    // viewports declared, so that the first Clear runs in viewport 0 and must keep the overlay
    // list, and the second in viewport 1 and must empty it.
    Queue().SubmitItem(overlay);
    scene->SetViewportCount(2);
    scene->SetCurrentViewportIndex(0);
    Queue().Clear();
    EXPECT_EQ(Queue().GetOverlayItems().size(), 1u);
    scene->SetCurrentViewportIndex(1);
    Queue().Clear();
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
}

TEST(RenderQueue, ConstructedQueueIsCurrentUntilItGoes) {
    {
        RenderQueue queue;
        // Construction alone registers the queue as the current instance, and its destruction sets
        // the instance back to null. Code that asks for the instance after the queue is gone
        // therefore has to cope with null.
        EXPECT_EQ(RenderQueue::GetInstance(), &queue);
        ASSERT_TRUE(queue.GetBatchingMesh());
        const Engine::Mesh& mesh = *queue.GetBatchingMesh();
        ASSERT_EQ(mesh.GetPartCount(), 1);
        // The last index is inclusive: six indices run from 0 to 5, the same range the call logs
        // show as DrawRange(0, 5). The vertices lie half a unit from the origin, so a world matrix
        // scale of 30 gives a sprite 30 units wide.
        EXPECT_EQ(mesh.GetPart(0)->lastIndex, 5);
        EXPECT_TRUE(mesh.GetPart(0)->blended);
        ASSERT_EQ(mesh.GetVertices().size(), 6u);
        EXPECT_EQ(mesh.GetVertices()[2].x, 0.5f);
        EXPECT_EQ(mesh.GetVertices()[4].x, -0.5f);
        EXPECT_EQ(mesh.GetTexCoords()[4].v, 1.0f);
        EXPECT_EQ(mesh.GetIndices().size(), 6u);
        EXPECT_TRUE(queue.GetSpriteEffect()->IsTransparent());
        EXPECT_FALSE(queue.GetLineEffect()->IsTransparent());
        EXPECT_NE(queue.GetLineEffect().Get(), queue.GetPointEffect().Get());
    }
    EXPECT_EQ(RenderQueue::GetInstance(), nullptr);
}

// Builds the expected call log of a flush from pieces, one for each stretch of passes. The passes
// with nothing to draw still set and restore matrices, and the line and point passes still save,
// apply and restore their effects, so a change to any pass shows up in the tests that compare
// whole logs.
class RenderQueueDrawing : public SceneTest::SceneFixture {
protected:
    // The calls of the passes that draw nothing in a flush of only blended
    // items, in order up to the blended pass.
    Calls LeadingEmptyPasses() {
        Calls calls = {"SetViewMatrix", "SetProjectionMatrix", "SetTextureMatrix(0)", "SetProjectionMatrix",
                       "SetViewMatrix"};
        Append(calls, SceneTest::SaveAndApply(*renderer, *Queue().GetLineEffect()));
        Append(calls, SceneTest::Restore(*renderer, *Queue().GetLineEffect()));
        Append(calls, SceneTest::SaveAndApply(*renderer, *Queue().GetPointEffect()));
        Append(calls, SceneTest::Restore(*renderer, *Queue().GetPointEffect()));
        return calls;
    }
    // Sorted quads and viewport screen objects with nothing in them.
    static Calls TrailingEmptyPasses() {
        // Both passes leave the same five calls when empty. None of the five touches the viewport
        // or the scissor, because these passes draw inside whatever viewport is current.
        Calls calls;
        for (int pass = 0; pass < 2; ++pass)
            Append(calls, {"SetViewMatrix", "SetProjectionMatrix", "SetTextureMatrix(0)", "SetProjectionMatrix",
                           "SetViewMatrix"});
        return calls;
    }
    // The overlay pass around what it draws.
    Calls OverlayPass(const Calls& drawn) {
        // The pass saves the scissor, takes the whole 800 by 600 screen, then undoes its steps in
        // reverse: view, projection, viewport, scissor. The viewport put back is written here as
        // the whole screen, so the helper fits only tests that left the viewport at that size. The
        // overlay test with its own viewport spells the calls out instead.
        Calls calls = {"GetScissorState", "SetScissorState", "SetViewport(0, 0, 800, 600)", "SetProjectionMatrix",
                       "SetViewMatrix"};
        Append(calls, drawn);
        Append(calls, {"SetViewMatrix", "SetProjectionMatrix", "SetViewport(0, 0, 800, 600)", "SetScissorState"});
        return calls;
    }
    // DrawItems' calls for one batched sprite.
    Calls SpriteCalls(const std::string& texture) {
        // The order matters to other tests as well as this one. The texture is bound before the
        // effect is saved and applied and unbound after the restore, and the four calls from
        // SetCurrentColor to DrawRange are the part that belongs to one sprite; the shared-pass
        // test searches for exactly that stretch.
        Renderer::Effect& sprite = *Queue().GetSpriteEffect();
        Calls calls = {"SetPrimitiveType(4)", "SetTexture(0, " + texture + ")"};
        Append(calls, SceneTest::SaveAndApply(*renderer, sprite));
        Append(calls, {"SetVertexArray(set)", "SetIndexArray32(set)", "SetNormalArray(null)", "SetColorArray(null)",
                       "SetSecondaryColorArray(null)", "SetTexCoordArray(0, set)", "SetPrimitiveType(4)",
                       "SetCurrentColor", "SetWorldMatrix", "SetTextureMatrix(0)", "DrawRange(0, 5)",
                       "SetVertexArray(null)", "SetIndexArray32(null)", "SetNormalArray(null)", "SetColorArray(null)",
                       "SetSecondaryColorArray(null)", "SetTexCoordArray(0, null)"});
        Append(calls, SceneTest::Restore(*renderer, sprite));
        calls.push_back("SetTexture(0, null)");
        return calls;
    }
    // Flushes a queue holding only blended items and expects the calls of
    // every pass, the blended pass drawing with the calls given.
    void ExpectFlushDrawingBlended(const Calls& blended) {
        Calls expected = LeadingEmptyPasses();
        Append(expected, blended);
        Append(expected, TrailingEmptyPasses());
        Append(expected, OverlayPass({}));
        // The log is cleared right before the flush, so calls made during set-up, such as setting
        // a view matrix, do not count against the expected sequence.
        renderer->ClearLog();
        Queue().Flush();
        EXPECT_EQ(renderer->calls, expected);
    }
};

TEST_F(RenderQueueDrawing, FlushDrawsABatchedSpriteWithTheExactCallSequence) {
    SmartPointer<Renderer::ITexture> texture = MakeTexture("ship");
    RenderItem item = SpriteItem(texture, 10.0f, 20.0f, 0.0f);
    item.color = Math::Color(1.0f, 0.5f, 0.25f, 1.0f);
    Queue().SubmitItem(item);

    ExpectFlushDrawingBlended(SpriteCalls("ship"));

    ASSERT_EQ(renderer->draws.size(), 1u);
    // Matrices are stored by column, so entries 12 and 13 are the x and y of the translation given
    // to the sprite.
    EXPECT_EQ(renderer->draws[0].world.m[12], 10.0f);
    EXPECT_EQ(renderer->draws[0].world.m[13], 20.0f);
    EXPECT_EQ(renderer->draws[0].color.g, 0.5f);
    EXPECT_EQ(renderer->draws[0].texture, "ship");
    // The sprite effect keeps the texture in its slot until the next item.
    EXPECT_EQ(Queue().GetSpriteEffect()->GetTexture(Renderer::Effect::kUnit0TextureSlot).Get(),
              static_cast<Core::Object*>(texture.Get()));
}

// Where the renderer allows it, like sprites in a row share the first one's
// save and apply and the last one's restore; each still sets its own colour
// and matrices. A sprite with another texture ends the run, and the view
// wraps the whole run of identity-view sprites.
TEST_F(RenderQueueDrawing, LikeSpritesInARowShareOnePassWhereTheRendererAllowsIt) {
    SmartPointer<Renderer::ITexture> ship = MakeTexture("ship");
    SmartPointer<Renderer::ITexture> rock = MakeTexture("rock");
    // The seven sprites form four runs: items 0 to 2, then the rock alone, then item 4, then items
    // 5 and 6. Items 4 and 5 have the same texture and still do not share a pass, because the view
    // changes between them.
    const struct {
        Renderer::ITexture* texture;
        bool identityView;
    } submitted[] = {{ship, false}, {ship, false}, {ship, false}, {rock, false}, {ship, false},
                     {ship, true},  {ship, true}};
    for (size_t i = 0; i < std::size(submitted); ++i) {
        // Each z is 0, so the depth sort leaves the sprites in submission order and the runs stay
        // as listed. The x position and the green value carry the index; eighths are exact in a
        // float, so they can be compared for equality later.
        RenderItem item = SpriteItem(submitted[i].texture, float(i), 0.0f, 0.0f);
        item.color.g = float(i) * 0.125f;
        item.identityView = submitted[i].identityView;
        Queue().SubmitItem(item);
    }
    renderer->sharesPass = true;
    renderer->SetViewMatrix(Math::Matrix4x4::Translation(0.0f, 0.0f, -50.0f));

    const Calls geometry = {"SetCurrentColor", "SetWorldMatrix", "SetTextureMatrix(0)", "DrawRange(0, 5)"};
    // Expands the log of one sprite into that of a run. It finds the first per-sprite stretch and
    // inserts a further copy of it for each additional sprite, so a run of 3 has the stretch three
    // times between one save and apply and one restore. A run of 1 comes back unchanged.
    const auto run = [&](const std::string& texture, size_t sprites) {
        Calls calls = SpriteCalls(texture);
        const auto firstGeometry = std::search(calls.begin(), calls.end(), geometry.begin(), geometry.end());
        Calls more;
        for (size_t i = 1; i < sprites; ++i)
            Append(more, geometry);
        calls.insert(firstGeometry + std::ptrdiff_t(geometry.size()), more.begin(), more.end());
        return calls;
    };
    Calls blended = run("ship", 3);
    Append(blended, run("rock", 1));
    Append(blended, run("ship", 1));
    // One view change before the run and one after it serve both identity-view sprites. Switching
    // the view around each sprite would log four calls here instead of two.
    blended.push_back("SetViewMatrix");
    Append(blended, run("ship", 2));
    blended.push_back("SetViewMatrix");
    ExpectFlushDrawingBlended(blended);

    // Every sprite is drawn with its own colour, place and view, in order.
    ASSERT_EQ(renderer->draws.size(), std::size(submitted));
    for (size_t i = 0; i < std::size(submitted); ++i) {
        EXPECT_EQ(renderer->draws[i].world.m[12], float(i));
        EXPECT_EQ(renderer->draws[i].color.g, float(i) * 0.125f);
        EXPECT_EQ(renderer->draws[i].texture, i == 3 ? "rock" : "ship");
        EXPECT_EQ(renderer->draws[i].view.m[14], submitted[i].identityView ? 0.0f : -50.0f);
    }
}

TEST_F(RenderQueueDrawing, MeshLessLineItemIsDrawnWithTheLineEffect) {
    const float points[6] = {0, 0, 0, 10, 0, 0};
    RenderItem item = LineItem(points, 2);
    Queue().SubmitItem(item);

    Renderer::Effect& line = *Queue().GetLineEffect();
    // Compared with a sprite, the line sets no index, normal or texture coordinate arrays and
    // draws with Draw(2), by vertex count. Its texture is null, yet unit 0 is still set before and
    // after, so a texture left bound earlier cannot colour the line.
    Calls blended = {"SetPrimitiveType(1)", "SetTexture(0, null)"};
    Append(blended, SceneTest::SaveAndApply(*renderer, line));
    Append(blended, {"SetWorldMatrix", "SetVertexArray(set)", "SetCurrentColor", "Draw(2)", "SetVertexArray(null)",
                     "SetColorArray(null)"});
    Append(blended, SceneTest::Restore(*renderer, line));
    blended.push_back("SetTexture(0, null)");
    ExpectFlushDrawingBlended(blended);
    ASSERT_EQ(renderer->draws.size(), 1u);
    // This compares addresses, not coordinates: the renderer is handed the caller's own array,
    // with no copy made on the way. That is why the points must outlive the flush.
    EXPECT_EQ(renderer->draws[0].vertices, points);
}

TEST_F(RenderQueueDrawing, IdentityViewItemIsDrawnWithTheIdentityAndTheViewComesBack) {
    const Math::Matrix4x4 view = Math::Matrix4x4::Translation(0.0f, 0.0f, -50.0f);
    renderer->SetViewMatrix(view);
    RenderItem item = SpriteItem(MakeTexture("icon"), 0.0f, 0.0f, 0.0f);
    item.identityView = true;
    Queue().SubmitItem(item);
    Queue().Flush();
    ASSERT_EQ(renderer->draws.size(), 1u);
    // The draw saw no z offset while the renderer ends up with -50 again. Both halves are needed,
    // since a view left at the identity would shift the items drawn after this one.
    EXPECT_EQ(renderer->draws[0].view.m[14], 0.0f);
    EXPECT_EQ(renderer->view.m[14], -50.0f);
}

TEST_F(RenderQueueDrawing, BlendedItemsAreDrawnByWorldZWithTiesInSubmissionOrder) {
    SmartPointer<Renderer::ITexture> texture = MakeTexture("t");
    const struct {
        float z;
        float id;
    } submitted[] = {{0.0f, 1.0f}, {-5.0f, 2.0f}, {3.0f, 3.0f}, {0.0f, 4.0f}};
    for (const auto& entry : submitted) {
        RenderItem item = SpriteItem(texture, 0.0f, 0.0f, entry.z);
        item.color.r = entry.id;
        Queue().SubmitItem(item);
    }
    Queue().Flush();
    // Smaller z is drawn first: -5 (id 2), then the two zeros in the order they came (ids 1 and
    // 4), then 3 (id 3). The stored list is in that order too after the flush, with the depth
    // filled in from the world matrix.
    const float expectedIds[] = {2.0f, 1.0f, 4.0f, 3.0f};
    const float expectedDepths[] = {-5.0f, 0.0f, 0.0f, 3.0f};
    ASSERT_EQ(renderer->draws.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(renderer->draws[i].color.r, expectedIds[i]);
        EXPECT_EQ(Queue().GetBlendedItems()[i].depth, expectedDepths[i]);
    }
}

// A second flush without a clear draws the items of the first, now in their
// drawing order, and those queued since, all by depth again; reading the list
// between the flushes changes nothing.
TEST_F(RenderQueueDrawing, ItemsQueuedAfterAFlushAreDrawnByDepthWithTheRest) {
    SmartPointer<Renderer::ITexture> texture = MakeTexture("t");
    const auto submit = [&](float z, float id) {
        RenderItem item = SpriteItem(texture, 0.0f, 0.0f, z);
        item.color.r = id;
        Queue().SubmitItem(item);
    };
    for (const bool readBetween : {false, true}) {
        SCOPED_TRACE(readBetween ? "list read between the flushes" : "flushed twice");
        submit(0.0f, 1.0f);
        submit(-5.0f, 2.0f);
        submit(3.0f, 3.0f);
        Queue().Flush();
        if (readBetween) {
            ASSERT_EQ(Queue().GetBlendedItems().size(), 3u);
        }
        submit(1.0f, 4.0f);
        submit(-10.0f, 5.0f);
        // Without this the records of the first flush would still be there and the count would be
        // 8, not the 5 items now queued.
        renderer->draws.clear();
        Queue().Flush();
        // The new z of -10 goes in front of what was already sorted and 1 goes between 0 and 3, so
        // the second flush has to merge by depth and cannot just append. By z the order is -10,
        // -5, 0, 1, 3.
        const float expectedIds[] = {5.0f, 2.0f, 1.0f, 4.0f, 3.0f};
        ASSERT_EQ(renderer->draws.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(renderer->draws[i].color.r, expectedIds[i]);
        Queue().Clear();
        renderer->draws.clear();
    }
}

// Each list is checked against a stable sort by depth of what was queued:
// read in the order queued until a flush, then in the order drawn with
// whatever came since behind it, and drawn again whole by the next flush.
// The cases keep a few depths, many depths, or start with a few and pass
// many once the list has been drawn.
TEST_F(RenderQueueDrawing, BlendedListReadsInQueueOrderUntilFlushedAndInDrawingOrderAfter) {
    struct Entry {
        float id;
        float z;
    };
    using Entries = std::vector<Entry>;
    // The multiplier 5 mixes up the depths of neighbouring ids so that the input is not already
    // sorted. With three depths, ids 0, 1 and 2 get z -2, 0 and -1, and then the pattern repeats.
    // The ids go on counting from the first argument, so a second batch does not reuse any.
    const auto layers = [](int first, int count, int depths) {
        Entries entries;
        for (int i = first; i < first + count; ++i)
            entries.push_back({float(i), float((i * 5) % depths) - 2.0f});
        return entries;
    };
    // The first batch is flushed before the second is added. In the second case the first batch
    // has z -2, -1 and 0, so the added -7 belongs in front of the list, 0 joins an existing group
    // behind its ties, and 9 goes to the end.
    const struct {
        const char* name;
        Entries first;
        Entries second;
    } cases[] = {
        {"three depths", layers(0, 12, 3), layers(12, 7, 3)},
        {"a new depth after the flush", layers(0, 12, 3), {{12.0f, -7.0f}, {13.0f, 0.0f}, {14.0f, 9.0f}}},
        {"forty depths", layers(0, 60, 40), layers(60, 9, 40)},
        {"forty depths after the flush", layers(0, 12, 3), layers(12, 50, 41)},
    };

    SmartPointer<Renderer::ITexture> texture = MakeTexture("t");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // This is the model the queue is compared with. It grows with each submission and is
        // sorted in place at each flush, so later entries stand unsorted behind the sorted ones,
        // as the queue's own list is expected to show them.
        Entries queued;
        const auto submit = [&](const Entries& entries) {
            for (const Entry& entry : entries) {
                RenderItem item = SpriteItem(texture, 0.0f, 0.0f, entry.z);
                item.color.r = entry.id;
                Queue().SubmitItem(item);
                queued.push_back(entry);
            }
        };
        const auto expectList = [&](const Entries& expected) {
            const RenderQueue::ItemList& items = Queue().GetBlendedItems();
            // An assertion that fails here returns from the lambda only. The failure is recorded
            // and the rest of the round still runs, while the loop below is kept from reading past
            // the shorter list.
            ASSERT_EQ(items.size(), expected.size());
            for (size_t i = 0; i < items.size(); ++i) {
                EXPECT_EQ(items[i].color.r, expected[i].id) << "item " << i;
                EXPECT_EQ(items[i].depth, expected[i].z) << "item " << i;
            }
        };
        const auto expectFlush = [&] {
            // The sort has to be stable and has to start from the previous drawing order. Sorting
            // by z from scratch in another order would give ties a different sequence from the one
            // the queue must keep across flushes.
            std::stable_sort(queued.begin(), queued.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
            renderer->draws.clear();
            Queue().Flush();
            ASSERT_EQ(renderer->draws.size(), queued.size());
            for (size_t i = 0; i < queued.size(); ++i)
                EXPECT_EQ(renderer->draws[i].color.r, queued[i].id) << "draw " << i;
        };

        // Reading the list only once it has been drawn, or also before, in a
        // first frame and in one after a clear.
        for (const bool readEveryStep : {false, true}) {
            SCOPED_TRACE(readEveryStep ? "read at every step" : "read late");
            submit(test.first);
            if (readEveryStep)
                expectList(queued);
            expectFlush();
            if (readEveryStep)
                expectList(queued);
            submit(test.second);
            // This read happens in both modes. Between the flushes the list must show the earlier
            // items in drawing order followed by the new ones in queue order, and having been read
            // must not change what the next flush draws.
            expectList(queued);
            expectFlush();
            expectList(queued);
            Queue().Clear();
            queued.clear();
            expectList({});
        }
    }
}

// Comparing floats with == would take +0 and -0 as equal and a NaN as different from itself.
// Copying the bytes into an integer of the same size compares the exact value, and memcpy does it
// without breaking the aliasing rules.
uint32_t BitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The depth sort against a stable sort by CompareItemDepth over depths from
// TransformPoint: the same order and the same depth bits, over both zeros,
// signs, infinities, denormals, long lists, many ties and lists in order.
TEST_F(RenderQueueDrawing, BlendedDepthSortMatchesAStableSortOfTheWorldDepths) {
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float huge = std::numeric_limits<float>::max();
    std::vector<std::pair<std::string, std::vector<float>>> cases = {
        {"signs, zeros and extremes", {0.0f, -0.0f, 3.0f, -5.0f, -0.0f, 0.0f, tiny, -tiny, inf, -inf, 3.0f, -5.0f,
                                       2.5f, huge, -huge, -tiny, 0.0f}},
        {"one depth", std::vector<float>(40, -2.0f)},
    };
    std::vector<float> layers, ascending, descending, scattered;
    // Each list stresses the sort differently. The layers have seven depths, so 100 items tie on
    // each; the ascending list has ties in groups of nine, since i / 9 is a whole-number division;
    // the descending one falls at each step. The scattered one has no ties, because 1013 is prime
    // and larger than the list.
    for (int i = 0; i < 700; ++i) {
        layers.push_back(float(i % 7 - 3) * 0.125f);
        ascending.push_back(float(i / 9) * 0.3f - 20.0f);
        descending.push_back(50.0f - float(i) * 1.001f);
        scattered.push_back(float((i * 7919) % 1013) * 0.731f - 300.0f);
    }
    cases.push_back({"interleaved layers", layers});
    cases.push_back({"already in order", ascending});
    cases.push_back({"reversed", descending});
    cases.push_back({"scattered", scattered});

    SmartPointer<Renderer::ITexture> texture = MakeTexture("t");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.first);
        const std::vector<float>& zs = test.second;
        std::vector<RenderItem> expected;
        for (size_t i = 0; i < zs.size(); ++i) {
            RenderItem item = SpriteItem(texture, 1.0f, 2.0f, zs[i]);
            // Entries the z row multiplies by the origin's zeros: negative
            // ones in even items, so a z of -0 stays -0 there.
            item.worldMatrix.m[2] = (i % 2 == 0) ? -0.5f : 0.25f;
            item.worldMatrix.m[6] = (i % 2 == 0) ? -2.0f : 0.0f;
            // The first list has a z of -0 at index 1 and at index 4. In the even item each
            // product with the origin is -0, so the depth stays -0; in the odd item a +0 is added
            // and the depth becomes +0. The two compare equal but differ in bits, which the last
            // check below tells apart.
            item.worldMatrix.m[10] = -1.0f;
            item.color.r = float(i);
            Queue().SubmitItem(item);
            Math::Vector3D origin;
            Math::Matrix4x4::TransformPoint(origin, item.worldMatrix, Math::Vector3D(0.0f, 0.0f, 0.0f));
            // The expected depth comes straight from TransformPoint on the same matrix, so the
            // queue may compute it by a shorter way only if the result has the same bits,
            // including the sign of zero.
            item.depth = origin.z;
            expected.push_back(item);
        }
        std::stable_sort(expected.begin(), expected.end(), RenderQueue::CompareItemDepth);

        renderer->ClearLog();
        Queue().Flush();
        const RenderQueue::ItemList& sorted = Queue().GetBlendedItems();
        ASSERT_EQ(sorted.size(), zs.size());
        ASSERT_EQ(renderer->draws.size(), zs.size());
        for (size_t i = 0; i < zs.size(); ++i) {
            SCOPED_TRACE(i);
            // The index in the red channel is what proves the order. With many equal depths,
            // comparing depths alone would not notice that two ties had changed places.
            EXPECT_EQ(renderer->draws[i].color.r, expected[i].color.r);
            EXPECT_EQ(sorted[i].color.r, expected[i].color.r);
            EXPECT_EQ(BitsOf(sorted[i].depth), BitsOf(expected[i].depth));
        }
        Queue().Clear();
    }
}

// The bytes of the sixteen entries are compared, so a -0 that came back as +0 makes the matrices
// differ, although == would call them equal.
bool SameBits(const Math::Matrix4x4& a, const Math::Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

bool SameBits(const Math::Color& a, const Math::Color& b) {
    return BitsOf(a.r) == BitsOf(b.r) && BitsOf(a.g) == BitsOf(b.g) && BitsOf(a.b) == BitsOf(b.b) &&
           BitsOf(a.a) == BitsOf(b.a);
}

// The blended list keeps most sprites in a shorter form than the item; any
// sprite, whatever its matrices, must come back and be drawn exactly as it
// was submitted: read back before and after a flush, and drawn with and
// without a shared pass.
TEST_F(RenderQueueDrawing, BlendedSpritesComeBackAndAreDrawnBitForBit) {
    SmartPointer<Renderer::ITexture> ship = MakeTexture("ship");
    SmartPointer<Renderer::ITexture> rock = MakeTexture("rock");
    // The position is written in after the multiplication, so the scale has no part in it: the
    // sprite is turned by 30 degrees, sized 32 by 16 and placed at exactly (5, -7).
    const auto turnedAndScaled = [] {
        Math::Matrix4x4 matrix;
        Math::Matrix4x4::RotationZ(30.0f).Multiply(matrix, Math::Matrix4x4::Scaling(32.0f, 16.0f, 1.0f));
        matrix.m[12] = 5.0f;
        matrix.m[13] = -7.0f;
        return matrix;
    };
    // The matrix is taken by value, so the shared base matrices stay as they are and each case
    // differs from its base in just the entry named. Nested calls change several entries.
    const auto withEntry = [](Math::Matrix4x4 matrix, int entry, float value) {
        matrix.m[entry] = value;
        return matrix;
    };
    const Math::Matrix4x4 placed = Math::Matrix4x4::Translation(3.0f, 4.0f, 0.0f);
    const Math::Matrix4x4 cell = withEntry(withEntry(Math::Matrix4x4::Scaling(0.25f, 0.5f, 1.0f), 12, 0.75f), 13, 0.5f);
    // The cases alternate between plain sprites and ones with an unusual entry, so the list has to
    // switch between its forms in mid-run. Each depth comes out as +0 or -0, because the odd
    // entries are multiplied by the origin's zeros. Those compare equal, so the sprites keep their
    // submission order and can be checked by index.
    const struct {
        const char* name;
        Math::Matrix4x4 world;
        Math::Matrix4x4 texture;
        Renderer::ITexture* picture;
        bool identityView;
    } cases[] = {
        {"placed", placed, Math::Matrix4x4::Identity(), ship, false},
        {"turned and scaled in its plane", turnedAndScaled(), cell, ship, false},
        {"another colour", placed, cell, ship, false},
        {"flipped, with negative zeros", withEntry(withEntry(placed, 2, -0.0f), 3, -0.0f), cell, ship, false},
        {"tilted out of its plane", withEntry(placed, 2, 0.5f), cell, ship, false},
        {"stretched in depth", withEntry(placed, 10, 2.0f), cell, ship, false},
        {"projective", withEntry(placed, 7, 0.125f), cell, ship, false},
        {"at a negative zero depth", withEntry(placed, 14, -0.0f), cell, ship, false},
        {"a turned texture", placed, withEntry(cell, 1, 0.25f), ship, false},
        {"a texture moved in depth", placed, withEntry(cell, 14, 1.0f), ship, false},
        {"another texture", turnedAndScaled(), cell, rock, false},
        {"back to the first texture", placed, cell, ship, false},
        {"the identity view", placed, cell, ship, true},
        {"the first view again", turnedAndScaled(), Math::Matrix4x4::Identity(), ship, false},
    };
    std::vector<RenderItem> submitted;
    for (size_t i = 0; i < std::size(cases); ++i) {
        RenderItem item = SpriteItem(cases[i].picture, 0.0f, 0.0f, 0.0f);
        item.worldMatrix = cases[i].world;
        item.textureMatrix = cases[i].texture;
        // Green is the case number in sixteenths, which a float holds exactly and which stays
        // below 1 for the 14 cases. A sprite drawn in a neighbour's place is therefore caught by
        // its colour.
        item.color = Math::Color(0.5f, float(i) / 16.0f, 0.25f, 1.0f);
        item.identityView = cases[i].identityView;
        Queue().SubmitItem(item);
        Math::Vector3D origin;
        Math::Matrix4x4::TransformPoint(origin, item.worldMatrix, Math::Vector3D(0.0f, 0.0f, 0.0f));
        item.depth = origin.z;
        // The copy is kept after the submission, not before, because SubmitItem writes the sprite
        // effect and the batching mesh into the caller's item. Kept earlier, the expected effect
        // and mesh would not match the stored ones.
        submitted.push_back(item);
    }

    const auto expectReadBack = [&] {
        const RenderQueue::ItemList& items = Queue().GetBlendedItems();
        ASSERT_EQ(items.size(), submitted.size());
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const RenderItem& item = items[i];
            const RenderItem& expected = submitted[i];
            EXPECT_TRUE(SameBits(item.worldMatrix, expected.worldMatrix));
            EXPECT_TRUE(SameBits(item.textureMatrix, expected.textureMatrix));
            EXPECT_TRUE(SameBits(item.color, expected.color));
            EXPECT_EQ(BitsOf(item.depth), BitsOf(expected.depth));
            EXPECT_EQ(item.effect.Get(), expected.effect.Get());
            EXPECT_EQ(item.mesh.Get(), expected.mesh.Get());
            EXPECT_EQ(item.texture.Get(), expected.texture.Get());
            EXPECT_EQ(item.identityView, expected.identityView);
            EXPECT_TRUE(item.batched);
        }
    };
    const auto expectDrawn = [&] {
        ASSERT_EQ(renderer->draws.size(), submitted.size());
        for (size_t i = 0; i < submitted.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const SceneTest::DrawRecord& draw = renderer->draws[i];
            EXPECT_TRUE(SameBits(draw.world, submitted[i].worldMatrix));
            EXPECT_TRUE(SameBits(draw.textureMatrix, submitted[i].textureMatrix));
            EXPECT_TRUE(SameBits(draw.color, submitted[i].color));
            EXPECT_EQ(draw.texture, cases[i].picture == rock ? "rock" : "ship");
            EXPECT_EQ(draw.view.m[14], cases[i].identityView ? 0.0f : -50.0f);
        }
    };

    renderer->SetViewMatrix(Math::Matrix4x4::Translation(0.0f, 0.0f, -50.0f));
    // Both flushes run without a Clear and before the list is read. Reading would turn it into
    // whole items, and the shorter form would then no longer be the one drawn in the second round.
    for (const bool sharesPass : {true, false}) {
        SCOPED_TRACE(sharesPass ? "sharing the pass" : "one pass each");
        renderer->sharesPass = sharesPass;
        renderer->draws.clear();
        // The same items are drawn in each round, so a flush must leave the list complete and
        // unchanged. Only the draw records are emptied beforehand.
        Queue().Flush();
        expectDrawn();
    }
    expectReadBack();
    // Read back, the list is one array of whole items, and draws from it.
    renderer->draws.clear();
    Queue().Flush();
    expectDrawn();
}

// A NaN depth compares with nothing, so no order is asked of it; every item
// is still drawn once and keeps the depth TransformPoint gives.
TEST_F(RenderQueueDrawing, BlendedItemsWithNaNDepthsAreEachDrawnOnce) {
    SmartPointer<Renderer::ITexture> texture = MakeTexture("t");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float zs[] = {4.0f, nan, -1.0f, 2.0f, nan, 0.0f, -3.0f, 1.0f, 5.0f, -2.0f, 3.0f};
    for (size_t i = 0; i < std::size(zs); ++i) {
        RenderItem item = SpriteItem(texture, 0.0f, 0.0f, zs[i]);
        item.color.r = float(i);
        Queue().SubmitItem(item);
    }
    // An infinite entry times the origin's zero makes a NaN depth as well.
    RenderItem infinite = SpriteItem(texture, 0.0f, 0.0f, 1.0f);
    infinite.worldMatrix.m[10] = std::numeric_limits<float>::infinity();
    // The ids run from 0 to 10 for the listed depths and the infinite item takes 11, the next free
    // one, so the tally below can use the id as an index.
    infinite.color.r = float(std::size(zs));
    Queue().SubmitItem(infinite);

    Queue().Flush();
    const RenderQueue::ItemList& sorted = Queue().GetBlendedItems();
    ASSERT_EQ(sorted.size(), std::size(zs) + 1);
    ASSERT_EQ(renderer->draws.size(), sorted.size());
    std::vector<int> seen(sorted.size(), 0);
    for (size_t i = 0; i < sorted.size(); ++i) {
        // The order is left open here, so the id has to be read back from the red channel to find
        // which item was drawn. The bound check comes before the tally is touched, because an
        // unexpected colour would index outside the vector.
        const size_t id = size_t(renderer->draws[i].color.r);
        ASSERT_LT(id, seen.size());
        ++seen[id];
        EXPECT_EQ(sorted[i].color.r, renderer->draws[i].color.r);
        // Id 11 lies outside the table, and its depth is a NaN from infinity times zero. The NaN
        // case needs isnan, since a NaN is not equal to itself and EXPECT_EQ would fail on the
        // right result.
        const float z = id < std::size(zs) ? zs[id] : nan;
        if (std::isnan(z))
            EXPECT_TRUE(std::isnan(sorted[i].depth));
        else
            EXPECT_EQ(sorted[i].depth, z);
    }
    EXPECT_EQ(seen, std::vector<int>(sorted.size(), 1));
}

// A sprite handed over as its values lands in the blended list as its whole
// item would: the same items in the same order, with the same depth bits
// (the z its world takes the origin to, so a -0 translation gives +0 and an
// infinite entry a NaN), and the same references held. Depths repeat and
// alternate, textures change, and some matrices lack the short form. A
// submitter that says which have it changes nothing.
TEST_F(RenderQueueRouting, SubmittedSpritesQueueAsTheirWholeItems) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    SmartPointer<Renderer::ITexture> textures[] = {MakeTexture("a"), MakeTexture("b")};
    const float depths[] = {0.0f, -0.0f, 0.0f, 2.5f, 2.5f, -0.0f, -tiny, tiny, inf, -inf, 2.5f, -7.0f};
    // The sprite owns its matrices and colour while a submission only points to them. The vector
    // of sprites is therefore completed before the first submission is made, so that no growth
    // moves the values being pointed at.
    struct Sprite {
        Math::Matrix4x4 world;
        Math::Matrix4x4 texture;
        Math::Color color;
        Renderer::ITexture* picture;
    };
    std::vector<Sprite> sprites;
    for (int i = 0; i < 96; ++i) {
        // Twelve depths repeat over the 96 sprites, and the texture changes after every seven. The
        // two cycles do not line up, so a depth comes back with either texture, and neighbours may
        // match in depth, in texture, in both or in neither.
        Sprite sprite{Math::Matrix4x4::Translation(float(i), -float(i % 5), depths[size_t(i) % std::size(depths)]),
                      Math::Matrix4x4::Scaling(0.25f, 0.5f, 1.0f), Math::Color(0.5f, float(i) / 128.0f, 0.25f, 1.0f),
                      textures[(i / 7) % 2]};
        // The x scale cycles through -1, 0 and 1, so mirrored and collapsed sprites are queued as
        // well as plain ones.
        sprite.world.m[0] = float(i % 3) - 1.0f;
        sprite.texture.m[12] = float(i % 4) * 0.25f;
        if (i % 11 == 4)
            sprite.world.m[2] = -0.0f;
        // A NaN depth turns the list into one array: the last few only.
        if (i == 90)
            sprite.world.m[10] = inf;
        if (i == 93)
            sprite.world.m[14] = nan;
        // This entry mixes x into the texture's y, which neither the scale nor the offset of the
        // other sprites does. It recurs at 9, 26, 43 and so on, so such sprites are scattered
        // among the others.
        if (i % 17 == 9)
            sprite.texture.m[1] = 0.5f;
        sprites.push_back(sprite);
    }
    enum class Form { kWholeItem, kValues, kValuesKnownShort };
    const auto submitAll = [&](Form form) {
        for (const Sprite& sprite : sprites) {
            Engine::SpriteSubmission submission;
            submission.world = &sprite.world;
            submission.textureMatrix = &sprite.texture;
            submission.color = &sprite.color;
            submission.texture = sprite.picture;
            // Only the third form fills in the hint. The second leaves it at its default, so the
            // two rounds compare a submitter that says nothing with one that states which matrices
            // fit.
            if (form == Form::kValuesKnownShort)
                submission.shortForm = Engine::ShortForm::FitsAtWorldDepth(sprite.world, sprite.texture);
            if (form != Form::kWholeItem) {
                Queue().SubmitSprite(submission);
            } else {
                // SubmitItem changes the item it is given, so the converted item needs a name of
                // its own. Its references end with each turn of the loop, leaving just the stored
                // copies to be counted.
                RenderItem item = submission.ToItem();
                Queue().SubmitItem(item);
            }
        }
    };
    const auto referencesNow = [&] {
        return std::vector<int32_t>{textures[0]->GetReferenceCount(), textures[1]->GetReferenceCount(),
                                    Queue().GetSpriteEffect()->GetReferenceCount(),
                                    Queue().GetBatchingMesh()->GetReferenceCount()};
    };
    const std::vector<int32_t> alone = referencesNow();

    // What a queued item shows, without references of its own.
    struct Seen {
        // The depth is kept as bits because some of the sprites have a NaN depth, which would
        // never equal itself as a float, and because +0 and -0 must be told apart.
        uint32_t depth;
        Math::Matrix4x4 world;
        Math::Matrix4x4 texture;
        float green;
        const void* picture;
        const void* effect;
        const void* mesh;
        bool batched;
    };
    const auto seenNow = [&] {
        std::vector<Seen> seen;
        for (const RenderItem& item : Queue().GetBlendedItems())
            seen.push_back({BitsOf(item.depth), item.worldMatrix, item.textureMatrix, item.color.g,
                            item.texture.Get(), item.effect.Get(), item.mesh.Get(), item.batched});
        return seen;
    };

    // The whole items go first and set the standard: their references and a snapshot of their list
    // are what the two later rounds are measured against. The snapshot has to be taken before
    // Clear empties the list.
    submitAll(Form::kWholeItem);
    const std::vector<int32_t> wholeReferences = referencesNow();
    const std::vector<Seen> whole = seenNow();
    Queue().Clear();
    ASSERT_EQ(referencesNow(), alone);

    for (const Form form : {Form::kValues, Form::kValuesKnownShort}) {
        SCOPED_TRACE(int(form));
        submitAll(form);
        // The references are compared once before the list is read and once after. Reading may
        // change the form the list is held in, and the sprites must hold the same number of
        // references on either side of that change.
        EXPECT_EQ(referencesNow(), wholeReferences);
        const std::vector<Seen> fromValues = seenNow();
        ASSERT_EQ(fromValues.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(fromValues[i].depth, whole[i].depth);
            EXPECT_EQ(std::memcmp(fromValues[i].world.m, whole[i].world.m, sizeof whole[i].world.m), 0);
            EXPECT_EQ(std::memcmp(fromValues[i].texture.m, whole[i].texture.m, sizeof whole[i].texture.m), 0);
            EXPECT_EQ(fromValues[i].green, whole[i].green);
            EXPECT_EQ(fromValues[i].picture, whole[i].picture);
            EXPECT_EQ(fromValues[i].effect, whole[i].effect);
            EXPECT_EQ(fromValues[i].mesh, whole[i].mesh);
            EXPECT_TRUE(fromValues[i].batched);
        }
        EXPECT_EQ(referencesNow(), wholeReferences);
        Queue().Clear();
        EXPECT_EQ(referencesNow(), alone);
    }
}

// Sprites handed over as values to a new queue, whose lists grow while they
// share one item, hold as many references as their whole items do and give
// them all back.
TEST_F(RenderQueueRouting, SpritesSharingAnItemWhileTheQueueGrowsKeepTheirReferences) {
    SmartPointer<Renderer::ITexture> texture = MakeTexture("shared");
    const Math::Matrix4x4 textureMatrix = Math::Matrix4x4::Scaling(0.25f, 0.5f, 1.0f);
    const Math::Color color(1.0f, 1.0f, 1.0f, 1.0f);
    // The matrices are all stored before any is submitted, since the submissions point into this
    // vector and a later push could move its contents. The sprites differ in x only: depth,
    // texture, texture matrix and colour are shared, which gives one long run of 300.
    std::vector<Math::Matrix4x4> worlds;
    for (int i = 0; i < 300; ++i)
        worlds.push_back(Math::Matrix4x4::Translation(float(i), 1.0f, 2.0f));
    const auto references = [&] {
        return std::vector<int32_t>{texture->GetReferenceCount(), Queue().GetSpriteEffect()->GetReferenceCount(),
                                    Queue().GetBatchingMesh()->GetReferenceCount()};
    };
    const std::vector<int32_t> alone = references();
    const auto submitAll = [&](bool asValues) {
        for (const Math::Matrix4x4& world : worlds) {
            Engine::SpriteSubmission submission;
            submission.world = &world;
            submission.textureMatrix = &textureMatrix;
            submission.color = &color;
            submission.texture = texture.Get();
            if (asValues) {
                Queue().SubmitSprite(submission);
            } else {
                RenderItem item = submission.ToItem();
                Queue().SubmitItem(item);
            }
        }
    };

    // The values go in first, while the fixture's queue has not taken anything yet. Their counts
    // are remembered and compared only after the whole items have been submitted to the emptied
    // queue.
    submitAll(true);
    const std::vector<int32_t> fromValues = references();
    EXPECT_EQ(Queue().GetBlendedItems().size(), worlds.size());
    Queue().Clear();
    EXPECT_EQ(references(), alone);
    submitAll(false);
    EXPECT_EQ(fromValues, references());
    Queue().Clear();
    EXPECT_EQ(references(), alone);
}

TEST_F(RenderQueueDrawing, OpaqueItemsAreGroupedByEffectMeshAndPartWithNoPartLast) {
    SmartPointer<Renderer::Effect> a = OpaqueEffect();
    SmartPointer<Renderer::Effect> b = OpaqueEffect();
    SmartPointer<Engine::Mesh> mesh = MeshWithParts(false, false);
    const struct {
        Renderer::Effect* effect;
        int32_t part;
    } submitted[] = {{a, -1}, {b, 0}, {a, 1}, {a, 0}};
    for (const auto& entry : submitted) {
        RenderItem item = MeshItem(mesh, entry.part, entry.effect);
        Queue().SubmitItem(item);
    }
    Queue().Flush();

    const auto& sorted = Queue().GetOpaqueItems();
    ASSERT_EQ(sorted.size(), 4u);
    // The groups are ordered by address, and which of the two effects lies lower changes from run
    // to run. If a is lower, its three items take places 0 to 2 and b takes 3; otherwise b takes 0
    // and a's start at 1. std::less is used because it orders unrelated pointers reliably.
    const bool aFirst = std::less<const void*>()(a.Get(), b.Get());
    const size_t aStart = aFirst ? 0 : 1;
    EXPECT_EQ(sorted[aFirst ? 3 : 0].effect.Get(), b.Get());
    EXPECT_EQ(sorted[aStart].effect.Get(), a.Get());
    EXPECT_EQ(sorted[aStart].meshPart, 0);
    EXPECT_EQ(sorted[aStart + 1].meshPart, 1);
    // As a plain number -1 would come before 0 and 1, so the sort needs a rule of its own to put
    // the item without a part at the end of its group.
    EXPECT_EQ(sorted[aStart + 2].meshPart, -1);
    EXPECT_EQ(sorted[aStart + 2].effect.Get(), a.Get());
    // The item naming no part draws nothing.
    EXPECT_EQ(renderer->draws.size(), 3u);
}

TEST_F(RenderQueueDrawing, ParticleItemWritesItsFactorsIntoTheBlendingState) {
    SmartPointer<Engine::Mesh> mesh = MeshWithParts(true, true);
    RenderItem item = MeshItem(mesh, 0, OpaqueEffect());
    item.particle = true;
    item.texture = MakeTexture("spark");
    item.blendSource = Renderer::kBlendOne;
    item.blendDestination = Renderer::kBlendOne;
    Queue().SubmitItem(item);
    Queue().Flush();

    // The factors are read from the queue's one particle effect, not from the item. Since each
    // particle item writes its own factors there, they have to be written before that item is
    // drawn, and they stay behind after the flush.
    SmartPointer<Renderer::AlphaBlendingState> blending = Queue().GetParticleEffect()->GetBlendingState();
    EXPECT_EQ(blending->sourceFactor, Renderer::kBlendOne);
    EXPECT_EQ(blending->destinationFactor, Renderer::kBlendOne);
    ASSERT_EQ(renderer->draws.size(), 1u);
    EXPECT_EQ(renderer->draws[0].texture, "spark");
}

TEST_F(RenderQueueDrawing, LineAndPointListsAreDrawnWithTheirEffectsOnce) {
    const float points[6] = {0, 0, 0, 1, 1, 0};
    const float colors[8] = {1, 0, 0, 1, 0, 1, 0, 1};
    RenderItem line = LineItem(points, 2);
    Queue().SubmitLineItem(line);
    // Submitting the same line twice shows that the list does not drop duplicates and that both
    // draws share one save, apply and restore.
    Queue().SubmitLineItem(line);
    RenderItem point = LineItem(points, 2);
    point.primitiveType = 0;
    // A colour array replaces the single colour: the point logs SetColorArray(set) where the lines
    // log SetCurrentColor. The array is set back to null after each draw in either case, so the
    // colours do not carry over.
    point.colorArray = colors;
    Queue().SubmitPointItem(point);

    Renderer::Effect& lineEffect = *Queue().GetLineEffect();
    Renderer::Effect& pointEffect = *Queue().GetPointEffect();
    Calls expected = {"SetViewMatrix", "SetProjectionMatrix", "SetTextureMatrix(0)", "SetProjectionMatrix",
                      "SetViewMatrix"};
    Append(expected, SceneTest::SaveAndApply(*renderer, lineEffect));
    for (int i = 0; i < 2; ++i)
        Append(expected, {"SetWorldMatrix", "SetPrimitiveType(1)", "SetVertexArray(set)", "SetCurrentColor",
                          "Draw(2)", "SetVertexArray(null)", "SetColorArray(null)"});
    Append(expected, SceneTest::Restore(*renderer, lineEffect));
    Append(expected, SceneTest::SaveAndApply(*renderer, pointEffect));
    Append(expected, {"SetWorldMatrix", "SetPrimitiveType(0)", "SetVertexArray(set)", "SetColorArray(set)", "Draw(2)",
                      "SetVertexArray(null)", "SetColorArray(null)"});
    Append(expected, SceneTest::Restore(*renderer, pointEffect));
    Append(expected, TrailingEmptyPasses());
    Append(expected, OverlayPass({}));

    renderer->ClearLog();
    Queue().Flush();
    EXPECT_EQ(renderer->calls, expected);
    // Line and point lists outlive a flush and go only with Clear. The second flush still runs its
    // passes, which is why the check counts draw calls and does not expect an empty log.
    Queue().Clear();
    renderer->ClearLog();
    Queue().Flush();
    EXPECT_EQ(renderer->Count("Draw(2)"), 0);
}

TEST_F(RenderQueueDrawing, ThreeBackgroundQuadsWithOneTextureBindSaveApplyAndRestoreOnce) {
    SmartPointer<Renderer::ITexture> texture = MakeTexture("sky");
    Renderer::ViewportParameters viewport;
    viewport.x = 100;
    viewport.y = 50;
    viewport.width = 400;
    viewport.height = 300;
    renderer->SetViewport(viewport);
    for (int i = 0; i < 3; ++i) {
        Engine::TextRenderContext quad;
        quad.texture = texture;
        Queue().SubmitTextRenderContext(quad);
    }

    Renderer::Effect& quadEffect = *Queue().GetQuadEffect();
    Calls expected = {"SetViewMatrix", "SetProjectionMatrix", "SetTexture(0, sky)"};
    Append(expected, SceneTest::SaveAndApply(*renderer, quadEffect));
    for (int i = 0; i < 3; ++i)
        Append(expected, QuadGeometry(4, 6));
    Append(expected, SceneTest::Restore(*renderer, quadEffect));
    Append(expected, {"SetTexture(0, null)", "SetTextureMatrix(0)", "SetProjectionMatrix", "SetViewMatrix"});

    renderer->ClearLog();
    Queue().Flush();
    // The background pass comes first in a flush, so as many calls are taken from the start of the
    // log as are expected, and what the later passes log is left out of this comparison.
    const Calls flushed(renderer->calls.begin(), renderer->calls.begin() + expected.size());
    EXPECT_EQ(flushed, expected);
    EXPECT_EQ(renderer->Count("SetTexture(0, sky)"), 1);

    // Drawn over the viewport's own pixels.
    const Math::Matrix4x4 pixels = Math::Matrix4x4::Orthographic(100.0f, 500.0f, 50.0f, 350.0f);
    ASSERT_EQ(renderer->draws.size(), 3u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(renderer->draws[0].projection.m[i], pixels.m[i]);
}

TEST_F(RenderQueueDrawing, BackgroundQuadsWithTheirOwnTexturesBindAndUnbindEach) {
    const char* names[3] = {"a", "b", "c"};
    for (const char* name : names) {
        Engine::TextRenderContext quad;
        quad.texture = MakeTexture(name);
        Queue().SubmitTextRenderContext(quad);
    }
    Renderer::Effect& quadEffect = *Queue().GetQuadEffect();
    Calls expected = {"SetViewMatrix", "SetProjectionMatrix"};
    // Binding and effect have different lifetimes. Each quad binds and unbinds its own texture,
    // but the effect is saved and applied once, after the first bind, and restored once, after the
    // last quad and before its unbind.
    for (int i = 0; i < 3; ++i) {
        expected.push_back(std::string("SetTexture(0, ") + names[i] + ")");
        if (i == 0)
            Append(expected, SceneTest::SaveAndApply(*renderer, quadEffect));
        Append(expected, QuadGeometry(4, 6));
        if (i == 2)
            Append(expected, SceneTest::Restore(*renderer, quadEffect));
        expected.push_back("SetTexture(0, null)");
    }
    Append(expected, {"SetTextureMatrix(0)", "SetProjectionMatrix", "SetViewMatrix"});

    renderer->ClearLog();
    Queue().Flush();
    const Calls flushed(renderer->calls.begin(), renderer->calls.begin() + expected.size());
    EXPECT_EQ(flushed, expected);
}

TEST_F(RenderQueueDrawing, OverlayPassDrawsOverTheWholeScreenAndPutsEverythingBack) {
    // Scissor, viewport, view and projection are all given unusual values first. With the
    // defaults, a pass that forgot to put one of them back could go unnoticed.
    Renderer::ScissorState scissor;
    scissor.x = 10;
    scissor.width = 100;
    scissor.enabled = true;
    renderer->SetScissorState(scissor);
    Renderer::ViewportParameters viewport;
    viewport.x = 10;
    viewport.width = 100;
    viewport.height = 100;
    renderer->SetViewport(viewport);
    renderer->SetViewMatrix(Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f));
    renderer->SetProjectionMatrix(Math::Matrix4x4::Scaling(2.0f, 2.0f, 2.0f));

    RenderItem item = SpriteItem(MakeTexture("hud"), 0.0f, 0.0f, 0.0f);
    item.overlay = true;
    Queue().SubmitItem(item);

    Calls expected = LeadingEmptyPasses();
    Append(expected, TrailingEmptyPasses());
    // The sprite's calls are the same ones the blended pass makes. What sets an overlay item apart
    // is the screen-wide frame around them and its place at the very end of the flush.
    Calls drawn = SpriteCalls("hud");
    expected.insert(expected.end(), {"GetScissorState", "SetScissorState", "SetViewport(0, 0, 800, 600)",
                                     "SetProjectionMatrix", "SetViewMatrix"});
    Append(expected, drawn);
    Append(expected, {"SetViewMatrix", "SetProjectionMatrix", "SetViewport(10, 0, 100, 100)", "SetScissorState"});

    renderer->ClearLog();
    Queue().Flush();
    EXPECT_EQ(renderer->calls, expected);

    EXPECT_TRUE(renderer->scissor == scissor);
    EXPECT_EQ(renderer->viewport.x, 10);
    EXPECT_EQ(renderer->view.m[13], 2.0f);
    EXPECT_EQ(renderer->projection.m[0], 2.0f);
}

// Window pixel x of a world point drawn with a draw record's matrices, on a
// screen of the fixture's size.
Math::Vector3D WindowPoint(const SceneTest::DrawRecord& draw, const Math::Vector3D& point, float width, float height) {
    // The product is projection times view times world, so the world matrix acts on the point
    // first. Swapping the operands would still compile but place the point elsewhere.
    Math::Matrix4x4 modelView;
    draw.view.Multiply(modelView, draw.world);
    Math::Matrix4x4 clipFrom;
    draw.projection.Multiply(clipFrom, modelView);
    const float* m = clipFrom.m;
    const float x = m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12];
    const float y = m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13];
    const float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    // After the division by w the visible range is -1 to 1 on both axes. Adding 1 and scaling by
    // half the size maps 0 to the middle, 400 on a width of 800. The z returned is a plain 0, not
    // a depth.
    return Math::Vector3D((x / w + 1.0f) * width / 2.0f, (y / w + 1.0f) * height / 2.0f, 0.0f);
}

TEST_F(RenderQueueDrawing, OverlaySpriteAtTheOriginIsAtTheScreenCentreOnePixelPerUnit) {
    RenderItem item = SpriteItem(MakeTexture("hud"), 0.0f, 0.0f, 0.0f);
    item.overlay = true;
    Queue().SubmitItem(item);
    Queue().Flush();
    ASSERT_EQ(renderer->draws.size(), 1u);
    const SceneTest::DrawRecord& draw = renderer->draws[0];
    const Math::Vector3D centre = WindowPoint(draw, Math::Vector3D(0.0f, 0.0f, 0.0f), 800.0f, 600.0f);
    EXPECT_NEAR(centre.x, 400.0f, 1e-3);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3);
    // One unit is one pixel, and y grows upwards: 100 to the right and 50 down from (400, 300)
    // gives (500, 250). Checking a point away from the centre tests the scale, which the centre
    // alone cannot.
    const Math::Vector3D corner = WindowPoint(draw, Math::Vector3D(100.0f, -50.0f, 0.0f), 800.0f, 600.0f);
    EXPECT_NEAR(corner.x, 500.0f, 1e-2);
    EXPECT_NEAR(corner.y, 250.0f, 1e-2);
}

// A screen object that draws no indices.
class EmptyScreenObject : public Engine::TextRenderContext {
public:
    // Such an object still sets and resets its arrays in the log but leaves no draw record, so it
    // shows that the draw call is what depends on the index count.
    int32_t GetIndexCount() const override { return 0; }
};

// A kind-2 item with stippled lines.
class StippledLines : public Engine::TextRenderContext {
public:
    int32_t GetType() const override { return kTypeLines; }
    // The pointer leads into the object itself, so it is good for as long as the object lives; the
    // queue's reference keeps it alive while it is drawn.
    const LineStipple* GetLineStipple() const override { return &stipple; }
    // The log prints the pattern in decimal, so 0x0F0F appears there as 3855, and the factor as 3.
    LineStipple stipple{0x0F0F, 3};
};

TEST_F(RenderQueueDrawing, RenderScreenObjectsDrawsByZAndRestoresEverything) {
    Renderer::ScissorState scissor;
    scissor.x = 5;
    scissor.enabled = true;
    renderer->SetScissorState(scissor);
    Renderer::ViewportParameters viewport;
    viewport.x = 7;
    viewport.width = 30;
    viewport.height = 40;
    renderer->SetViewport(viewport);
    const Math::Matrix4x4 view = Math::Matrix4x4::Translation(0.0f, 0.0f, -9.0f);
    const Math::Matrix4x4 projection = Math::Matrix4x4::Scaling(3.0f, 3.0f, 3.0f);
    renderer->SetViewMatrix(view);
    renderer->SetProjectionMatrix(projection);

    SmartPointer<Renderer::Effect> effect = OpaqueEffect();
    SmartPointer<Engine::TextRenderContext> front = new Engine::TextRenderContext();
    front->effect = effect;
    front->texture = MakeTexture("front");
    front->z = 2.0f;
    SmartPointer<EmptyScreenObject> empty = new EmptyScreenObject();
    empty->effect = effect;
    empty->z = 1.0f;
    SmartPointer<StippledLines> lines = new StippledLines();
    lines->effect = effect;
    lines->primitiveType = 1;
    lines->z = 1.0f;
    // The object with z 2 is submitted first and must be drawn last. The two with z 1 tie and keep
    // their order, the empty one before the lines, so the test covers both the sort and its
    // stability.
    Queue().SubmitScreenObject(front);
    Queue().SubmitScreenObject(empty);
    Queue().SubmitScreenObject(lines);

    const Calls save = SceneTest::SaveAndApply(*renderer, *effect);
    const Calls restore = SceneTest::Restore(*renderer, *effect);
    ASSERT_EQ(save, (Calls{"GetDepthBufferState", "SetDepthBufferState"}));
    Calls expected = {"GetScissorState",    "SetScissorState", "SetViewport(0, 0, 800, 600)", "SetViewMatrix",
                      "SetProjectionMatrix"};
    // z 1 (no texture, no indices), z 1 (stippled lines), then z 2.
    Append(expected, save);
    Append(expected, QuadGeometry(4, 0));
    Append(expected, restore);
    Append(expected, save);
    Calls stippled = QuadGeometry(1, 6);
    const auto draw = std::find(stippled.begin(), stippled.end(), "DrawRange(0, 5)");
    // Erasing the draw call yields the position behind it, and the five calls are inserted there,
    // so the draw is now framed by switching stippling on and off. Without the switch back, lines
    // drawn later would be stippled too.
    stippled.insert(stippled.erase(draw), {"SetLineStipple(true)", "SetLineStipplePattern(3855)",
                                           "SetLineStippleFactor(3)", "DrawRange(0, 5)", "SetLineStipple(false)"});
    Append(expected, stippled);
    Append(expected, restore);
    // Only the object with a texture binds and unbinds unit 0. The two without one log no
    // SetTexture call at all, unlike the mesh-less line in a flush, which sets null.
    expected.push_back("SetTexture(0, front)");
    Append(expected, save);
    Append(expected, QuadGeometry(4, 6));
    Append(expected, restore);
    expected.push_back("SetTexture(0, null)");
    Append(expected, {"SetTextureMatrix(0)", "SetProjectionMatrix", "SetViewMatrix", "SetViewport(7, 0, 30, 40)",
                      "SetScissorState"});

    renderer->ClearLog();
    Queue().RenderScreenObjects();
    EXPECT_EQ(renderer->calls, expected);

    // Rendering the screen objects empties their list and gives back the references, so they must
    // be submitted anew for each frame. The items of a flush, in contrast, stay until Clear.
    EXPECT_TRUE(Queue().GetScreenObjects().empty());
    EXPECT_EQ(front->GetReferenceCount(), 1);
    EXPECT_TRUE(renderer->scissor == scissor);
    EXPECT_EQ(renderer->viewport.x, 7);
    EXPECT_EQ(renderer->viewport.width, 30);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(renderer->view.m[i], view.m[i]);
        EXPECT_EQ(renderer->projection.m[i], projection.m[i]);
    }
    const Math::Matrix4x4 screen = Math::Matrix4x4::Orthographic(0.0f, 800.0f, 0.0f, 600.0f);
    // Three objects were submitted but only two draw: the lines come first and the textured one
    // second, since the empty object leaves no record.
    ASSERT_EQ(renderer->draws.size(), 2u);
    EXPECT_EQ(renderer->draws[1].projection.m[0], screen.m[0]);
    EXPECT_EQ(renderer->draws[1].texture, "front");
}

TEST_F(RenderQueueDrawing, SortedQuadsAndViewportScreenObjectsDrawInsideTheViewport) {
    Renderer::ViewportParameters viewport;
    viewport.width = 200;
    viewport.height = 100;
    renderer->SetViewport(viewport);
    SmartPointer<Renderer::Effect> effect = OpaqueEffect();
    // The quads go in with the higher z first and must be drawn as -1, then 5. The red channel
    // repeats z so that the draw records show which quad is which, and the screen object with 9
    // comes after both because its pass follows theirs.
    for (const float z : {5.0f, -1.0f}) {
        Engine::TextRenderContext quad;
        quad.effect = effect;
        quad.z = z;
        quad.color.r = z;
        Queue().SubmitSortedQuad(quad);
    }
    SmartPointer<Engine::TextRenderContext> object = new Engine::TextRenderContext();
    object->effect = effect;
    object->color.r = 9.0f;
    Queue().SubmitViewportScreenObject(object);

    renderer->ClearLog();
    Queue().Flush();
    ASSERT_EQ(renderer->draws.size(), 3u);
    EXPECT_EQ(renderer->draws[0].color.r, -1.0f);
    EXPECT_EQ(renderer->draws[1].color.r, 5.0f);
    EXPECT_EQ(renderer->draws[2].color.r, 9.0f);
    const Math::Matrix4x4 pixels = Math::Matrix4x4::Orthographic(0.0f, 200.0f, 0.0f, 100.0f);
    for (const SceneTest::DrawRecord& draw : renderer->draws)
        EXPECT_EQ(draw.projection.m[5], pixels.m[5]);
    // Neither changes the viewport or the scissor: only the overlay pass,
    // which comes last, does.
    const auto overlay = std::find(renderer->calls.begin(), renderer->calls.end(), "GetScissorState");
    for (auto call = renderer->calls.begin(); call != overlay; ++call) {
        // Searching backwards from position 0 can match only at the very start of the string, so
        // this is a test for the prefix. It catches SetViewport with any numbers, while
        // SetViewMatrix does not match.
        EXPECT_EQ(call->rfind("SetViewport", 0), std::string::npos);
        EXPECT_NE(*call, "SetScissorState");
    }
    // Viewport screen objects are released by Clear, whereas the ones given to SubmitScreenObject
    // survive it and go when they are rendered or cleared by their own call.
    Queue().Clear();
    EXPECT_EQ(object->GetReferenceCount(), 1);
}

TEST(RenderQueueWithoutRenderer, FlushAndRenderScreenObjectsDrawNothing) {
    // There is no fixture and so no renderer for the queue to draw with. Both calls must return
    // without needing one, and the screen objects are still dropped, so they do not pile up from
    // frame to frame.
    RenderQueue queue;
    RenderItem item = SpriteItem(nullptr, 0.0f, 0.0f, 0.0f);
    queue.SubmitItem(item);
    queue.Flush();
    SmartPointer<Engine::TextRenderContext> object = new Engine::TextRenderContext();
    object->effect = Renderer::Effect::CreateQuadEffect();
    queue.SubmitScreenObject(object);
    queue.RenderScreenObjects();
    EXPECT_TRUE(queue.GetScreenObjects().empty());
}

}  // namespace
