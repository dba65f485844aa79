#pragma once
// The demo game: four levels, each clearing the screen to its own colour.
// The fourth, "Night", shows the framework's objects at work: a sprite
// playing a sheet's animation, a text counting the frames and its layer's
// static collision geometry drawn as lines and circles.
// Space goes to the next level (after the last comes the first again);
// Right and Left tint the level greener or less green; S saves and L loads
// the quick save; R starts and stops recording a replay, P plays it back;
// Escape ends a playback, or quits.

#include <cstdint>
#include <string>

#include "Math_Color.h"
#include "Quarrow_Game.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_Text.h"

namespace VelmoraDemo {

// What the showcase level shows: the sheet the sprite plays (a picture of
// columns x rows cells, the first frameCount of them shown frameTime
// seconds each) and the font of the counter (empty: the default font).
struct ShowcaseContent {
    std::string sheetPath;
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t frameCount = 1;
    float frameTime = 0.1f;
    std::string fontPath;

    // The generated ship sheet of the game's Resources and the default font.
    static ShowcaseContent FromResources();
};

// A text showing how many frames it has run.
class FrameCounter : public Quarrow::Text {
public:
    explicit FrameCounter(const std::string& fontPath) : Text("0", fontPath) {}
    void Update(float dt) override {
        Text::Update(dt);
        SetText(Quarrow::IntToString(++frames));
    }

private:
    int32_t frames = 0;
};

// The level "Night": one layer seen by a camera that shows one world unit as
// one pixel, the origin at the centre of the screen.
class ShowcaseLevel : public Quarrow::Level {
public:
    // The static geometry drawn by the layer's collision display, in the
    // static collision file form, for a screen of that size.
    static std::string StaticGeometry(int32_t width, int32_t height);

    ShowcaseLevel(const ShowcaseContent& content, int32_t width, int32_t height);

    Quarrow::Layer* GetShowcaseLayer() const { return layer; }
    Quarrow::Sprite* GetSprite() const { return sprite; }
    Quarrow::Text* GetCounter() const { return counter; }

private:
    Core::SmartPointer<Quarrow::Layer> layer;
    Core::SmartPointer<Quarrow::Sprite> sprite;
    Core::SmartPointer<Quarrow::Text> counter;
};

class DemoLevelFactory : public Quarrow::LevelFactory {
public:
    static constexpr uint32_t kLevelCount = 4;
    static constexpr uint32_t kShowcaseLevel = 3;

    explicit DemoLevelFactory(const ShowcaseContent& content) : content(content) {}

    uint32_t GetLevelCount() override { return kLevelCount; }
    Quarrow::Level* CreateLevel(uint32_t index) override;
    bool GetLevelIndex(const std::string& name, uint32_t& index) override;

    static const char* GetLevelName(uint32_t index);
    static Math::Color GetLevelColor(uint32_t index);

private:
    ShowcaseContent content;
};

class DemoGame : public Quarrow::Game {
public:
    explicit DemoGame(const Engine::ApplicationSettings& settings, uint32_t startingLevelIndex = 0,
                      const ShowcaseContent& content = ShowcaseContent::FromResources());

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

}  // namespace VelmoraDemo
