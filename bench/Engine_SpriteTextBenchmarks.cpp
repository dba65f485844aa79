// What sprites and texts add to the render queue's cost: sprites rendering
// themselves (culling, drawing and texture matrices, submission) beside the
// submission of the same items already prepared, and a text laying out its
// glyph quads at every render beside filling its mesh with the same quads
// already computed.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "Engine_RenderItem.h"
#include "Engine_SceneGraph.h"
#include "Engine_Sprite.h"
#include "Engine_Text.h"
#include "Engine_TransformationGroup.h"
#include "RecordingRenderer.h"

namespace {

constexpr int64_t kSpriteCount = 10000;
// Both text benchmarks lay out this one line, so their times per character can be compared. It
// mixes digits, letters, punctuation, runs of spaces and a tab.
constexpr const char* kLine = "Score: 0012345   Lives: 3   Stage 2 - The Twins of Gemini \t(60 fps)";

// Gives both sprite benchmarks the same world: every sprite hangs under a mount of its own, which
// carries its position, and all of them share one animation and one sheet.
struct SpriteScene {
    SpriteScene() {
        renderer->logging = false;
        Engine::SpriteAnimation::FrameList frames;
        // The first two fields walk a grid four wide and two high: frame 5 gets 5 % 4 = 1 and 5 /
        // 4 = 1.
        for (uint32_t i = 0; i < 8; ++i)
            frames.push_back(Engine::SpriteFrame{i % 4, i / 4, 0.1f});
        animation = new Engine::SpriteAnimation(sheet, 64, 64, frames);
        for (int64_t i = 0; i < kSpriteCount; ++i) {
            Core::SmartPointer<Engine::TransformationGroup> mount = new Engine::TransformationGroup();
            // Spreads the mounts over the renderer's 1024 by 768, centred on the origin. Mount
            // 1500 gets x = 476 - 512 = -36 and y = 732 - 384 = 348.
            mount->SetTransformation(Math::Matrix4x4::Translation(static_cast<float>(i % 1024) - 512.0f,
                                                                  static_cast<float>(i % 768) - 384.0f, 0.0f));
            Core::SmartPointer<Engine::Sprite> sprite = new Engine::Sprite({animation});
            // The eight frames are used evenly, by 1,250 sprites each.
            sprite->SetCurrentFrameIndex(static_cast<uint32_t>(i % 8), true);
            mount->AddChild(sprite);
            scene->AddChild(mount);
            sprites.push_back(sprite);
        }
        // The scene's one update belongs to the setup, so neither sprite loop times it.
        scene->UpdateAsCurrent(0.016f);
    }

