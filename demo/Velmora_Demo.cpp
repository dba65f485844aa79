// The engine demo: until the game exists it provides CreateApplication. It
// opens the game's 1024 x 768 window and runs the frame loop with the mouse
// and keyboard until the window is closed or Escape is pressed; the title
// shows the cursor in client coordinates.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Core_Core.h"
#include "Engine_Application.h"
#include "Engine_RenderingWindow.h"
#include "Internal_Keyboard.h"
#include "Internal_Mouse.h"
#include "PAL_Platform.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr double kFrameMilliseconds = 1000.0 / 60.0;

class DemoApplication : public Engine::Application {
public:
    DemoApplication() : window(kWidth, kHeight) {
        window.SetTitle("Velmora");
        window.SetIcon((std::string(PAL::GetExecutableDirectory()) + "\\Resources\\GameIcon\\GameIcon.ico").c_str());
        window.SetCloseCallback([](PAL::Window*, uint8_t*) { Engine::Application::GetInstance()->Quit(); });
        window.SetVisible(true);
        mouse = Input::MouseImp::Create();
        mouse->SetWindow(window.GetHandle());
        keyboard = Input::KeyboardImp::Create();

        int32_t x = 0;
        int32_t y = 0;
        window.GetPosition(x, y);
        std::printf("Velmora demo: window open, %d x %d at (%d, %d)\n", kWidth, kHeight, x, y);
        std::fflush(stdout);
    }

    void BeginFrame() override {
        frameTimer.Clear();
        frameTimer.Start();
    }

    void Update() override {
        ++frames;
        mouse->Update();
        keyboard->Update();
        if (keyboard->IsTriggered(keyboard->GetEscapeKey()))
            Quit();
        if (mouse->IsMoved())
            ShowCursorInTitle();
    }

    // Holds the frame rate without busy waiting.
    void EndFrame() override {
        while (frameTimer.GetElapsed() < kFrameMilliseconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Shutdown() override {
        std::printf("Velmora demo: %ld frames\n", frames);
        mouse = nullptr;
        keyboard = nullptr;
    }

private:
    void ShowCursorInTitle() {
        int32_t x = 0;
        int32_t y = 0;
        mouse->GetPositionXY(x, y);
        window.SetTitle(("Velmora (" + std::to_string(x) + ", " + std::to_string(y) + ")").c_str());
    }

    Engine::RenderingWindow window;
    Core::SmartPointer<Input::Mouse> mouse;
    Core::SmartPointer<Input::Keyboard> keyboard;
    Core::Timer frameTimer;
    long frames = 0;
};

}  // namespace

Core::SmartPointer<Engine::Application>& CreateApplication(Core::SmartPointer<Engine::Application>& application,
                                                           const char*) {
    application = new ("Velmora_Demo", __LINE__) DemoApplication();
    return application;
}

int main(int argumentCount, char** arguments) {
    return ApplicationMain(Engine::JoinCommandLine(argumentCount, arguments).c_str());
}
