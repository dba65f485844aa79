// What the GUI adds to drawing its screen items: a HUD update and render of
// 1,000 skinned controls with a caption each (skin caching, text layout,
// hit testing, submission), and of 20 forms with 10 buttons and 3 radio
// buttons each, each beside submitting and rendering exactly as many screen
// items already filled as its frame submits (counted in the setup). Run
// them interleaved (--benchmark_enable_random_interleaving) for the ratios.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine_SceneGraph.h"
#include "Engine_TextRenderContext.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"
#include "Gui_ResourcePaths.h"
#include "RecordingRenderer.h"
#include "Velmora_GuiDemo.h"

namespace {

constexpr int kControlCount = 1000;
// At most nine skin pieces and one text item per control.
constexpr int kItemsPerControl = 10;

// The screen items one frame of the HUD submits.
size_t CountFrameItems(GUI::HUD& hud, Engine::SceneGraph& scene) {
    hud.Update(0.016f);
    const size_t count = scene.GetRenderQueue().GetScreenObjects().size();
    hud.Render();
    return count;
}

struct GuiScene {
    GuiScene() {
        renderer->logging = false;
        VelmoraDemo::WriteGuiDemoResources();
        hud = std::make_unique<GUI::HUD>();
        for (int i = 0; i < kControlCount; ++i) {
            auto* control = new VelmoraDemo::SkinnedDemoControl(
                Math::Point2D(float(i % 40) * 25.0f, float(i / 40) * 30.0f), Math::Point2D(60, 40), "DemoPanelSkin");
            control->SetText(Core::String(("Item " + std::to_string(i)).c_str()));
            control->SetFont("DemoFont");
            control->SetTextOffset(Math::Point2D(6, 12));
            hud->AddForm(control);
        }
    }

    size_t CountFrameItems() { return ::CountFrameItems(*hud, *scene); }

    Core::SmartPointer<SceneTest::RecordingRenderer> renderer{new SceneTest::RecordingRenderer(1024, 768)};
    Core::SmartPointer<Engine::SceneGraph> scene{new Engine::SceneGraph(renderer.Get())};
    std::unique_ptr<GUI::HUD> hud;
};

void GuiSkinnedControlsFrame(benchmark::State& state) {
    GuiScene gui;
    const size_t items = gui.CountFrameItems();
    for (auto _ : state) {
        gui.hud->Update(0.016f);
        gui.hud->Render();
    }
    state.counters["submitted"] = double(items);
    state.SetItemsProcessed(state.iterations() * int64_t(items));
}
BENCHMARK(GuiSkinnedControlsFrame)->Unit(benchmark::kMicrosecond);

constexpr int kFormCount = 20;
constexpr int kButtonsPerForm = 10;
constexpr int kRadioButtonsPerForm = 3;
// The screen items a form submits: nine skin pieces for its caption and its
// close button, six for each 8-texel border (whose middle pieces are empty),
// one picture, and nine pieces for each button and radio button. Texts are
// laid out but not submitted: without a texture cache the recording
// renderer's fonts have no page texture. No mouse, no cursor.
constexpr int kItemsPerForm = 2 * 9 + 3 * 6 + 1 + kButtonsPerForm * 9 + kRadioButtonsPerForm * 9;
constexpr int kFormsQuadCount = kFormCount * kItemsPerForm;

struct FormsScene {
    FormsScene() {
        renderer->logging = false;
        VelmoraDemo::WriteGuiDemoResources();
        hud = std::make_unique<GUI::HUD>();
        for (int i = 0; i < kFormCount; ++i) {
            auto* form = new GUI::Form();
            form->SetSkinName("DemoFormSkin");
            form->SetPicture(GUI::GetSkinFile("DemoPicture.png"));
            form->SetFont("DemoFont");
            form->SetText(Core::String(("Form " + std::to_string(i)).c_str()));
            form->SetControlSize(180, 180);
            form->SetPosition(Math::Point2D(float(i % 5) * 200.0f, float(i / 5) * 190.0f));
            for (int b = 0; b < kButtonsPerForm; ++b) {
                auto* button = new GUI::Button();
                button->SetSkinName("DemoFormButtonSkin");
                button->SetFont("DemoFont");
                button->SetText(Core::String(("B" + std::to_string(b)).c_str()));
                button->SetControlSize(70, 20);
                button->SetPosition(Math::Point2D(5.0f + float(b % 2) * 75.0f, 5.0f + float(b / 2) * 22.0f));
                form->AddControl(button);
            }
            for (int r = 0; r < kRadioButtonsPerForm; ++r) {
                auto* radio = new GUI::RadioButton();
                radio->SetSkinName("DemoRadioSkin");
                radio->SetPosition(Math::Point2D(10.0f + float(r) * 20.0f, 120.0f));
                form->AddControl(radio);
            }
            hud->AddForm(form);
        }
    }

    size_t CountFrameItems() { return ::CountFrameItems(*hud, *scene); }

    Core::SmartPointer<SceneTest::RecordingRenderer> renderer{new SceneTest::RecordingRenderer(1024, 768)};
    Core::SmartPointer<Engine::SceneGraph> scene{new Engine::SceneGraph(renderer.Get())};
    std::unique_ptr<GUI::HUD> hud;
};

void GuiFormsAndButtonsFrame(benchmark::State& state) {
    FormsScene gui;
    const size_t items = gui.CountFrameItems();
    if (items != size_t(kFormsQuadCount)) {
        state.SkipWithError(("a frame submits " + std::to_string(items) + " items").c_str());
        return;
    }
    for (auto _ : state) {
        gui.hud->Update(0.016f);
        gui.hud->Render();
    }
    state.counters["submitted"] = double(items);
    state.SetItemsProcessed(state.iterations() * kFormsQuadCount);
}
BENCHMARK(GuiFormsAndButtonsFrame)->Unit(benchmark::kMicrosecond);

// The anchor of the GUI frames: filled screen quads, as many as a frame
// submits.
void DrawBareScreenQuads(benchmark::State& state, size_t quadCount) {
    Core::SmartPointer<SceneTest::RecordingRenderer> renderer{new SceneTest::RecordingRenderer(1024, 768)};
    renderer->logging = false;
    Core::SmartPointer<Engine::SceneGraph> scene{new Engine::SceneGraph(renderer.Get())};
    Engine::RenderQueue& queue = scene->GetRenderQueue();
    Core::SmartPointer<Renderer::Effect> effect = Renderer::Effect::CreateScreenTextEffect();
    std::vector<Core::SmartPointer<Engine::TextRenderContext>> items;
    for (size_t i = 0; i < quadCount; ++i) {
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
    state.counters["submitted"] = double(quadCount);
    state.SetItemsProcessed(state.iterations() * int64_t(quadCount));
}

// Each anchor counts its frame's items with a scene of its own, gone before
// its quads are drawn.
template <class Scene>
void DrawBareScreenQuadsAs(benchmark::State& state) {
    size_t items = 0;
    {
        Scene gui;
        items = gui.CountFrameItems();
    }
    DrawBareScreenQuads(state, items);
}

void GuiBareScreenQuadsAsSkinnedControls(benchmark::State& state) { DrawBareScreenQuadsAs<GuiScene>(state); }
BENCHMARK(GuiBareScreenQuadsAsSkinnedControls)->Unit(benchmark::kMicrosecond);

void GuiBareScreenQuadsAsFormsAndButtons(benchmark::State& state) { DrawBareScreenQuadsAs<FormsScene>(state); }
BENCHMARK(GuiBareScreenQuadsAsFormsAndButtons)->Unit(benchmark::kMicrosecond);

}  // namespace
