// Like draws coalesced into one driver draw give the very frame that drawing
// them one by one gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Engine_RenderItem.h"
#include "Engine_SceneGraph.h"
#include "PictureFiles.h"
#include "RendererFixture.h"
#include "Renderer_TextureCache.h"

namespace {

using RenderingTest::PictureData;
using RenderingTest::PictureKind;

class CoalescingTest : public RenderingTest::RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        // Three pictures of 4 × 4 cells, each cell its own colour and
        // alpha, so that a wrong cell, texture or order shows.
        for (int picture = 0; picture < 3; ++picture) {
            PictureData data(16, 16);
            for (int32_t y = 0; y < 16; ++y) {
                for (int32_t x = 0; x < 16; ++x) {
                    const int cell = (y / 4) * 4 + x / 4;
                    data.Set(x, y, uint8_t(60 * picture + cell * 9), uint8_t(250 - cell * 13),
                             uint8_t(40 + picture * 90), uint8_t(x % 4 == 0 ? 0 : 120 + cell * 8));
                }
            }
            const std::string path = folder.File("sprite" + std::to_string(picture) + ".png");
            ASSERT_TRUE(RenderingTest::WritePicture(path, data, PictureKind::kPng));
            textures.push_back(Renderer::TextureCache::GetInstance()->GetTexture(path.c_str(), false));
        }
        renderer->SetProjectionMatrix(Math::Matrix4x4::Orthographic(0.0f, float(kWidth), 0.0f, float(kHeight)));
        scene = new Engine::SceneGraph(renderer.Get());
    }

    void TearDown() override {
        scene = nullptr;
        textures.clear();
        RendererFixture::TearDown();
    }

    // Runs of sprites sharing a texture, some with colours of their own,
    // over four depths and overlapping, with a line, an identity-view sprite
    // and two projective ones among them, and one long run.
    std::vector<Engine::RenderItem> SceneItems() const {
        std::vector<Engine::RenderItem> items;
        for (int i = 0; i < 90; ++i) {
            Engine::RenderItem item;
            item.batched = true;
            item.meshPart = 0;
            item.texture = textures[size_t((i / 6) % 3)];
            const float side = i % 3 == 0 ? 24.0f : 16.0f;
            item.worldMatrix = Math::Matrix4x4::Translation(float(12 + (i * 13) % 136), float(12 + (i * 29) % 96),
                                                            float(i % 4) * 0.25f - 0.5f);
            item.worldMatrix.m[0] = side;
            item.worldMatrix.m[5] = side;
            if (i % 5 == 0) {
                item.textureMatrix = Math::Matrix4x4::Translation(0.25f * float(i % 4), 0.5f, 0.0f);
                item.textureMatrix.m[0] = 0.25f;
                item.textureMatrix.m[5] = 0.25f;
            }
            if (i % 7 == 0)
                item.color = Math::Color(1.0f, 0.5f, 0.25f, 0.75f);
            // Projective matrices, which no held run takes, inside runs.
            if (i == 23)
                item.textureMatrix.m[15] = 2.0f;
            if (i == 61)
                item.worldMatrix.m[7] = 0.002f;
            item.identityView = i == 40;
            items.push_back(item);
        }
        // A run of small sprites longer than the renderer holds at once, its
        // colour changing now and then.
        for (int i = 0; i < 400; ++i) {
            Engine::RenderItem item;
            item.batched = true;
            item.meshPart = 0;
            item.texture = textures[1];
            item.worldMatrix = Math::Matrix4x4::Translation(float(4 + (i * 7) % 152), float(4 + (i * 17) % 112), 0.625f);
            item.worldMatrix.m[0] = 6.0f;
            item.worldMatrix.m[5] = 6.0f;
            item.color = Math::Color(1.0f, 1.0f - float(i / 50) * 0.125f, 1.0f, 1.0f);
            items.push_back(item);
        }
        // Drawn last: a run whose sprites have colours and texture matrices
        // of their own.
        for (int i = 0; i < 2; ++i) {
            Engine::RenderItem item;
            item.batched = true;
            item.meshPart = 0;
            item.texture = textures[2];
            item.worldMatrix = Math::Matrix4x4::Translation(float(40 + 30 * i), 50.0f, 0.75f);
            item.worldMatrix.m[0] = 20.0f;
            item.worldMatrix.m[5] = 20.0f;
            item.color = Math::Color(0.5f, 1.0f, float(i) * 0.5f, 1.0f);
            item.textureMatrix = Math::Matrix4x4::Translation(0.25f * float(i), 0.75f, 0.0f);
            items.push_back(item);
        }
        Engine::RenderItem line;
        line.primitiveType = 1;
        line.vertexArray = lineCorners;
        line.vertexCount = 2;
        line.color = Math::Color(0.0f, 1.0f, 1.0f, 1.0f);
        line.worldMatrix = Math::Matrix4x4::Translation(0.0f, 0.0f, -0.25f);
        items.push_back(line);
        return items;
    }

    // Under the identity view a held sprite's model-view matrix is its
    // world matrix itself; under any other it is formed with the view.
    std::vector<uint8_t> DrawScene(bool coalescing, bool passSharing,
                                   const Math::Matrix4x4& view = Math::Matrix4x4::Translation(4.0f, -2.0f, 0.0f)) {
        ogl->SetDrawCoalescing(coalescing);
        ogl->SetPassSharing(passSharing);
        renderer->SetViewMatrix(view);
        renderer->ClearAll(Math::Color(0.1f, 0.2f, 0.3f, 1.0f), 1.0f, 0);
        Engine::RenderQueue& queue = scene->GetRenderQueue();
        std::vector<Engine::RenderItem> items = SceneItems();
        for (Engine::RenderItem& item : items)
            queue.SubmitItem(item);
        queue.Flush();
        queue.Clear();
        return ReadBack();
    }

    // What a flush leaves in the renderer: the states the sprite effect
    // saves and restores, and what the last sprite set.
    struct LeftBehind {
        Math::Color color;
        Renderer::TextureUnit0State unit0;
        Renderer::DepthBufferState depth;
        Renderer::AlphaBlendingState blending;
        Renderer::AlphaTestingState alphaTesting;
        Renderer::LightingState lighting;
        Renderer::CullingState culling;
        Math::Matrix4x4 world;
        Math::Matrix4x4 textureMatrix;
        Core::SmartPointer<Renderer::ITexture> texture;
    };

    LeftBehind StatesLeftBehind() const {
        LeftBehind states;
        states.color = renderer->GetCurrentColor();
        renderer->GetTextureUnit0State(states.unit0);
        renderer->GetDepthBufferState(states.depth);
        renderer->GetAlphaBlendingState(states.blending);
        renderer->GetAlphaTestingState(states.alphaTesting);
        renderer->GetLightingState(states.lighting);
        renderer->GetCullingState(states.culling);
        states.world = renderer->GetWorldMatrix();
        states.textureMatrix = renderer->GetTextureMatrix(0);
        states.texture = renderer->GetTexture(0);
        return states;
    }

    static void ExpectSameStates(const LeftBehind& a, const LeftBehind& b) {
        EXPECT_TRUE(a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                    a.color.a == b.color.a);
        EXPECT_TRUE(a.unit0 == b.unit0);
        EXPECT_TRUE(a.depth == b.depth);
        EXPECT_TRUE(a.blending == b.blending);
        EXPECT_TRUE(a.alphaTesting == b.alphaTesting);
        EXPECT_TRUE(a.lighting == b.lighting);
        EXPECT_TRUE(a.culling == b.culling);
        EXPECT_TRUE(std::equal(a.world.m, a.world.m + 16, b.world.m));
        EXPECT_TRUE(std::equal(a.textureMatrix.m, a.textureMatrix.m + 16, b.textureMatrix.m));
        EXPECT_EQ(a.texture.Get(), b.texture.Get());
    }

    // A cleared frame and modulated quads of one texture from the arrays.
    void BeginQuads(bool coalescing, size_t texture, const float* corners, const float* coordinates) {
        ogl->SetDrawCoalescing(coalescing);
        renderer->ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        renderer->SetTexture(0, textures[texture]);
        Renderer::TextureUnit0State unit;
        unit.enabled = true;
        unit.environmentMode = Renderer::kEnvironmentModulate;
        renderer->SetTextureUnit0State(unit);
        renderer->SetVertexArray(corners);
        renderer->SetTexCoordArray(0, coordinates);
    }

    void SetBlending(bool enabled) {
        Renderer::AlphaBlendingState blending;
        blending.enabled = enabled;
        renderer->SetAlphaBlendingState(blending);
    }

    void EndQuads() {
        SetBlending(false);
        renderer->SetVertexArray(nullptr);
        renderer->SetTexCoordArray(0, nullptr);
        renderer->SetTexture(0, nullptr);
    }

    void DrawLongRunsThenShortRun(int manyQuads);

    RenderingTest::TemporaryFolder folder;
    std::vector<Core::SmartPointer<Renderer::ITexture>> textures;
    Core::SmartPointer<Engine::SceneGraph> scene;
    const float lineCorners[6] = {5.0f, 5.0f, 0.0f, 150.0f, 110.0f, 0.0f};
};

