// The demo program: the demo game in the game's 1024 x 768 window, until the
// window is closed or Escape is pressed. Space cycles the four levels; the
// fourth shows an animated sprite, a frame counter and static geometry. S, L,
// R and P save, load, record and play back (see Velmora_DemoGame.h).

#include <cstdio>

#include "Engine_Application.h"
#include "Velmora_DemoGame.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

class DemoProgram : public VelmoraDemo::DemoGame {
public:
    explicit DemoProgram(const Engine::ApplicationSettings& settings) : DemoGame(settings) {
        std::printf("Velmora demo: window open, %d x %d\n", settings.width, settings.height);
        std::fflush(stdout);
    }

    void Shutdown() override {
        DemoGame::Shutdown();
        std::printf("Velmora demo: %ld frames, last level %s\n", GetFrameCount(),
                    VelmoraDemo::DemoLevelFactory::GetLevelName(GetCurrentLevelIndex()));
    }
};

}  // namespace

Core::SmartPointer<Engine::Application>& CreateApplication(Core::SmartPointer<Engine::Application>& application,
                                                           const char*) {
    Engine::ApplicationSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.fullScreen = false;
    application = new ("Velmora_Demo", __LINE__) DemoProgram(settings);
    return application;
}

int main(int argumentCount, char** arguments) {
    return ApplicationMain(Engine::JoinCommandLine(argumentCount, arguments).c_str());
}
