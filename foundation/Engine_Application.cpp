#include "Engine_Application.h"

#include "Core_Core.h"
#include "Math_BoundingBox.h"
#include "PAL_Window.h"

namespace Engine {
namespace {

Application* g_application = nullptr;

void RunFrameLoop(Application& application) {
    // Messages are handled only at the top of each pass: a quit request ends
    // the loop before the next frame, never inside one.
    while (PAL::PumpMessages()) {
        application.BeginFrame();
        application.Update();
        application.EndFrame();
    }
}

}  // namespace

Application::Application() { g_application = this; }

Application::~Application() {
    if (g_application == this)
        g_application = nullptr;
}

void Application::Quit() { PAL::PostQuit(); }

Application* Application::GetInstance() { return g_application; }

int RunApplication(const char* commandLine, ApplicationFactory createApplication) {
    Core::Initialize();
    Math::InitializeScratch();
    {
        Core::SmartPointer<Application> application;
        createApplication(application, commandLine);
        if (application) {
            RunFrameLoop(*application);
            application->Shutdown();
        }
        // Dropping the last reference deletes the application while the core still runs.
    }
    Math::ShutdownScratch();
    Core::Shutdown();
    return 0;
}

std::string JoinCommandLine(int argumentCount, char** arguments) {
    std::string commandLine;
    for (int i = 1; i < argumentCount; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += arguments[i];
    }
    return commandLine;
}

}  // namespace Engine