TEST_F(CoalescingTest, SceneOfManySpritesReadsBackTheSameWithAndWithoutCoalescing) {
    for (const Math::Matrix4x4& view :
         {Math::Matrix4x4::Translation(4.0f, -2.0f, 0.0f), Math::Matrix4x4::Identity()}) {
        SCOPED_TRACE(view.m[12]);
        const std::vector<uint8_t> separate = DrawScene(false, false, view);
        const std::vector<uint8_t> coalesced = DrawScene(true, true, view);
        ASSERT_EQ(separate.size(), coalesced.size());
        size_t differing = 0;
        for (size_t i = 0; i < separate.size(); ++i)
            differing += separate[i] != coalesced[i];
        EXPECT_EQ(differing, 0u);

        // The frame holds the sprites, not just the background.
        renderer->ClearAll(Math::Color(0.1f, 0.2f, 0.3f, 1.0f), 1.0f, 0);
        const std::vector<uint8_t> empty = ReadBack();
        size_t covered = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                covered += !(PixelAt(coalesced, x, y) == PixelAt(empty, x, y));
        EXPECT_GT(covered, size_t(kWidth * kHeight) / 3);
    }
}

// Runs of like sprites under one pass draw the very frame that a pass for
// every sprite draws, and leave the renderer with the same states: a
// rectangle drawn afterwards takes the last sprite's colour and matrices
// from the driver.
TEST_F(CoalescingTest, SharingOnePassAcrossLikeSpritesChangesNeitherPixelsNorStates) {
    const auto drawWithRectangleAfter = [this](bool coalescing, bool passSharing) {
        const std::vector<uint8_t> scene = DrawScene(coalescing, passSharing);
        renderer->DrawRect(-0.5f, -0.5f, 0.5f, 0.5f);
        return std::make_pair(scene, ReadBack());
    };
    for (const bool coalescing : {false, true}) {
        SCOPED_TRACE(coalescing ? "coalescing" : "one driver draw each");
        const auto eachOwnPass = drawWithRectangleAfter(coalescing, false);
        const LeftBehind eachOwnStates = StatesLeftBehind();
        const auto shared = drawWithRectangleAfter(coalescing, true);
        EXPECT_TRUE(shared.first == eachOwnPass.first);
        EXPECT_TRUE(shared.second == eachOwnPass.second);
        EXPECT_FALSE(eachOwnPass.second == eachOwnPass.first);
        ExpectSameStates(StatesLeftBehind(), eachOwnStates);
    }
}

