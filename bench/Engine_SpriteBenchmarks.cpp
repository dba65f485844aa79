// Sprites through the engine beside SDL2's own 2D renderer, the picture a
// user would otherwise draw with SDL_RenderCopy: 10,000 blended 32 × 32
// sprites a frame, each a cell of one 256 × 256 texture, over a few depths.
// The CPU column is the main thread's time per frame; each frame is finished
// with glFinish so that the driver's work on that thread counts. Needs a
// display (run under Xvfb).

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Engine_RenderItem.h"
#include "Engine_SceneGraph.h"
#include "Internal_OGLRenderer.h"
#include "PAL_Window.h"
#include "PictureFiles.h"
#include "Renderer_TextureCache.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kSpriteSide = 32;
constexpr int32_t kAtlasSide = 256;
constexpr int32_t kAtlasCells = kAtlasSide / kSpriteSide;

struct Sprite {
    int32_t x;
    int32_t y;
    int32_t cell;
    int32_t layer;
};

// Sprites in the order a level submits them, spread over the screen, the
// atlas and seven layers.
std::vector<Sprite> MakeSprites(int32_t count) {
    std::vector<Sprite> sprites;
    for (int32_t i = 0; i < count; ++i)
        sprites.push_back({(i * 37) % (kWidth - kSpriteSide), (i * 53) % (kHeight - kSpriteSide),
                           i % (kAtlasCells * kAtlasCells), i % 7});
    return sprites;
}

// The order the engine's blended pass draws them in: farthest layer first,
// ties as submitted. An SDL user keeps layers the same way.
std::vector<Sprite> InDrawingOrder(std::vector<Sprite> sprites) {
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const Sprite& a, const Sprite& b) { return a.layer < b.layer; });
    return sprites;
}

// An atlas of 8 × 8 cells, each with its own colour and a transparent rim.
class AtlasFile {
public:
    AtlasFile() {
        RenderingTest::PictureData picture(kAtlasSide, kAtlasSide);
        for (int32_t y = 0; y < kAtlasSide; ++y) {
            for (int32_t x = 0; x < kAtlasSide; ++x) {
                const int32_t cell = (y / kSpriteSide) * kAtlasCells + x / kSpriteSide;
                const bool rim = x % kSpriteSide < 4 || y % kSpriteSide < 4;
                picture.Set(x, y, uint8_t(cell * 4), uint8_t(255 - cell * 4), uint8_t(x), rim ? 0 : 192);
            }
        }
        path = folder.File("atlas.png");
        written = RenderingTest::WritePicture(path, picture, RenderingTest::PictureKind::kPng);
    }

    RenderingTest::TemporaryFolder folder;
    std::string path;
    bool written = false;
};

// Translation (x, y, z) × Scaling (width, height, 1), written out as the
// sprite node writes its drawing matrix: the product only scales the first
// two columns.
Math::Matrix4x4 ScaledPlacement(float x, float y, float z, float width, float height) {
    Math::Matrix4x4 matrix = Math::Matrix4x4::Translation(x, y, z);
    for (int row = 0; row < 4; ++row) {
        matrix.m[row] *= width;
        matrix.m[4 + row] *= height;
    }
    return matrix;
}

// The item a sprite node submits: a unit quad scaled to the sprite and moved
// to its centre, at a depth the orthographic projection keeps; the texture
// matrix picks the cell.
Engine::RenderItem ItemFor(const Sprite& sprite, Renderer::ITexture* texture) {
    Engine::RenderItem item;
    item.worldMatrix = ScaledPlacement(float(sprite.x + kSpriteSide / 2), float(kHeight - sprite.y - kSpriteSide / 2),
                                       float(sprite.layer - 3) * 0.125f, float(kSpriteSide), float(kSpriteSide));
    const float cellScale = 1.0f / float(kAtlasCells);
    item.textureMatrix = ScaledPlacement(float(sprite.cell % kAtlasCells) * cellScale,
                                         float(sprite.cell / kAtlasCells) * cellScale, 0.0f, cellScale, cellScale);
    item.texture = texture;
    item.meshPart = 0;
    item.batched = true;
    return item;
}

bool HasDisplay() {
    PAL::Window probe(1, 1);
    return probe.GetHandle() != nullptr;
}

void SpritesThroughEngine(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    AtlasFile atlas;
    const std::vector<Sprite> sprites = MakeSprites(int32_t(state.range(0)));
    {
        PAL::Window window(kWidth, kHeight);
        Renderer::RendererSettings settings(kWidth, kHeight);
        settings.window = &window;
        Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::OGLRenderer::Create(settings);
        Core::SmartPointer<Engine::SceneGraph> scene = new Engine::SceneGraph(renderer.Get());
        Engine::RenderQueue& queue = scene->GetRenderQueue();
        Core::SmartPointer<Renderer::ITexture> texture =
            Renderer::TextureCache::GetInstance()->GetTexture(atlas.path.c_str(), false);
        renderer->SetProjectionMatrix(Math::Matrix4x4::Orthographic(0.0f, float(kWidth), 0.0f, float(kHeight)));
        renderer->SetViewMatrix(Math::Matrix4x4::Identity());

        const auto drawFrame = [&] {
            renderer->ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
            // As the scene graph does: each sprite node builds its item as it
            // is drawn and submits it.
            for (const Sprite& sprite : sprites) {
                Engine::RenderItem item = ItemFor(sprite, texture);
                queue.SubmitItem(item);
            }
            queue.Flush();
            queue.Clear();
            renderer->SubmitHeldDraws();
            glFinish();
        };
        // The driver compiles its shaders on the first frames.
        for (int frame = 0; frame < 3; ++frame)
            drawFrame();
        for (auto _ : state)
            drawFrame();
        texture = nullptr;
        scene = nullptr;
        renderer = nullptr;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SpritesThroughEngine)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void SpritesThroughSdlRenderer(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    AtlasFile atlas;
    const std::vector<Sprite> sprites = InDrawingOrder(MakeSprites(int32_t(state.range(0))));
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("sprites", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Surface* surface = IMG_Load(atlas.path.c_str());
    SDL_Texture* texture = renderer && surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    SDL_RendererInfo info{};
    if (!texture || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") {
        state.SkipWithError("no SDL opengl renderer");
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // The engine's texture rows run bottom-up: its cell row r is SDL's
        // row counted from the bottom.
        std::vector<SDL_Rect> sources;
        std::vector<SDL_Rect> destinations;
        for (const Sprite& sprite : sprites) {
            sources.push_back({(sprite.cell % kAtlasCells) * kSpriteSide,
                               (kAtlasCells - 1 - sprite.cell / kAtlasCells) * kSpriteSide, kSpriteSide,
                               kSpriteSide});
            destinations.push_back({sprite.x, sprite.y, kSpriteSide, kSpriteSide});
        }
        const auto drawFrame = [&] {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            for (size_t i = 0; i < sources.size(); ++i)
                SDL_RenderCopy(renderer, texture, &sources[i], &destinations[i]);
            SDL_RenderFlush(renderer);
            glFinish();
        };
        for (int frame = 0; frame < 3; ++frame)
            drawFrame();
        for (auto _ : state)
            drawFrame();
    }
    if (texture)
        SDL_DestroyTexture(texture);
    if (surface)
        SDL_FreeSurface(surface);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SpritesThroughSdlRenderer)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
