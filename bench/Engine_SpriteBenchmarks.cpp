// Sprites through the engine beside SDL2's own 2D renderer, the picture a
// user would otherwise draw with SDL_RenderCopy: 10,000 blended 32 × 32
// sprites a frame, each a cell of one 256 × 256 sheet, in seven layers.
//
// SpriteNodes and SdlRendererLinear are the fair pair, meant to run
// interleaved in one program: the engine's side is the game's own sprite
// objects in layers of a scene graph under a perspective camera, a frame
// being the scene graph's update, the render from the camera and the
// present; SDL2's side draws the same sprites with linear filtering, as the
// engine filters, and presents. Each checks, before it is timed, that it
// changes exactly the pixels the other does. Their time column is the main
// thread's CPU time per frame (CLOCK_THREAD_CPUTIME_ID), so the driver's
// rasterising threads do not count; the wall time per frame is a counter.
//
// SpriteNodesMoving and SdlRendererLinearMoving are the same pair with every
// sprite moved each frame, x offset = frame % 8, as a game's objects move:
// the engine's side writes each object's node a new placement, SDL2's side
// each sprite a new destination, both inside the timed frame. They run only
// with glibc's heap set alike on both sides from the start (see
// HeapSetAlike): the engine sets its thresholds when its first texture
// loads, and SDL2's side alone would otherwise run with glibc's defaults.
//
// PreparedSpriteItemsThroughQueue measures a part of the engine's path: the
// render queue and the renderer drawing hand-built items, without the scene
// graph and the nodes.
//
// Needs a display (run under Xvfb).

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "Engine_Camera.h"
#include "Engine_RenderItem.h"
#include "Engine_SceneGraph.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "Internal_OGLRenderer.h"
#include "PAL_Window.h"
#include "PictureFiles.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"
#include "Renderer_TextureCache.h"
#include "ThreadCpuClock.h"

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

void PreparedSpriteItemsThroughQueue(benchmark::State& state) {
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
BENCHMARK(PreparedSpriteItemsThroughQueue)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

constexpr int32_t kLayers = 7;
constexpr float kFieldOfView = 45.0f;
constexpr float kFrameStep = 1.0f / 60.0f;
// A fixed count: a minimum time would be counted in main-thread CPU time,
// and reaching it would take many times as long on the wall clock while
// the driver's threads draw. A profiling build may ask for fewer.
#ifndef SPRITE_BENCHMARK_FRAMES
#define SPRITE_BENCHMARK_FRAMES 40
#endif
constexpr int kTimedFrames = SPRITE_BENCHMARK_FRAMES;

// Which pixels differ from the black background, top row first.
using PixelMask = std::vector<bool>;

// The first side of a pair to check keeps its mask in the pair's own; every
// later check, of either side, must find the same pixels changed.
bool ChangesTheSamePixels(const PixelMask& mask, PixelMask& first) {
    if (first.empty())
        first = mask;
    return mask == first;
}

PixelMask g_standingMask;
PixelMask g_movingMask;

// Rows of RGB bytes, the first row at the top or at the bottom.
PixelMask MaskOf(const std::vector<uint8_t>& rgb, bool bottomUp) {
    PixelMask mask(size_t(kWidth) * kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        const int32_t row = bottomUp ? kHeight - 1 - y : y;
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint8_t* pixel = &rgb[(size_t(row) * kWidth + x) * 3];
            mask[size_t(y) * kWidth + x] = pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0;
        }
    }
    return mask;
}

