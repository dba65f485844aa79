// The game's entry: the engine's application main drives the game that
// CreateApplication makes. The command line is ignored.

#include "Engine_Application.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_Velmora.h"

Core::SmartPointer<Engine::Application>& CreateApplication(Core::SmartPointer<Engine::Application>& application,
                                                           const char*) {
    const Engine::ApplicationSettings settings = Velmora::Settings();
    auto* factory = new ("Velmora_Velmora", 353) MyLevelFactory();
    application = new ("Velmora_Velmora", 353) Velmora(factory, settings, Velmora::kStartLevelIndex);
    return application;
}

int main(int argumentCount, char** arguments) {
    return ApplicationMain(Engine::JoinCommandLine(argumentCount, arguments).c_str());
}
