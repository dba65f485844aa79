// The rendering demo: a rendering application at the game's 60 frames per
// second with the frame limiter on. Through the scene graph it draws a
// textured quad sliding over a slowly changing background, an animated
// sprite (a disc changing colour, mirrored every other second) and a line of
// text in a bitmap font, for three seconds (or until the window is closed or
// Escape is pressed), then reports the frame rate it held, as the
// application measures it: from the start of each frame to the end of its
// wait. The sprite sheet and the font are made at start-up.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Demo_Assets.h"
#include "Engine_BitmapFont.h"
#include "Engine_Camera.h"
#include "Engine_RenderingApplication.h"
#include "Engine_SceneGraph.h"
#include "Engine_Sprite.h"
#include "Engine_Text.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "Renderer_ITexture.h"
#include "Renderer_TextureCache.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr double kFramesPerSecond = 60.0;
constexpr long kFramesToRun = 180;
constexpr float kQuadSide = 256.0f;
constexpr int32_t kDiscSide = 64;
constexpr float kDiscFrameSeconds = 0.125f;
constexpr const char* kLine = "QUARROW SPRITES AND TEXT";

// The distance at which a 45-degree camera shows one world unit per pixel in
// the plane z = 0.
float OnePixelPerUnitDistance() {
    return static_cast<float>(kHeight) / (2.0f * static_cast<float>(std::tan(0.39269908169872414)));
}

class DemoApplication : public Engine::RenderingApplication {
public:
    explicit DemoApplication(const Engine::ApplicationSettings& settings) : RenderingApplication(settings) {
        GetWindow()->SetTitle("Quarrow rendering demo");
        SetFrameRate(kFramesPerSecond);
        SetFrameLimit(true);
        if (!Demo::WriteAssets(assets))
            std::printf("Rendering demo: the sprite sheet and the font could not be written\n");
        BuildScene();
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
        AnimateScene();
        RenderScene();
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
        // Everything holding a texture goes before the renderer.
        text = nullptr;
        disc = nullptr;
        quad = nullptr;
        discMount = nullptr;
        quadMount = nullptr;
        camera = nullptr;
        viewport = nullptr;
        scene = nullptr;
        Demo::RemoveAssets(assets);
    }

private:
    void BuildScene() {
        scene = new ("Rendering_Demo", __LINE__) Engine::SceneGraph(GetRenderer());
        viewport = new ("Rendering_Demo", __LINE__) Engine::Viewport(0, 0, kWidth, kHeight, 0);
        camera = new ("Rendering_Demo", __LINE__) Engine::Camera(45.0f, 1.0f, 10000.0f);
        Mount(0.0f, 0.0f, OnePixelPerUnitDistance())->AddChild(camera);
        Renderer::TextureCache& textures = *Renderer::TextureCache::GetInstance();

        // The empty name is the grey test pattern.
        const Engine::SpriteAnimation::FrameList whole = {Engine::SpriteFrame{0, 0, 1.0f}};
        quad = new ("Rendering_Demo", __LINE__) Engine::Sprite(
            {new ("Rendering_Demo", __LINE__) Engine::SpriteAnimation(textures.GetTexture("", true), int32_t(kQuadSide),
                                                                      int32_t(kQuadSide), whole)});
        quadMount = Mount(0.0f, 0.0f, 0.0f);
        quadMount->AddChild(quad);

        Engine::SpriteAnimation::FrameList turns;
        for (uint32_t column = 0; column < 4; ++column)
            turns.push_back(Engine::SpriteFrame{column, 0, kDiscFrameSeconds});
        disc = new ("Rendering_Demo", __LINE__) Engine::Sprite({new ("Rendering_Demo", __LINE__) Engine::SpriteAnimation(
            textures.GetTexture(assets.spriteSheet.c_str(), true), kDiscSide, kDiscSide, turns)});
        disc->SetPlaying(true);
        discMount = Mount(0.0f, 0.0f, 0.0f);
        discMount->AddChild(disc);

        Core::SmartPointer<Engine::BitmapFont> font;
        GetFontCache()->GetFont(font, assets.font.c_str());
        text = new ("Rendering_Demo", __LINE__) Engine::Text(kLine, false);
        text->SetFont(font);
        text->SetColor(Math::Color(1.0f, 0.9f, 0.2f, 1.0f));
        float textWidth = 0.0f;
        float textHeight = 0.0f;
        font->MeasureString(kLine, textWidth, textHeight);
        Mount(-textWidth / 2.0f, -float(kHeight) / 2.0f + 40.0f, 0.0f)->AddChild(text);
    }

    Core::SmartPointer<Engine::TransformationGroup> Mount(float x, float y, float z) {
        Core::SmartPointer<Engine::TransformationGroup> mount =
            new ("Rendering_Demo", __LINE__) Engine::TransformationGroup();
        mount->SetTransformation(Math::Matrix4x4::Translation(x, y, z));
        scene->AddChild(mount);
        return mount;
    }

    // The quad slides across in two seconds; the disc circles the centre and
    // is mirrored every other second.
    void AnimateScene() {
        const float phase = float(frames % 120) / 120.0f;
        viewport->SetBackgroundColor(Math::Color(0.1f, 0.1f + 0.3f * phase, 0.3f, 1.0f));
        const float left = phase * (float(kWidth) - kQuadSide) - float(kWidth) / 2.0f;
        quadMount->SetTransformation(Math::Matrix4x4::Translation(left + kQuadSide / 2.0f, 0.0f, 0.0f));
        const float angle = float(frames) / float(kFramesPerSecond);
        discMount->SetTransformation(
            Math::Matrix4x4::Translation(200.0f * std::cos(angle), 150.0f + 60.0f * std::sin(angle), 0.0f));
        disc->SetFlipHorizontal((frames / long(kFramesPerSecond)) % 2 == 1);
    }

    void RenderScene() {
        scene->UpdateAsCurrent(float(1.0 / kFramesPerSecond));
        scene->SetViewportCount(1);
        scene->SetCurrentViewportIndex(0);
        scene->RenderFromCamera(camera, viewport);
    }

    Demo::AssetPaths assets;
    Core::SmartPointer<Engine::SceneGraph> scene;
    Core::SmartPointer<Engine::Viewport> viewport;
    Core::SmartPointer<Engine::Camera> camera;
    Core::SmartPointer<Engine::TransformationGroup> quadMount;
    Core::SmartPointer<Engine::TransformationGroup> discMount;
    Core::SmartPointer<Engine::Sprite> quad;
    Core::SmartPointer<Engine::Sprite> disc;
    Core::SmartPointer<Engine::Text> text;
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
