/*
 * Runs a small game whose levels come from one table of names and colours. The factory makes a
 * plain coloured level for an index, or the showcase level, which builds its camera, sprite,
 * counter and collision shapes in its constructor. Each frame PreUpdate turns keys into level
 * changes, tinting, saving and replaying. Levels are changed by name, so the table's names link
 * the key handling to the factory's lookup.
 */
#include "Velmora_DemoGame.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Quarrow_Camera.h"
#include "Quarrow_SpriteAnimation.h"
#include "Quarrow_StaticCollision.h"
#include "Quarrow_Viewport.h"

namespace VelmoraDemo {

namespace {

struct DemoLevel {
    const char* name;
    Math::Color color;
};

// A level's index is its place here, so the showcase entry must stay at kShowcaseLevel. Names must
// differ, because the lookup by name stops at the first match.
const DemoLevel kLevels[DemoLevelFactory::kLevelCount] = {
    {"Dawn", Math::Color(0.8f, 0.2f, 0.1f, 1.0f)},
    {"Noon", Math::Color(0.1f, 0.7f, 0.2f, 1.0f)},
    {"Dusk", Math::Color(0.2f, 0.1f, 0.6f, 1.0f)},
    {"Night", Math::Color(0.05f, 0.05f, 0.15f, 1.0f)},
};

const Math::Color kGeometryColor(1.0f, 0.9f, 0.2f, 1.0f);

// The camera's distance at which a vertical field of view shows height
// world units: one unit per pixel.
float PixelExactDistance(float fieldOfView, int32_t height) {
    // The factor is pi / 180, as std::tan takes radians. With a field of view of 90 degrees and a
    // height of 768, the half angle is 45 degrees, its tangent 1 and the distance 384.
    const float halfAngle = fieldOfView * 0.5f * 0.017453292f;
    return static_cast<float>(height) * 0.5f / std::tan(halfAngle);
}

constexpr float kTintPerSecond = 2.0f;
// Letter keys are counted from kKeyA, so L is kKeyA + 11; this relies on the key codes following
// the alphabet without gaps.
constexpr int32_t kKeyL = Input::kKeyA + ('L' - 'A');
constexpr int32_t kKeyP = Input::kKeyA + ('P' - 'A');
constexpr int32_t kKeyR = Input::kKeyA + ('R' - 'A');
constexpr int32_t kKeyS = Input::kKeyA + ('S' - 'A');

}  // namespace

// The 5 x 4 cells are all shown, 20 frames of 0.08 s, so one loop takes 1.6 s. fontPath stays
// empty, which selects the default font.
ShowcaseContent ShowcaseContent::FromResources() {
    ShowcaseContent content;
    content.sheetPath = Quarrow::Game::GetDirectory() + "/Resources/Animations/PLAYER.png";
    content.columns = 5;
    content.rows = 4;
    content.frameCount = 20;
    content.frameTime = 0.08f;
    return content;
}

std::string ShowcaseLevel::StaticGeometry(int32_t width, int32_t height) {
    // A floor across the screen, a ramp on the left and a post on the right.
    const float w = static_cast<float>(width);
    // The origin is the screen's centre, so 0.5 of a side reaches its edge. At 1024 x 768 the
    // floor runs from x -491.52 to 491.52 at y -307.2, and the ramp falls from y -76.8 to meet it
    // at x -307.2. The number under each heading must equal the count of lines that follow.
    const float h = static_cast<float>(height);
    std::ostringstream text;
    text << "Segments\n2\n";
    text << -0.48f * w << ',' << -0.4f * h << ',' << 0.48f * w << ',' << -0.4f * h << ",0,1\n";
    text << -0.48f * w << ',' << -0.1f * h << ',' << -0.3f * w << ',' << -0.4f * h << ",0,2\n";
    text << "Circles\n1\n";
    text << 0.3f * w << ',' << -0.15f * h << ',' << 0.1f * h << ",0,3\n";
    return text.str();
}

ShowcaseLevel::ShowcaseLevel(const ShowcaseContent& content, int32_t width, int32_t height)
    : layer(new ("Velmora_DemoGame", __LINE__) Quarrow::Layer(0.0f)) {
    const Math::Color background = kLevels[DemoLevelFactory::kShowcaseLevel].color;
    SetName(kLevels[DemoLevelFactory::kShowcaseLevel].name);
    SetClearColor(background);
    SetClearBackBuffer(true);
    AddLayer(layer);

    auto* camera = new ("Velmora_DemoGame", __LINE__) Quarrow::Camera();
    // The distance is worked out from the camera's field of view at this moment; changing that
    // view or the height later would lose the one unit per pixel scale.
    camera->SetZOrder(PixelExactDistance(camera->GetFOV(), height));
    layer->AddGameObject(camera);
    auto* viewport = new ("Velmora_DemoGame", __LINE__) Quarrow::Viewport(0, 0, width, height);
    viewport->SetCamera(camera);
    viewport->SetClearColor(background);
    AddViewport(viewport);

    // The sprite plays its sheet in a loop at the centre.
    Core::SmartPointer<Quarrow::SpriteAnimation> animation = new ("Velmora_DemoGame", __LINE__)
        Quarrow::SpriteAnimation(content.sheetPath, content.columns, content.rows,
                                 std::vector<float>(static_cast<size_t>(std::max(content.frameCount, 1)),
                                                    content.frameTime));
    // The list above holds at least one frame time: a frameCount of 0 would leave it empty, and a
    // negative one would become a huge size.
    animation->SetName("spin");
    sprite = new ("Velmora_DemoGame", __LINE__) Quarrow::Sprite({animation.Get()});
    sprite->SetName("sprite");
    sprite->SetLoop(true);
    sprite->Play(true);
    layer->AddGameObject(sprite);

    // The counter stands in the top left corner (a line of text rises from
    // its position).
    counter = new ("Velmora_DemoGame", __LINE__) FrameCounter(content.fontPath);
    counter->SetName("counter");
    // At 1024 x 768 this is (-508, 348): 4 pixels from the left edge and 36 below the top, which
    // leaves room for the line to rise.
    counter->SetPositionXY(-0.5f * static_cast<float>(width) + 4.0f, 0.5f * static_cast<float>(height) - 36.0f);
    layer->AddGameObject(counter);

    // The static geometry, read as a static collision file is, and shown.
    Quarrow::StaticCollisionRecords records;
    std::istringstream geometry(StaticGeometry(width, height));
    Quarrow::ReadStaticCollision(geometry, records);
    for (const Quarrow::StaticSegmentRecord& segment : records.segments)
        layer->AddLineSegment(segment.pointA, segment.pointB, segment.z, segment.userId);
    for (const Quarrow::StaticCircleRecord& circle : records.circles)
        layer->AddCircle(circle.centre, circle.radius, circle.z, circle.userId);
    layer->SetCollisionDataColor(kGeometryColor);
    layer->SetVisibleCollisionData(true);
}

Quarrow::Level* DemoLevelFactory::CreateLevel(uint32_t index) {
    if (index >= kLevelCount)
        return nullptr;
    if (index == kShowcaseLevel) {
        // The showcase is laid out for the running game's resolution, so the game instance must
        // exist before this level is asked for.
        Quarrow::Game* game = Quarrow::Game::GetInstance();
        return new ("Velmora_DemoGame", __LINE__)
            ShowcaseLevel(content, game->GetResolutionWidth(), game->GetResolutionHeight());
    }
    Quarrow::Level* level = new ("Velmora_DemoGame", __LINE__) Quarrow::Level();
    level->SetName(kLevels[index].name);
    level->SetClearColor(kLevels[index].color);
    level->SetClearBackBuffer(true);
    return level;
}

// The match is exact, including case. When no name fits, index is left untouched.
bool DemoLevelFactory::GetLevelIndex(const std::string& name, uint32_t& index) {
    for (uint32_t i = 0; i < kLevelCount; ++i) {
        if (name == kLevels[i].name) {
            index = i;
            return true;
        }
    }
    return false;
}

// The index wraps round, so 4 gives the first level again; PreUpdate relies on this when it steps
// past the last one.
const char* DemoLevelFactory::GetLevelName(uint32_t index) { return kLevels[index % kLevelCount].name; }

Math::Color DemoLevelFactory::GetLevelColor(uint32_t index) { return kLevels[index % kLevelCount].color; }

DemoGame::DemoGame(const Engine::ApplicationSettings& settings, uint32_t startingLevelIndex,
                   const ShowcaseContent& content)
    : Quarrow::Game(new ("Velmora_DemoGame", __LINE__) DemoLevelFactory(content), settings, startingLevelIndex) {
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
    // The next index is not checked here: from level 3, GetLevelName(4) gives "Dawn".
    if (keyboard->IsTriggered(Input::kKeySpace))
        GoToLevel(DemoLevelFactory::GetLevelName(GetCurrentLevelIndex() + 1));
    // Tinting goes on while the key is held and is scaled by dt, so its speed does not depend on
    // the frame rate: a full change from 0 to 1 takes half a second.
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
    // Only green changes, and it stops at 0 and 1: Noon's 0.7 reaches 1 after 0.15 s. The new
    // colour belongs to this level object; kLevels keeps its own, so a newly made level starts
    // untinted.
    color.g = std::clamp(color.g + greenChange, 0.0f, 1.0f);
    level->SetClearColor(color);
}

}  // namespace VelmoraDemo
