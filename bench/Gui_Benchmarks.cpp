// What the GUI adds to drawing its screen items: a HUD update and render of
// 1,000 skinned controls with a caption each (skin caching, text layout,
// hit testing, submission), beside submitting and rendering the same number
// of screen items already filled.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine_SceneGraph.h"
#include "Engine_TextRenderContext.h"
#include "Gui_HUD.h"
#include "RecordingRenderer.h"
#include "Velmora_GuiDemo.h"

namespace {

constexpr int kControlCount = 1000;
// Nine skin pieces and one text item per control.
constexpr int kItemsPerControl = 10;

struct GuiScene {
    GuiScene() {
        renderer->logging = false;
        Velmora::WriteGuiDemoResources();
        hud = std::make_unique<GUI::HUD>();
        for (int i = 0; i < kControlCount; ++i) {
            auto* control = new Velmora::SkinnedDemoControl(
                Math::Point2D(float(i % 40) * 25.0f, float(i / 40) * 30.0f), Math::Point2D(60, 40), "DemoPanelSkin");
            control->SetText(Core::String(("Item " + std::to_string(i)).c_str()));
            control->SetFont("DemoFont");
            control->SetTextOffset(Math::Point2D(6, 12));
            hud->AddForm(control);
        }
    }

    Core::SmartPointer<SceneTest::RecordingRenderer> renderer{new SceneTest::RecordingRenderer(1024, 768)};
    Core::SmartPointer<Engine::SceneGraph> scene{new Engine::SceneGraph(renderer.Get())};
    std::unique_ptr<GUI::HUD> hud;
};

void GuiSkinnedControlsFrame(benchmark::State& state) {
    GuiScene gui;
    for (auto _ : state) {
        gui.hud->Update(0.016f);
        gui.hud->Render();
    }
    state.SetItemsProcessed(state.iterations() * kControlCount);
}
BENCHMARK(GuiSkinnedControlsFrame)->Unit(benchmark::kMicrosecond);

void GuiBareScreenQuads(benchmark::State& state) {
    Core::SmartPointer<SceneTest::RecordingRenderer> renderer{new SceneTest::RecordingRenderer(1024, 768)};
    renderer->logging = false;
    Core::SmartPointer<Engine::SceneGraph> scene{new Engine::SceneGraph(renderer.Get())};
    Engine::RenderQueue& queue = scene->GetRenderQueue();
    Core::SmartPointer<Renderer::Effect> effect = Renderer::Effect::CreateScreenTextEffect();
    std::vector<Core::SmartPointer<Engine::TextRenderContext>> items;
    for (int i = 0; i < kControlCount * kItemsPerControl; ++i) {
        Core::SmartPointer<Engine::TextRenderContext> item(new Engine::TextRenderContext());
        item->effect = effect;
        item->z = float(i / kItemsPerControl);
        const float x = float(i % 40) * 25.0f;
        const float y = float(i / 400) * 30.0f;
        item->corners[0].Set(x, y, 0);
        item->corners[1].Set(x + 20, y, 0);
        item->corners[2].Set(x + 20, y + 20, 0);
        item->corners[3].Set(x, y + 20, 0);
        items.push_back(item);
    }
    for (auto _ : state) {
        for (const Core::SmartPointer<Engine::TextRenderContext>& item : items)
            queue.SubmitScreenObject(item);
        queue.RenderScreenObjects();
    }
    state.SetItemsProcessed(state.iterations() * kControlCount);
}
BENCHMARK(GuiBareScreenQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
