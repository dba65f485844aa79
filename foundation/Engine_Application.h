#pragma once
// The application and the spine of the program: the application main starts
// the core, has the game build its application, runs the frame loop and shuts
// everything down in the reverse order.

#include <string>

#include "Core_Object.h"

namespace Engine {

class Application : public Core::Object {
public:
    // The new application becomes the process-wide instance.
    Application();
    ~Application() override = 0;

    // The frame loop calls these three in this order once per frame.
    virtual void BeginFrame() {}
    virtual void Update() {}
    virtual void EndFrame() {}
    // Runs once after the last frame, while everything the application owns
    // still exists.
    virtual void Shutdown() {}

    // Ends the frame loop at its next pump; the frame under way completes.
    void Quit();

    static Application* GetInstance();
};

using ApplicationFactory = Core::SmartPointer<Application>& (*)(Core::SmartPointer<Application>& application,
                                                                 const char* commandLine);

// Start-up, frame loop and shut-down around the application the factory
// builds. Answers 0.
int RunApplication(const char* commandLine, ApplicationFactory createApplication);

// The program's arguments joined by spaces, the program name left out.
std::string JoinCommandLine(int argumentCount, char** arguments);

}  // namespace Engine

// Provided by the game: builds its application and stores it in the reference,
// which stays null when the application cannot be built.
Core::SmartPointer<Engine::Application>& CreateApplication(Core::SmartPointer<Engine::Application>& application,
                                                           const char* commandLine);

// Defined in the header so that only a program that calls it has to provide
// CreateApplication. The command line is passed on and used by nobody.
inline int ApplicationMain(const char* commandLine) { return Engine::RunApplication(commandLine, &CreateApplication); }