    // Members are initialised in this order and before the constructor's body runs, so the
    // renderer must stay ahead of the scene, whose initialiser takes its pointer.
    Core::SmartPointer<SceneTest::RecordingRenderer> renderer{new SceneTest::RecordingRenderer(1024, 768)};
    Core::SmartPointer<Engine::SceneGraph> scene{new Engine::SceneGraph(renderer.Get())};
    Core::SmartPointer<Renderer::ITexture> sheet{new SceneTest::NamedTexture("sheet")};
    Core::SmartPointer<Engine::SpriteAnimation> animation;
    std::vector<Core::SmartPointer<Engine::Sprite>> sprites;
};

void SpritesRender(benchmark::State& state) {
    SpriteScene world;
    Engine::RenderQueue& queue = world.scene->GetRenderQueue();
    for (auto _ : state) {
        for (const Core::SmartPointer<Engine::Sprite>& sprite : world.sprites)
            sprite->Render();
        // Emptied at every iteration, or the queue would keep the items of each pass and grow for
        // as long as the benchmark runs.
        queue.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kSpriteCount);
}

// The anchor: the items the sprites submit, prepared once.
void PreparedSpriteItemsSubmit(benchmark::State& state) {
    SpriteScene world;
    Engine::RenderQueue& queue = world.scene->GetRenderQueue();
    for (const Core::SmartPointer<Engine::Sprite>& sprite : world.sprites)
        sprite->Render();
    // A vector of its own, taken before the queue is cleared below, so the items outlive the
    // queue's list.
    const std::vector<Engine::RenderItem> prepared = queue.GetBlendedItems();
    queue.Clear();
    // The loop hands items over by non-const reference, so it works on this mutable copy.
    std::vector<Engine::RenderItem> items = prepared;
    for (auto _ : state) {
        for (Engine::RenderItem& item : items)
            queue.SubmitItem(item);
        queue.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kSpriteCount);
}

BENCHMARK(SpritesRender)->Unit(benchmark::kMillisecond);
BENCHMARK(PreparedSpriteItemsSubmit)->Unit(benchmark::kMillisecond);

// A font whose glyphs all advance 10 pixels in 16-pixel cells.
Core::SmartPointer<Engine::BitmapFont> UniformFont() {
    // The process id keeps two runs at the same time from writing the same font file.
    const std::string base = "/tmp/quarrow_bench_font_" + std::to_string(getpid());
    Engine::FontMetrics metrics;
    metrics.cellSize = 16;
    metrics.lineHeight = 20;
    // With equal metrics for every glyph, the layout's cost does not hang on which glyph widths
    // the line happens to use.
    for (Engine::Glyph& glyph : metrics.glyphs) {
        glyph.advance = 10;
        glyph.spacing = 1;
        glyph.xOffset = 0.5f;
    }
    {
        // The inner block destroys the file object before the font is constructed from the same
        // base name, so the constructor finds the file finished.
        Core::DiskFile file((base + ".fbf").c_str(), Core::DiskFile::kWrite);
        metrics.Write(file);
    }
    Core::SmartPointer<Engine::BitmapFont> font = new Engine::BitmapFont(base.c_str());
    // The file goes as soon as the font is constructed, so nothing stays behind in the temporary
    // directory.
    std::remove((base + ".fbf").c_str());
    return font;
}

void TextRender(benchmark::State& state) {
    Core::SmartPointer<SceneTest::RecordingRenderer> renderer = new SceneTest::RecordingRenderer(1024, 768);
    Core::SmartPointer<Engine::SceneGraph> scene = new Engine::SceneGraph(renderer.Get());
    Core::SmartPointer<Engine::Text> text = new Engine::Text(kLine, false);
    text->SetFont(UniformFont());
    for (auto _ : state) {
        // The render is repeated on an unchanged text; the items processed are its characters,
        // which turns the result into a cost per character.
        text->Render();
        scene->GetRenderQueue().Clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text->GetText().size()));
}

// The anchor: the same vertices and texture coordinates, computed once,
// copied into a cleared mesh.
void PreparedTextMeshFill(benchmark::State& state) {
    Core::SmartPointer<SceneTest::RecordingRenderer> renderer = new SceneTest::RecordingRenderer(1024, 768);
    Core::SmartPointer<Engine::SceneGraph> scene = new Engine::SceneGraph(renderer.Get());
    Core::SmartPointer<Engine::Text> text = new Engine::Text(kLine, false);
    text->SetFont(UniformFont());
    // One render outside the loop fills the text's mesh, which is read just below.
    text->Render();
    scene->GetRenderQueue().Clear();
    const Engine::Mesh& laidOut = *text->GetMesh();
    // The vertices and coordinates are copied out, so the timed loop reads plain arrays and does
    // no layout.
    const Engine::PoolVector<Math::Vector3D> vertices = laidOut.GetVertices();
    const Engine::PoolVector<Engine::TexCoord> coordinates = laidOut.GetTexCoords();
    Core::SmartPointer<Engine::Mesh> mesh = new Engine::Mesh();
    for (auto _ : state) {
        // Without the clear, every iteration would append another set of quads to the same mesh.
        mesh->Clear();
        mesh->AddPart(*laidOut.GetPart(0));
        // Reserving the known sizes first keeps the appends below from having to grow the storage
        // step by step.
        mesh->ReserveVertices(vertices.size());
        mesh->ReserveTexCoords(coordinates.size());
        for (const Math::Vector3D& vertex : vertices)
            mesh->AddVertex(vertex);
        for (const Engine::TexCoord& coordinate : coordinates)
            mesh->AddTexCoord(coordinate);
        benchmark::DoNotOptimize(mesh->GetVertices().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text->GetText().size()));
}

BENCHMARK(TextRender);
BENCHMARK(PreparedTextMeshFill);

}  // namespace
