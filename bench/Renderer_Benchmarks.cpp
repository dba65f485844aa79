// Cost of drawing through the renderer, and of building a texture's mip
// chain. Drawing needs a display (run under Xvfb): without one its benchmark
// reports an error and measures nothing.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Internal_OGLRenderer.h"
#include "Internal_TextureOGL.h"
#include "PAL_Window.h"
#include "ReferenceResampler.h"
#include "Renderer_Picture.h"
#include "Renderer_TextureCache.h"
#include "Renderer_TexturingState.h"

namespace {

constexpr int32_t kWidth = 512;
constexpr int32_t kHeight = 512;
constexpr int kQuadsPerBatch = 256;

// A renderer on a window of its own with one texture bound and enabled.
struct TexturedScene {
    TexturedScene() : window(kWidth, kHeight) {
        Renderer::RendererSettings settings(kWidth, kHeight);
        settings.window = &window;
        renderer = Renderer::OGLRenderer::Create(settings);
        renderer->SetProjectionMatrix(Math::Matrix4x4::Orthographic(0.0f, float(kWidth), 0.0f, float(kHeight)));
        texture = Renderer::TextureCache::GetInstance()->GetTexture("", false);
        renderer->SetTexture(0, texture);
        Renderer::TextureUnit0State unit;
        unit.enabled = true;
        unit.environmentMode = Renderer::kEnvironmentModulate;
        unit.filter = Renderer::kFilterLinear;
        renderer->SetTextureUnit0State(unit);
        // Quads of 16 × 16 pixels spread over the window, two triangles each.
        for (int quad = 0; quad < kQuadsPerBatch; ++quad) {
            const float left = float((quad % 32) * 16);
            const float bottom = float((quad / 32) * 16);
            const float corners[6][2] = {{left, bottom}, {left + 16, bottom},      {left + 16, bottom + 16},
                                         {left, bottom}, {left + 16, bottom + 16}, {left, bottom + 16}};
            const float texels[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            for (int vertex = 0; vertex < 6; ++vertex) {
                positions.insert(positions.end(), {corners[vertex][0], corners[vertex][1], 0.0f});
                coordinates.insert(coordinates.end(), {texels[vertex][0], texels[vertex][1]});
            }
        }
    }
    ~TexturedScene() {
        renderer->SetTexture(0, nullptr);
        texture = nullptr;
        renderer = nullptr;
    }

    PAL::Window window;
    Core::SmartPointer<Renderer::IRenderer> renderer;
    Core::SmartPointer<Renderer::ITexture> texture;
    std::vector<float> positions;
    std::vector<float> coordinates;
};

// One quad at a time, as sprites submit themselves: arrays set, drawn and
// cleared per quad; the batch is finished so that the driver's work counts.
void TexturedQuadSubmission(benchmark::State& state) {
    PAL::Window probe(1, 1);
    if (!probe.GetHandle()) {
        state.SkipWithError("no display");
        return;
    }
    TexturedScene scene;
    Renderer::IRenderer& renderer = *scene.renderer;
    for (auto _ : state) {
        renderer.ClearColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
        for (int quad = 0; quad < kQuadsPerBatch; ++quad) {
            renderer.SetCurrentColor(Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
            renderer.SetVertexArray(&scene.positions[size_t(quad) * 18]);
            renderer.SetTexCoordArray(0, &scene.coordinates[size_t(quad) * 12]);
            renderer.Draw(6);
            renderer.SetTexCoordArray(0, nullptr);
            renderer.SetVertexArray(nullptr);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kQuadsPerBatch);
}
BENCHMARK(TexturedQuadSubmission)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A sprite sheet of 1800 × 1800 random pixels and alphas, and the sizes of
// its mip chain.
struct MipChainSheet {
    MipChainSheet() : picture(1800, 1800) {
        std::mt19937 random(5);
        for (uint8_t& byte : picture.GetPixels())
            byte = uint8_t(random());
        sizes = Renderer::ComputeMipLevelSizes({picture.GetWidth(), picture.GetHeight()}, true);
    }

    Renderer::Picture picture;
    std::vector<Renderer::TextureSize> sizes;
};

// The anchor: each level resampled from the full picture on its own by the
// resampler as first written, the full-size level a copy.
void MipChainFirstResampler(benchmark::State& state) {
    const MipChainSheet sheet;
    for (auto _ : state) {
        for (const Renderer::TextureSize& size : sheet.sizes)
            benchmark::DoNotOptimize(RenderingTest::ReferenceScaled(sheet.picture, size.width, size.height).data());
    }
}
BENCHMARK(MipChainFirstResampler)->Unit(benchmark::kMillisecond)->Iterations(2);

// Each level through Picture::Scaled on its own.
void MipChainPerLevelScaled(benchmark::State& state) {
    const MipChainSheet sheet;
    for (auto _ : state) {
        for (const Renderer::TextureSize& size : sheet.sizes)
            benchmark::DoNotOptimize(sheet.picture.Scaled(size.width, size.height).GetPixels().data());
    }
}
BENCHMARK(MipChainPerLevelScaled)->Unit(benchmark::kMillisecond);

// As textures build their chains: every level but the full-size one, which
// is the picture itself, in one pass of one scaler.
void MipChainScaler(benchmark::State& state) {
    const MipChainSheet sheet;
    std::vector<Renderer::PictureSize> scaledSizes;
    for (const Renderer::TextureSize& size : sheet.sizes) {
        if (size.width != sheet.picture.GetWidth() || size.height != sheet.picture.GetHeight())
            scaledSizes.push_back({size.width, size.height});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Renderer::PictureScaler(sheet.picture).ScaledAll(scaledSizes).data());
}
BENCHMARK(MipChainScaler)->Unit(benchmark::kMillisecond);

}  // namespace
