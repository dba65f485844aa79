// Cost of drawing through the renderer. Needs a display (run under Xvfb):
// without one the benchmark reports an error and measures nothing.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Internal_OGLRenderer.h"
#include "PAL_Window.h"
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
            const float corners[6][2] = {{left, bottom},      {left + 16, bottom},      {left + 16, bottom + 16},
                                         {left, bottom},      {left + 16, bottom + 16}, {left, bottom + 16}};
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
