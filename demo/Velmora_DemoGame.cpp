#include "Velmora_DemoGame.h"

#include <algorithm>
#include <string>

namespace Velmora {

namespace {

struct DemoLevel {
    const char* name;
    Math::Color color;
};

const DemoLevel kLevels[DemoLevelFactory::kLevelCount] = {
    {"Dawn", Math::Color(0.8f, 0.2f, 0.1f, 1.0f)},
    {"Noon", Math::Color(0.1f, 0.7f, 0.2f, 1.0f)},
    {"Dusk", Math::Color(0.2f, 0.1f, 0.6f, 1.0f)},
};

constexpr float kTintPerSecond = 2.0f;
constexpr int32_t kKeyL = Input::kKeyA + ('L' - 'A');
constexpr int32_t kKeyP = Input::kKeyA + ('P' - 'A');
constexpr int32_t kKeyR = Input::kKeyA + ('R' - 'A');
constexpr int32_t kKeyS = Input::kKeyA + ('S' - 'A');

}  // namespace

Quarrow::Level* DemoLevelFactory::CreateLevel(uint32_t index) {
    if (index >= kLevelCount)
        return nullptr;
    Quarrow::Level* level = new ("Velmora_DemoGame", __LINE__) Quarrow::Level();
    level->SetName(kLevels[index].name);
    level->SetClearColor(kLevels[index].color);
    level->SetClearBackBuffer(true);
    return level;
}

bool DemoLevelFactory::GetLevelIndex(const std::string& name, uint32_t& index) {
    for (uint32_t i = 0; i < kLevelCount; ++i) {
        if (name == kLevels[i].name) {
            index = i;
            return true;
        }
    }
    return false;
}

const char* DemoLevelFactory::GetLevelName(uint32_t index) { return kLevels[index % kLevelCount].name; }

Math::Color DemoLevelFactory::GetLevelColor(uint32_t index) { return kLevels[index % kLevelCount].color; }

DemoGame::DemoGame(const Engine::ApplicationSettings& settings)
    : Quarrow::Game(new ("Velmora_DemoGame", __LINE__) DemoLevelFactory(), settings, 0) {
    SetTitle("Velmora");
    SetFrameRate(60.0);
    SetFrameLimit(true);
}

void DemoGame::PreUpdate(float dt) {
    ++frames;
    Input::Keyboard* keyboard = GetKeyboard();
    // During a playback Escape only ends the playback.
    if (keyboard->IsTriggered(keyboard->GetEscapeKey()) && !IsPlaying())
        Quit();
    if (keyboard->IsTriggered(Input::kKeySpace))
        GoToLevel(DemoLevelFactory::GetLevelName(GetCurrentLevelIndex() + 1));
    if (keyboard->IsPressed(Input::kKeyRight))
        TintLevel(kTintPerSecond * dt);
    if (keyboard->IsPressed(Input::kKeyLeft))
        TintLevel(-kTintPerSecond * dt);
    if (keyboard->IsTriggered(kKeyS))
        RequestSave(saveName);
    if (keyboard->IsTriggered(kKeyL))
        RequestLoad(saveName);
    if (keyboard->IsTriggered(kKeyR)) {
        if (IsRecording())
            ReplayRecordingStop();
        else
            ReplayRecordingStart(replayName);
    }
    if (keyboard->IsTriggered(kKeyP) && !IsPlaying())
        ReplayStart(replayName);
}

void DemoGame::TintLevel(float greenChange) {
    Quarrow::Level* level = GetCurrentLevel();
    Math::Color color = level->GetClearColor();
    color.g = std::clamp(color.g + greenChange, 0.0f, 1.0f);
    level->SetClearColor(color);
}

}  // namespace Velmora