// Draws held back reach the frame before it is read, and any other state
// change ends the run first.
TEST_F(CoalescingTest, ReadBackAndOtherStatesSendHeldDraws) {
    const float corners[18] = {10, 10, 0, 40, 10, 0, 40, 40, 0, 40, 40, 0, 10, 40, 0, 10, 10, 0};
    const float coordinates[12] = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
    const auto draw = [&](bool coalescing) {
        BeginQuads(coalescing, 0, corners, coordinates);
        for (int quad = 0; quad < 4; ++quad) {
            renderer->SetWorldMatrix(Math::Matrix4x4::Translation(float(quad * 20), float(quad * 10), 0.0f));
            renderer->SetCurrentColor(Math::Color(1.0f, quad == 2 ? 0.5f : 1.0f, 1.0f, 1.0f));
            renderer->Draw(6);
            // Blending on between the second and third quad.
            if (quad == 1)
                SetBlending(true);
        }
        if (coalescing) {
            EXPECT_GT(ogl->GetHeldIndexCount(), 0);
        }
        std::vector<uint8_t> pixels = ReadBack();
        EXPECT_EQ(ogl->GetHeldIndexCount(), 0);
        EndQuads();
        return pixels;
    };
    const std::vector<uint8_t> separate = draw(false);
    EXPECT_EQ(draw(true), separate);
    EXPECT_FALSE(PixelAt(separate, 27, 27) == PixelAt(separate, 0, 0));
}

