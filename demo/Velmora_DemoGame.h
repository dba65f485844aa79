#pragma once
// The demo game: three levels, each clearing the screen to its own colour.
// Space goes to the next level (after the last comes the first again);
// Right and Left tint the level greener or less green; S saves and L loads
// the quick save; R starts and stops recording a replay, P plays it back;
// Escape ends a playback, or quits.

#include <cstdint>
#include <string>

#include "Math_Color.h"
#include "Quarrow_Game.h"

namespace Velmora {

class DemoLevelFactory : public Quarrow::LevelFactory {
public:
    static constexpr uint32_t kLevelCount = 3;

    uint32_t GetLevelCount() override { return kLevelCount; }
    Quarrow::Level* CreateLevel(uint32_t index) override;
    bool GetLevelIndex(const std::string& name, uint32_t& index) override;

    static const char* GetLevelName(uint32_t index);
    static Math::Color GetLevelColor(uint32_t index);
};

class DemoGame : public Quarrow::Game {
public:
    explicit DemoGame(const Engine::ApplicationSettings& settings);

    void PreUpdate(float dt) override;

    // Frames run since the start.
    long GetFrameCount() const { return frames; }
    // The names below "Saves" of the quick save and of the replay.
    void SetSaveName(const std::string& name) { saveName = name; }
    void SetReplayName(const std::string& name) { replayName = name; }

private:
    void TintLevel(float greenChange);

    long frames = 0;
    std::string saveName = "quicksave";
    std::string replayName = "demo";
};

}  // namespace Velmora
