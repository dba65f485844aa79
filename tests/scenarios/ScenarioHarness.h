#pragma once
// The whole game played from its start-up level on scripted mouse and
// keyboard, one fixed 1/60 s frame at a time, drawing only for screenshots.
// The harness reads the game's state without changing it (probes), and has
// a few test actions that stay out of the game's code: god mode, a bot that
// steers the ship, writes of a boss's hit points, and letting go of every
// key and button when the level changes, as the framework's input latch
// expects of a player.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Quarrow_Layer.h"
#include "VelmoraTestSupport.h"
#include "Velmora_BSprite.h"

class Bullet;
class Enemy;
class LevelBase;
class Player;
class TextScore;

namespace Scenario {

class Harness {
public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // ---- Frames ----------------------------------------------------------------------
    // Frames run so far; the first frame, which builds the start-up level, is 1.
    int Frame() const { return frame; }
    void Step(int frames = 1);
    // One frame drawn and read back before it is presented: RGB, rows bottom-up.
    std::vector<uint8_t> StepAndRead();
    // The frame the current level was built in, and how many switches there were.
    int LevelStartFrame() const { return levelStartFrame; }
    int LevelSwitches() const { return levelSwitches; }

    // ---- Input -----------------------------------------------------------------------
    // The cursor in bottom-up client pixels, as the game reads it.
    void SetCursor(int32_t x, int32_t y) { input.SetCursor(x, y); }
    void Cursor(int32_t& x, int32_t& y) const { input.GetCursor(x, y); }
    void SetButtons(uint32_t mask) { input.SetButtons(mask); }
    void SetKey(int32_t keyCode, bool down);
    // Every key and button up.
    void ReleaseAll();
    // Down for the next frame only: the left button at a client point, or a key.
    void Click(int32_t x, int32_t y);
    void Tap(int32_t keyCode);

    // ---- Probes ----------------------------------------------------------------------
    Velmora& Game() const { return *game.game; }
    MyLevelFactory& Factory() const { return *game.factory; }
    std::string LevelName() const;
    std::string LevelClass() const;
    // Layer 1 of the current level; null without one.
    Quarrow::Layer* ObjectLayer() const;
    // The objects of that name in layer 1, pending or live.
    size_t Count(const std::string& name) const;
    // Live objects of layer 1 that are no inert templates.
    size_t LiveCount() const;
    size_t TemplateCount() const;
    size_t ActorCount() const;
    // The live objects of a class in layer 1 that are no inert templates.
    template <class T>
    std::vector<T*> Live() const;
    LevelBase* Stage() const;
    Player* Ship() const;
    // The stage's boss while it is in layer 1 and not going.
    Enemy* Boss() const;
    static bool BossEntryFinished(const Enemy& boss);
    TextScore* Score() const;
    // A layer-1 sprite by name; null without one.
    Quarrow::Sprite* Sprite(const std::string& name) const;
    float MasterVolume() const;
    // Whether a sound device was opened; without one nothing plays.
    bool HasSoundDevice() const;
    // -1 when the level has no sound of that name.
    float SoundVolume(const std::string& name) const;
    bool SoundPlaying(const std::string& name) const;
    // The music names playing now, in the game's order.
    std::vector<std::string> MusicPlaying() const;
    // The nearest live enemy or boss to the ship that its shots can reach
    // and hurt (above it, not undamageable); null when none.
    Enemy* NearestEnemy() const;
    // The nearest live enemy bullet to the ship; null when none.
    Bullet* NearestBullet() const;

    // ---- Test actions ------------------------------------------------------------------
    // The ship's HP written to 100 before every frame.
    bool godMode = false;
    // The cursor put under the nearest enemy before every frame, at y -300.
    bool bot = false;
    // The cursor put on the nearest enemy bullet before every frame.
    bool chaseBullets = false;
    void WriteBossHP(double hp) const;
    // Off, the keys and buttons held at a level switch stay down through it,
    // as a player who does not let go keeps them.
    bool releaseAtSwitch = true;

    // ---- Frame cost ----------------------------------------------------------------------
    // Main-thread CPU time of every frame, by level, without drawing:
    // median, 99th percentile and worst, the heaviest level named with its
    // densest stretch (the most live objects over kDenseFrames frames,
    // counted from the level's build); then the same for the drawn frames.
    // Printed only; never compared.
    std::string FrameCostReport() const;
    static constexpr size_t kDenseFrames = 600;
    // Above 0, every such frame is drawn (not read back), its cost noted
    // apart. Drawing leaves the game's state as it is.
    int drawEvery = 0;

    // ---- Checkpoints -------------------------------------------------------------------
    // The canonical state: nothing that depends on addresses or on wall-clock
    // mixing, floats at a fixed precision.
    std::string Dump() const;

private:
    // True when the frame will build a level.
    bool BeforeFrame();
    void AfterFrame(bool switched);
    void SteerBot();
    // What every level switch must leave behind, checked on the new level's
    // first two frames: no hit on an object of the old level, no sound
    // source of the old level, no key or button edge carried over, the sound
    // switches kept and the option radios marked afresh.
    void CheckSwitchedLevel(bool built) const;
    template <class T, class Filter>
    T* Nearest(Filter accepts) const;

    mutable VelmoraTest::ScriptedInput input;
    VelmoraTest::GameUnderTest game;
    std::set<int32_t> keysDown;
    // Milliseconds of CPU per undrawn frame, by level name.
    std::map<std::string, std::vector<double>> frameCosts;
    std::map<std::string, std::vector<double>> drawnFrameCosts;
    // Every frame of play, by level name: its number counted from its
    // level's build, the live objects of layer 1 after it, and its cost when
    // it was not drawn (negative when it was).
    struct FrameSample {
        int frame;
        size_t objects;
        double undrawnCost;
    };
    std::map<std::string, std::vector<FrameSample>> frameSamples;
    // The frames that built a level, in order.
    std::vector<std::pair<std::string, double>> buildCosts;
    bool tapped = false;
    // The game's sound switches before the frame that switched levels.
    uint8_t musicBeforeSwitch = 1;
    uint8_t effectsBeforeSwitch = 1;
    int frame = 0;
    int levelStartFrame = 0;
    int levelSwitches = 0;
};

template <class T>
std::vector<T*> Harness::Live() const {
    std::vector<T*> found;
    const Quarrow::Layer* layer = ObjectLayer();
    if (!layer)
        return found;
    std::vector<Core::Object*> objects;
    layer->CollectGameObjects(objects);
    for (Core::Object* object : objects) {
        auto* typed = dynamic_cast<T*>(object);
        const auto* sprite = dynamic_cast<const BSprite*>(object);
        if (typed && !(sprite && sprite->IsTemplate) && !typed->IsDestroyRequested())
            found.push_back(typed);
    }
    return found;
}

}  // namespace Scenario