// A run of many quads is sent in parts; a single draw of many quads joining
// a run makes it long enough to reach the driver through its buffer object,
// with a second colour part-way; a short run from client arrays comes right
// after. No part may read another's arrays. The single draw has 1,400 quads,
// or 11,000, more corners than a run can name.
TEST_F(CoalescingTest, LongRunsThenShortRunDrawTheSameAsSeparateDraws) {
    for (const int manyQuads : {1400, 11000}) {
        SCOPED_TRACE(manyQuads);
        DrawLongRunsThenShortRun(manyQuads);
    }
}

void CoalescingTest::DrawLongRunsThenShortRun(int manyQuads) {
    const float corners[18] = {0, 0, 0, 6, 0, 0, 6, 6, 0, 6, 6, 0, 0, 6, 0, 0, 0, 0};
    const float coordinates[12] = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
    // Quads in one array, a little up and to the right of each other.
    std::vector<float> manyCorners;
    std::vector<float> manyCoordinates;
    for (int quad = 0; quad < manyQuads; ++quad) {
        for (int corner = 0; corner < 6; ++corner) {
            manyCorners.push_back(corners[corner * 3] + float((quad * 5) % 150));
            manyCorners.push_back(corners[corner * 3 + 1] + float((quad * 3) % 112));
            manyCorners.push_back(0.0f);
            manyCoordinates.push_back(coordinates[corner * 2]);
            manyCoordinates.push_back(coordinates[corner * 2 + 1]);
        }
    }
    const auto drawQuad = [&](int quad) {
        renderer->SetWorldMatrix(Math::Matrix4x4::Translation(float((quad * 7) % 150), float((quad * 11) % 112), 0.0f));
        renderer->SetCurrentColor(Math::Color(1.0f, quad >= 900 ? 0.25f : 1.0f, 1.0f, 1.0f));
        renderer->Draw(6);
    };
    const auto draw = [&](bool coalescing) {
        BeginQuads(coalescing, 1, corners, coordinates);
        for (int quad = 0; quad < 1500; ++quad)
            drawQuad(quad);
        if (coalescing) {
            EXPECT_GT(ogl->GetHeldIndexCount(), 0);
            EXPECT_LT(ogl->GetHeldIndexCount(), 1500 * 6);
        }
        renderer->SetWorldMatrix(Math::Matrix4x4::Identity());
        renderer->SetCurrentColor(Math::Color(0.5f, 1.0f, 1.0f, 1.0f));
        renderer->SetVertexArray(manyCorners.data());
        renderer->SetTexCoordArray(0, manyCoordinates.data());
        renderer->Draw(manyQuads * 6);
        renderer->SetVertexArray(corners);
        renderer->SetTexCoordArray(0, coordinates);
        SetBlending(true);
        for (int quad = 1500; quad < 1520; ++quad)
            drawQuad(quad);
        std::vector<uint8_t> pixels = ReadBack();
        EndQuads();
        return pixels;
    };
    const std::vector<uint8_t> separate = draw(false);
    EXPECT_EQ(draw(true), separate);
    // Every part left its mark.
    const auto background = PixelAt(separate, 159, 119);
    EXPECT_FALSE(PixelAt(separate, (1510 * 7) % 150 + 3, (1510 * 11) % 112 + 3) == background);
    EXPECT_FALSE(PixelAt(separate, (1399 * 5) % 150 + 3, (1399 * 3) % 112 + 3) == background);
}

