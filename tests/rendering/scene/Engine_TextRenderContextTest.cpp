/*
 * Checks the quad that TextRenderContext hands out through its getters: when it counts as
 * renderable, what Reset brings back and how copies hold their references. The tests write the
 * public fields directly and read them back through the getters. Exact reference counts serve as
 * the evidence that an effect or texture was taken or released.
 */
#include <gtest/gtest.h>

#include "Engine_TextRenderContext.h"
#include "RecordingRenderer.h"

namespace {

using Engine::TextRenderContext;

// Triangles 0-1-2 and 0-2-3 share the diagonal between corners 0 and 2. The count is asserted
// first so the loop cannot read past a shorter list; a failed ASSERT leaves only this helper, and
// the calling test runs on.
void ExpectQuadIndices(const TextRenderContext& quad) {
    const uint16_t expected[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(quad.GetIndexCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(quad.GetIndices()[i], expected[i]);
}

TEST(TextRenderContext, IsRenderableOnceItHasAnEffect) {
    Core::SmartPointer<TextRenderContext> quad = new TextRenderContext();
    EXPECT_FALSE(quad->IsRenderable());
    EXPECT_EQ(quad->GetType(), 0);
    EXPECT_EQ(quad->GetPrimitiveType(), 4);
    EXPECT_TRUE(quad->IsVisible());
    ExpectQuadIndices(*quad);
    quad->effect = Renderer::Effect::CreateQuadEffect();
    EXPECT_TRUE(quad->IsRenderable());
}

TEST(TextRenderContext, ResetReleasesAndRestoresTheConstructedState) {
    Core::SmartPointer<Renderer::Effect> effect = Renderer::Effect::CreateQuadEffect();
    Core::SmartPointer<Renderer::ITexture> texture = new SceneTest::NamedTexture("picture");
    TextRenderContext quad;
    quad.effect = effect;
    quad.texture = texture;
    quad.z = 3.0f;
    quad.corners[2].Set(4.0f, 5.0f, 6.0f);
    quad.texCoords[7] = 1.0f;
    quad.color = Math::Color(1.0f, 0.5f, 0.25f, 0.5f);
    quad.indices[0] = 9;
    quad.visible = false;
    quad.primitiveType = 1;
    quad.worldMatrix = Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f);
    quad.textureMatrix = Math::Matrix4x4::Scaling(2.0f, 2.0f, 1.0f);
    // One reference is the local pointer's, the other the quad's.
    EXPECT_EQ(effect->GetReferenceCount(), 2);

    quad.Reset();
    EXPECT_EQ(effect->GetReferenceCount(), 1);
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    // An untouched quad supplies the expected values, so most defaults need not be spelled out
    // here.
    const TextRenderContext fresh;
    EXPECT_FALSE(quad.GetEffect());
    EXPECT_FALSE(quad.GetTexture());
    EXPECT_EQ(quad.GetZ(), fresh.GetZ());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(quad.GetVertices()[i], fresh.GetVertices()[i]);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(quad.GetTexCoords()[i], fresh.GetTexCoords()[i]);
    Math::Color color;
    quad.GetColor(color);
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(color.a, 1.0f);
    ExpectQuadIndices(quad);
    EXPECT_TRUE(quad.IsVisible());
    EXPECT_EQ(quad.GetPrimitiveType(), 4);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(quad.GetWorldMatrix()->m[i], fresh.GetWorldMatrix()->m[i]);
        EXPECT_EQ(quad.GetTextureMatrix()->m[i], fresh.GetTextureMatrix()->m[i]);
    }
}

TEST(TextRenderContext, CopiesShareEffectAndTexture) {
    TextRenderContext quad;
    quad.effect = Renderer::Effect::CreateQuadEffect();
    quad.texture = new SceneTest::NamedTexture("picture");
    {
        const TextRenderContext copy(quad);
        EXPECT_EQ(copy.effect.Get(), quad.effect.Get());
        EXPECT_EQ(quad.effect->GetReferenceCount(), 2);
        EXPECT_EQ(quad.texture->GetReferenceCount(), 2);
        // No smart pointer holds this stack object, so its own count is 0 while the shared ones
        // are 2.
        EXPECT_EQ(copy.GetReferenceCount(), 0);
    }
    // The copy's destructor has given its reference back.
    EXPECT_EQ(quad.effect->GetReferenceCount(), 1);
}

}  // namespace