// Times each frame by the main thread's CPU time; the wall time per frame is
// kept as a counter.
template <typename DrawFrame>
void TimeFrames(benchmark::State& state, const PixelMask& mask, PixelMask& pairMask, DrawFrame&& drawFrame) {
    if (!ChangesTheSamePixels(mask, pairMask)) {
        state.SkipWithError("the engine and SDL2 change different pixels");
        return;
    }
    // The driver compiles its shaders on the first frames.
    for (int frame = 0; frame < 3; ++frame)
        drawFrame();
    double wallSeconds = 0.0;
    for (auto _ : state) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double start = TestSupport::ThreadCpuSeconds();
        drawFrame();
        state.SetIterationTime(TestSupport::ThreadCpuSeconds() - start);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    state.counters["wall_ms"] = benchmark::Counter(wallSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["changed_pixels"] = double(std::count(mask.begin(), mask.end(), true));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The game's sprite objects in layers of a scene graph, seen by a
// perspective camera standing so far above the plane z = 0 that one unit
// there is one pixel.
class SpriteNodeScene {
public:
    SpriteNodeScene(const std::string& sheetPath, const std::vector<Sprite>& sprites) : window(kWidth, kHeight) {
        Renderer::RendererSettings settings(kWidth, kHeight);
        settings.window = &window;
        renderer = Renderer::OGLRenderer::Create(settings);
        scene = new Engine::SceneGraph(renderer.Get());

        const float halfFieldOfView = kFieldOfView / 2.0f * 3.14159265358979f / 180.0f;
        const float distance = float(kHeight) / 2.0f / std::tan(halfFieldOfView);
        Core::SmartPointer<Engine::TransformationGroup> cameraPlace = new Engine::TransformationGroup();
        cameraPlace->SetTransformation(Math::Matrix4x4::Translation(kWidth / 2.0f, kHeight / 2.0f, distance));
        camera = new Engine::Camera(kFieldOfView, 0.1f, 10000.0f);
        cameraPlace->AddChild(camera);
        scene->AddChild(cameraPlace);
        viewport = new Engine::Viewport(0, 0, kWidth, kHeight, 0);
        viewport->SetBackgroundColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));

        std::vector<Core::SmartPointer<Engine::TransformationGroup>> layers;
        for (int32_t i = 0; i < kLayers; ++i) {
            layers.push_back(new Engine::TransformationGroup());
            scene->AddChild(layers.back());
        }
        // One animation whose frames are the sheet's cells, row by row; each
        // sprite stands still on its cell.
        const int32_t cells = kAtlasCells * kAtlasCells;
        animation = new Quarrow::SpriteAnimation(sheetPath, kAtlasCells, kAtlasCells, std::vector<float>(cells, 0.1f));
        for (const Sprite& sprite : sprites) {
            Core::SmartPointer<Quarrow::Sprite> object = new Quarrow::Sprite({animation.Get()});
            object->SetCurrentFrameIndex(uint32_t(sprite.cell), true);
            object->SetPositionXY(float(sprite.x + kSpriteSide / 2), float(kHeight - sprite.y - kSpriteSide / 2));
            layers[size_t(sprite.layer)]->AddChild(object->GetNode());
            objects.push_back(object);
            nodes.push_back(object->GetNode());
            starts.push_back(object->GetPosition());
        }
    }

    // Every object's node placed x pixels right of where it started, as the
    // framework places a node when its object moves.
    void MoveBy(int32_t x) {
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->SetTransformation(Math::Matrix4x4::Translation(starts[i].x + float(x), starts[i].y, 0.0f));
    }

    // Taken down in the reverse of the order it was built: the memory pool
    // then hands the next scene's objects the same blocks in the same order,
    // and each repetition measures the layout a first scene has rather than
    // one the last teardown shuffled.
    ~SpriteNodeScene() {
        while (!objects.empty()) {
            Engine::TransformationGroup* node = nodes.back();
            if (Engine::Node* layer = node->GetParent())
                static_cast<Engine::Group*>(layer)->RemoveChild(node);
            nodes.pop_back();
            objects.pop_back();
        }
        animation = nullptr;
        scene = nullptr;
        renderer = nullptr;
    }

    bool IsReady() const { return renderer && window.GetHandle(); }

    // Update and render; the frame is drawn but not presented.
    void UpdateAndRender() {
        scene->UpdateAsCurrent(kFrameStep);
        scene->RenderFromCamera(camera, viewport);
    }

    void DrawFrame() {
        UpdateAndRender();
        renderer->Present();
    }

    PixelMask ChangedPixels(int32_t movedBy = 0) {
        if (movedBy != 0)
            MoveBy(movedBy);
        UpdateAndRender();
        std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
        renderer->ReadPixels(rgb.data());
        renderer->Present();
        return MaskOf(rgb, true);
    }

private:
    PAL::Window window;
    Core::SmartPointer<Renderer::IRenderer> renderer;
    Core::SmartPointer<Engine::SceneGraph> scene;
    Core::SmartPointer<Engine::Camera> camera;
    Core::SmartPointer<Engine::Viewport> viewport;
    Core::SmartPointer<Quarrow::SpriteAnimation> animation;
    std::vector<Core::SmartPointer<Quarrow::Sprite>> objects;
    // Each object's node and where it started, side by side as SDL2's side
    // keeps its sprites.
    std::vector<Engine::TransformationGroup*> nodes;
    std::vector<Math::Point2D> starts;
};

// Named, and kept out of line, so that a profiler can collect this one call.
__attribute__((noinline)) void SpriteNodeFrame(SpriteNodeScene& scene) { scene.DrawFrame(); }

void SpriteNodes(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    AtlasFile atlas;
    SpriteNodeScene scene(atlas.path, MakeSprites(int32_t(state.range(0))));
    if (!scene.IsReady()) {
        state.SkipWithError("no renderer");
        return;
    }
    TimeFrames(state, scene.ChangedPixels(), g_standingMask, [&] { SpriteNodeFrame(scene); });
}
BENCHMARK(SpriteNodes)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames)->UseManualTime();

// The moving pair: the x offset of a frame, and the one both sides are
// checked at.
constexpr int32_t kMoveSteps = 8;
constexpr int32_t kCheckedOffset = 5;

int32_t OffsetOf(int64_t frame) { return int32_t(frame % kMoveSteps); }