// A new renderer's colour is the one GetCurrentColor reports, black, for a
// draw made at once and for one held back alike.
TEST_F(CoalescingTest, DrawsBeforeAnyColourIsSetTakeTheReportedColour) {
    const float corners[18] = {10, 10, 0, 40, 10, 0, 40, 40, 0, 40, 40, 0, 10, 40, 0, 10, 10, 0};
    const float coordinates[12] = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
    const auto draw = [&](bool coalescing) {
        BeginQuads(coalescing, 0, corners, coordinates);
        renderer->ClearAll(Math::Color(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
        renderer->Draw(6);
        std::vector<uint8_t> pixels = ReadBack();
        EndQuads();
        return pixels;
    };
    const Math::Color reported = renderer->GetCurrentColor();
    EXPECT_TRUE(reported.r == 0.0f && reported.g == 0.0f && reported.b == 0.0f && reported.a == 1.0f);
    const std::vector<uint8_t> atOnce = draw(false);
    EXPECT_EQ(draw(true), atOnce);
    EXPECT_TRUE(PixelAt(atOnce, 25, 25) == (RenderingTest::Rgb{0, 0, 0}));
}

// Corners come through indices, repeat one another in position only, or
// are too many to read ahead once per run: each way draws what separate
// draws draw.
TEST_F(CoalescingTest, IndexedRepeatedAndManyCornersDrawTheSameAsSeparateDraws) {
    // A quad of four corners through indices, then a quad of six whose third
    // and fourth corners share a place but not a coordinate, then the quad's
    // centre.
    const float corners[33] = {0, 0, 0, 9, 0, 0, 9, 9, 0, 0, 9, 0,                     // indexed quad
                               0, 0, 0, 9, 0, 0, 9, 9, 0, 9, 9, 0, 0, 9, 0, 0, 0, 0,   // six corners
                               4.5f, 4.5f, 0};                                          // centre
    const float coordinates[22] = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0.5f, 0.25f, 0, 1, 0, 0, 0.5f, 0.5f};
    // The indexed quad's two triangles, then three about its centre, which so
    // comes three times.
    const uint16_t indices[15] = {0, 1, 2, 2, 3, 0, 10, 0, 1, 10, 1, 2, 10, 2, 3};
    // A strip of eight quads, 48 corners in all.
    std::vector<float> stripCorners;
    std::vector<float> stripCoordinates;
    for (int quad = 0; quad < 8; ++quad) {
        const float x = float(quad * 5);
        const float quadCorners[18] = {x, 0, 0, x + 5, 0, 0, x + 5, 5, 0, x + 5, 5, 0, x, 5, 0, x, 0, 0};
        const float quadCoordinates[12] = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
        stripCorners.insert(stripCorners.end(), quadCorners, quadCorners + 18);
        stripCoordinates.insert(stripCoordinates.end(), quadCoordinates, quadCoordinates + 12);
    }
    const auto place = [&](int draw) {
        Math::Matrix4x4 world = Math::Matrix4x4::Translation(float(10 + draw * 23), float(10 + draw * 17), 0.0f);
        world.m[0] = 1.0f + 0.25f * float(draw);
        renderer->SetWorldMatrix(world);
        Math::Matrix4x4 cell = Math::Matrix4x4::Translation(0.25f * float(draw % 4), 0.5f, 0.0f);
        cell.m[0] = 0.25f;
        cell.m[5] = 0.25f;
        renderer->SetTextureMatrix(0, cell);
        renderer->SetCurrentColor(Math::Color(1.0f, draw == 4 ? 0.5f : 1.0f, 1.0f, 1.0f));
    };
    const auto draw = [&](bool coalescing) {
        BeginQuads(coalescing, 2, corners, coordinates);
        renderer->SetIndexArray16(indices);
        for (int quad = 0; quad < 3; ++quad) {
            place(quad);
            renderer->DrawRange(0, 5);
        }
        place(0);
        Math::Matrix4x4 fan = Math::Matrix4x4::Translation(120.0f, 20.0f, 0.0f);
        fan.m[0] = 2.0f;
        fan.m[5] = 2.0f;
        renderer->SetWorldMatrix(fan);
        renderer->DrawRange(6, 14);
        renderer->SetIndexArray16(nullptr);
        for (int quad = 3; quad < 6; ++quad) {
            place(quad);
            renderer->DrawRange(4, 9);
        }
        renderer->SetVertexArray(stripCorners.data());
        renderer->SetTexCoordArray(0, stripCoordinates.data());
        for (int strip = 0; strip < 2; ++strip) {
            place(strip + 1);
            renderer->Draw(48);
        }
        if (coalescing) {
            EXPECT_EQ(ogl->GetHeldIndexCount(), 6 * 6 + 9 + 2 * 48);
        }
        std::vector<uint8_t> pixels = ReadBack();
        renderer->SetTextureMatrix(0, Math::Matrix4x4::Identity());
        EndQuads();
        return pixels;
    };
    const std::vector<uint8_t> separate = draw(false);
    EXPECT_EQ(draw(true), separate);
    // The indexed quads, the six-corner ones, the strips and the last of the
    // triangles about the centre all show.
    for (const int quad : {0, 4, 1}) {
        const int32_t x = 10 + quad * 23 + 4;
        const int32_t y = 10 + quad * 17 + 4;
        EXPECT_FALSE(PixelAt(separate, x, y) == PixelAt(separate, 0, 0)) << quad;
    }
    EXPECT_FALSE(PixelAt(separate, 129, 35) == PixelAt(separate, 0, 0));
}

}  // namespace
