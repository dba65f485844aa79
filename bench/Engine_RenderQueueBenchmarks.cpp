// The render queue's own cost: batched sprite quads submitted and flushed
// through a renderer that draws nothing and records nothing.

#include <benchmark/benchmark.h>

#include <vector>

#include "Engine_RenderItem.h"
#include "Engine_SceneGraph.h"
#include "RecordingRenderer.h"

namespace {

// Builds the items once, before timing, so the loop measures only submitting, flushing and
// clearing.
void SubmitAndFlushBatchedQuads(benchmark::State& state) {
    const int64_t quadCount = state.range(0);
    Core::SmartPointer<SceneTest::RecordingRenderer> renderer = new SceneTest::RecordingRenderer(1024, 768);
    renderer->logging = false;
    Core::SmartPointer<Engine::SceneGraph> scene = new Engine::SceneGraph(renderer.Get());
    Engine::RenderQueue& queue = scene->GetRenderQueue();
    Core::SmartPointer<Renderer::ITexture> texture = new SceneTest::NamedTexture("sprite");

    // Sprites spread over the screen and over a few depths, as a level has
    // them.
    std::vector<Engine::RenderItem> items(static_cast<size_t>(quadCount));
    for (int64_t i = 0; i < quadCount; ++i) {
        Engine::RenderItem& item = items[static_cast<size_t>(i)];
        item.batched = true;
        item.meshPart = 0;
        item.texture = texture;
        // Gives x from -512 to 511, y from -384 to 383 and z from -3 to 3; item 1000 lands at
        // (488, -152, 3). The x and y pair repeats every 3072 items but at another depth, so no
        // two of 10,000 quads coincide.
        item.worldMatrix = Math::Matrix4x4::Translation(static_cast<float>(i % 1024) - 512.0f,
                                                        static_cast<float>(i % 768) - 384.0f,
                                                        static_cast<float>(i % 7) - 3.0f);
        // Overwrites just the x and y diagonal entries, scaling the quad by 32 while its
        // translation stays.
        item.worldMatrix.m[0] = 32.0f;
        item.worldMatrix.m[5] = 32.0f;
    }

    for (auto _ : state) {
        for (Engine::RenderItem& item : items)
            queue.SubmitItem(item);
        queue.Flush();
        // Inside the timed loop, so clearing counts towards the time per quad.
        queue.Clear();
    }
    benchmark::DoNotOptimize(renderer->drawCount);
    state.SetItemsProcessed(state.iterations() * quadCount);
    // Inverting the rate yields seconds per quad: 10,000 quads in a 2 ms iteration give 200 ns.
    state.counters["time_per_quad"] =
        benchmark::Counter(static_cast<double>(quadCount),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(SubmitAndFlushBatchedQuads)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