// The thresholds the engine gives glibc's heap (Renderer::Platform), set
// for the whole process before it starts.
constexpr const char* kHeapTunables[] = {"glibc.malloc.mmap_threshold=33554432",
                                         "glibc.malloc.trim_threshold=536870912"};

bool HeapSetAlike() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (!tunables)
        return false;
    for (const char* tunable : kHeapTunables) {
        if (!std::strstr(tunables, tunable))
            return false;
    }
    return true;
}

constexpr const char* kHeapSkip =
    "run with GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=536870912, "
    "so that glibc's heap is set alike on both sides";

__attribute__((noinline)) void SpriteNodeMovingFrame(SpriteNodeScene& scene, int64_t frame) {
    scene.MoveBy(OffsetOf(frame));
    scene.DrawFrame();
}

// A side of the moving pair: its scene, checked to change the pair's pixels
// at the checked offset, then timed with every sprite moved each frame.
template <typename Scene>
void TimeMovingSide(benchmark::State& state, const char* notReady, void (*movingFrame)(Scene&, int64_t)) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    if (!HeapSetAlike()) {
        state.SkipWithError(kHeapSkip);
        return;
    }
    AtlasFile atlas;
    Scene scene(atlas.path, MakeSprites(int32_t(state.range(0))));
    if (!scene.IsReady()) {
        state.SkipWithError(notReady);
        return;
    }
    int64_t frame = 0;
    TimeFrames(state, scene.ChangedPixels(kCheckedOffset), g_movingMask, [&] { movingFrame(scene, frame++); });
}

void SpriteNodesMoving(benchmark::State& state) {
    TimeMovingSide<SpriteNodeScene>(state, "no renderer", SpriteNodeMovingFrame);
}
BENCHMARK(SpriteNodesMoving)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames)->UseManualTime();

// SDL2's renderer drawing the sprites in the engine's drawing order, with
// linear filtering.
class SdlScene {
public:
    SdlScene(const std::string& sheetPath, const std::vector<Sprite>& sprites) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        window = SDL_CreateWindow("sprites", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        surface = renderer ? IMG_Load(sheetPath.c_str()) : nullptr;
        texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
        if (!texture)
            return;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        // The engine's texture rows run bottom-up: its cell row r is SDL's
        // row counted from the bottom.
        for (const Sprite& sprite : InDrawingOrder(sprites)) {
            sources.push_back({(sprite.cell % kAtlasCells) * kSpriteSide,
                               (kAtlasCells - 1 - sprite.cell / kAtlasCells) * kSpriteSide, kSpriteSide,
                               kSpriteSide});
            destinations.push_back({sprite.x, sprite.y, kSpriteSide, kSpriteSide});
        }
        starts = destinations;
    }

    // Every sprite drawn x pixels right of where it started.
    void MoveBy(int32_t x) {
        for (size_t i = 0; i < destinations.size(); ++i)
            destinations[i].x = starts[i].x + x;
    }

    ~SdlScene() {
        if (texture)
            SDL_DestroyTexture(texture);
        if (surface)
            SDL_FreeSurface(surface);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
    }

    bool IsReady() const {
        SDL_RendererInfo info{};
        return texture && SDL_GetRendererInfo(renderer, &info) == 0 && std::string(info.name) == "opengl";
    }

    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < sources.size(); ++i)
            SDL_RenderCopy(renderer, texture, &sources[i], &destinations[i]);
    }

    void DrawFrame() {
        Draw();
        SDL_RenderPresent(renderer);
    }

    PixelMask ChangedPixels(int32_t movedBy = 0) {
        MoveBy(movedBy);
        Draw();
        std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), kWidth * 3);
        SDL_RenderPresent(renderer);
        return MaskOf(rgb, false);
    }

private:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Rect> sources;
    std::vector<SDL_Rect> destinations;
    std::vector<SDL_Rect> starts;
};

__attribute__((noinline)) void SdlRendererFrame(SdlScene& scene) { scene.DrawFrame(); }

void SdlRendererLinear(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    AtlasFile atlas;
    SdlScene scene(atlas.path, MakeSprites(int32_t(state.range(0))));
    if (!scene.IsReady()) {
        state.SkipWithError("no SDL opengl renderer");
        return;
    }
    TimeFrames(state, scene.ChangedPixels(), g_standingMask, [&] { SdlRendererFrame(scene); });
}
BENCHMARK(SdlRendererLinear)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames)->UseManualTime();

__attribute__((noinline)) void SdlRendererMovingFrame(SdlScene& scene, int64_t frame) {
    scene.MoveBy(OffsetOf(frame));
    scene.DrawFrame();
}

void SdlRendererLinearMoving(benchmark::State& state) {
    TimeMovingSide<SdlScene>(state, "no SDL opengl renderer", SdlRendererMovingFrame);
}
BENCHMARK(SdlRendererLinearMoving)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTimedFrames)
    ->UseManualTime();

}  // namespace
