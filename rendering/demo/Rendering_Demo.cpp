// The rendering demo: a rendering application at the game's 60 frames per
// second with the frame limiter on. It draws a textured quad sliding over a
// slowly changing background for three seconds (or until the window is
// closed or Escape is pressed), then reports the frame rate it held, as the
// application measures it: from the start of each frame to the end of its
// wait.

#include <algorithm>
#include <cstdio>

#include "Engine_RenderingApplication.h"
#include "Renderer_ITexture.h"
#include "Renderer_TextureCache.h"
#include "Renderer_TexturingState.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr double kFramesPerSecond = 60.0;
constexpr long kFramesToRun = 180;
constexpr float kQuadSide = 256.0f;

class DemoApplication : public Engine::RenderingApplication {
public:
    explicit DemoApplication(const Engine::ApplicationSettings& settings) : RenderingApplication(settings) {
        GetWindow()->SetTitle("Quarrow rendering demo");
        SetFrameRate(kFramesPerSecond);
        SetFrameLimit(true);
        // The empty name is the grey test pattern.
        texture = Renderer::TextureCache::GetInstance()->GetTexture("", true);
        GetRenderer()->SetProjectionMatrix(
            Math::Matrix4x4::Orthographic(0.0f, float(kWidth), 0.0f, float(kHeight)));
        std::printf("Rendering demo: %d x %d, %.0f frames per second with the limiter on\n", kWidth, kHeight,
                    kFramesPerSecond);
        std::fflush(stdout);
    }

    void BeginFrame() override {
        if (frames == 0)
            runTimer.Start();
        RenderingApplication::BeginFrame();
    }

    void Update() override {
        GetKeyboard()->Update();
        if (GetKeyboard()->IsTriggered(GetKeyboard()->GetEscapeKey()) || frames + 1 >= kFramesToRun)
            Quit();
        DrawScene();
    }

    void EndFrame() override {
        RenderingApplication::EndFrame();
        ++frames;
        // The first frame pays for the driver's warm-up.
        if (frames > 1) {
            measuredSum += GetMeasuredFrameRate();
            slowest = frames == 2 ? GetMeasuredFrameRate() : std::min(slowest, GetMeasuredFrameRate());
        }
    }

    void Shutdown() override {
        const double seconds = runTimer.GetElapsed() / 1000.0;
        std::printf("Rendering demo: %ld frames in %.2f s of wall clock\n", frames, seconds);
        if (frames > 1) {
            std::printf("Rendering demo: held %.1f frames per second on average, %.1f at the slowest (target %.0f)\n",
                        measuredSum / double(frames - 1), slowest, GetFrameRate());
        }
        texture = nullptr;
    }

private:
    void DrawScene() {
        Renderer::IRenderer& renderer = *GetRenderer();
        const float phase = float(frames % 120) / 120.0f;
        renderer.ClearAll(Math::Color(0.1f, 0.1f + 0.3f * phase, 0.3f, 1.0f), 1.0f, 0);

        const float left = phase * (float(kWidth) - kQuadSide);
        const float bottom = (float(kHeight) - kQuadSide) / 2.0f;
        const float positions[] = {left, bottom, 0.0f, left + kQuadSide, bottom, 0.0f,
                                   left + kQuadSide, bottom + kQuadSide, 0.0f, left, bottom + kQuadSide, 0.0f};
        const float coordinates[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
        renderer.SetTexture(0, texture);
        Renderer::TextureUnit0State unit;
        unit.enabled = true;
        unit.environmentMode = Renderer::kEnvironmentReplace;
        unit.filter = Renderer::kFilterLinear;
        renderer.SetTextureUnit0State(unit);
        renderer.SetVertexArray(positions);
        renderer.SetTexCoordArray(0, coordinates);
        renderer.SetPrimitiveType(Renderer::kPrimitiveTriangleFan);
        renderer.Draw(4);
        renderer.SetTexCoordArray(0, nullptr);
        renderer.SetVertexArray(nullptr);
        unit.enabled = false;
        renderer.SetTextureUnit0State(unit);
    }

    Core::SmartPointer<Renderer::ITexture> texture;
    Core::Timer runTimer;
    long frames = 0;
    double measuredSum = 0.0;
    double slowest = 0.0;
};

}  // namespace

Core::SmartPointer<Engine::Application>& CreateApplication(Core::SmartPointer<Engine::Application>& application,
                                                           const char*) {
    Engine::ApplicationSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.refreshRate = 60;
    settings.fullScreen = false;
    settings.verticalSync = true;
    application = new ("Rendering_Demo", __LINE__) DemoApplication(settings);
    return application;
}

int main(int argumentCount, char** arguments) {
    return ApplicationMain(Engine::JoinCommandLine(argumentCount, arguments).c_str());
}
