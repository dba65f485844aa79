/*
 * Runs the game frame by frame with scripted input and answers questions about the level it
 * reached. Step and StepAndRead both wrap the game's frame in BeforeFrame, which steers the bot
 * and notes whether a level is about to be built, and AfterFrame, which counts the frame, lets
 * taps go and checks a freshly switched level. Step also measures the CPU time of its frames for
 * FrameCostReport. The probes look in layer 1 of the current level and give null, zero or an empty
 * result when it is not there. Dump puts the state into text with a fixed order, for comparison
 * with golden files.
 */
#include "ScenarioHarness.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>

#include "Core_Random.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Quarrow_CollisionQuery.h"
#include "Quarrow_Layer.h"
#include "Sound_Engine.h"
#include "Quarrow_Sound.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_Text.h"
#include "Velmora_BSprite.h"
#include "Velmora_Bullet.h"
#include "Velmora_BossAeries.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_BossTaurus.h"
#include "Velmora_Enemy.h"
#include "Velmora_LevelBase.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_Player.h"
#include "Velmora_TextScore.h"
#include "ThreadCpuClock.h"

namespace Scenario {

namespace {

// The seven music names, in the game's order.
const char* const kMusicNames[] = {"sound_menu",       "sound_level1", "sound_level1boss", "sound_level2",
                                   "sound_level2boss", "sound_level3", "sound_level3boss"};

// The bot keeps the ship this far below the centre.
constexpr int32_t kBotY = -300;
// The stage's lower limit of the ship's target lies this far above the
// mirror of its upper limit.
constexpr int32_t kLowerBoundLift = 25;

// An object that is no BSprite is not a template, so texts and sounds count as live.
bool IsInertTemplate(const Core::Object* object) {
    const auto* sprite = dynamic_cast<const BSprite*>(object);
    return sprite && sprite->IsTemplate != 0;
}

std::string Format(const char* format, double value) {
    // Longer results are cut at 63 characters; a number with two or three decimals normally stays
    // far below that.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Positions and opacities: three decimals are well above what a frame moves
// by rounding, and both builds compute the same floats.
std::string Fixed(double value) {
    // A value such as -0.0004 rounds to "-0.000". Without the replacement below, a sign of no
    // importance would change the dump's hash.
    std::string text = Format("%.3f", value);
    // Negative zero prints as zero.
    return text == "-0.000" ? "0.000" : text;
}

// One line per object: name, class, position, then what the kind has.
std::string ObjectLine(const Quarrow::GameObject& object) {
    // The marks are v for visible, h for hidden and o for opacity. The casts below are tried
    // independently, so one object can add several parts: a visible sprite on frame 3 might read
    // "name class 1.000 -2.500 v o1.000 f3".
    std::string line = object.GetName() + " " + object.GetClassName() + " " + Fixed(object.GetPositionX()) + " " +
                       Fixed(object.GetPositionY()) + (object.GetVisible() ? " v" : " h") + " o" +
                       Fixed(object.GetOpacity());
    if (const auto* sprite = dynamic_cast<const Quarrow::Sprite*>(&object))
        line += " f" + std::to_string(sprite->GetCurrentFrameIndex());
    if (const auto* enemy = dynamic_cast<const Enemy*>(&object))
        line += " hp" + Format("%.2f", enemy->HP) + "/" + Format("%.2f", enemy->MaxHP);
    if (const auto* ship = dynamic_cast<const Player*>(&object))
        line += " hp" + Format("%.2f", ship->HP) + "/" + Format("%.2f", ship->MaxHP);
    if (const auto* text = dynamic_cast<const Quarrow::Text*>(&object))
        line += " \"" + text->GetText() + "\"";
    return line;
}

}  // namespace

// The fixed seed makes the game's random choices repeat from run to run, which golden dumps depend
// on. The first level is not built here but in the first frame.
Harness::Harness() : game(MyLevelFactory::kLevelIntro) { Core::SeedRand(1); }

// No mouse button stays down after the scenario, whatever its last step pressed.
Harness::~Harness() { input.SetButtons(0); }

void Harness::Step(int frames) {
    for (int index = 0; index < frames; ++index) {
        // Has to come before the frame: once the game has stepped, the pending switch is no longer
        // there to be seen.
        const bool switching = BeforeFrame();
        // frame still counts finished frames, so the one about to run is frame + 1; with drawEvery
        // 10, frames 10, 20 and so on are drawn. A frame that builds a level is left undrawn even
        // when its turn comes.
        const bool drawn = drawEvery > 0 && !switching && (frame + 1) % drawEvery == 0;
        game.rendering = drawn;
        Game().SetRenderingEnabled(drawn);
        // Only the game's own step lies between the two readings, not the steering or the checks.
        // The clock counts this thread's CPU time, so time spent waiting is left out.
        const double start = TestSupport::ThreadCpuMilliseconds();
        game.Step();
        const double cost = TestSupport::ThreadCpuMilliseconds() - start;
        game.rendering = false;
        Game().SetRenderingEnabled(false);
        // Comes before the costs are filed, because it updates frame and levelStartFrame. A build
        // is thus booked under the name of the level it produced.
        AfterFrame(switching);
        // A level's build is no frame of play.
        if (switching) {
            buildCosts.emplace_back(LevelName(), cost);
        } else {
            (drawn ? drawnFrameCosts : frameCosts)[LevelName()].push_back(cost);
            // The first frame after a build gets number 1. A drawn frame is recorded for its
            // object count, with -1 in place of a cost that cannot be compared with undrawn ones.
            frameSamples[LevelName()].push_back({frame - levelStartFrame, LiveCount(), drawn ? -1.0 : cost});
        }
    }
}

namespace {

// One line per level: frames, median, 99th percentile and worst; the level
// of the highest median is returned as the heaviest.
std::string CostTable(const std::map<std::string, std::vector<double>>& costs, std::string& heaviest) {
    std::string table;
    // Lies below any real cost, so the first level is taken; on equal medians the earlier name in
    // the map stays.
    double heaviestMedian = -1.0;
    for (const auto& [level, levelCosts] : costs) {
        // Sorted as a copy, since the costs passed in stay in frame order. No list is empty, as an
        // entry arises only when a cost is added to it.
        std::vector<double> sorted = levelCosts;
        std::sort(sorted.begin(), sorted.end());
        // For an even count this is the upper of the two middle values: of 4 costs, the third.
        const double median = sorted[sorted.size() / 2];
        // For 200 frames this is index 198, the second highest. Up to 100 frames it is the worst
        // frame itself.
        const double percentile99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        char line[160];
        std::snprintf(line, sizeof line, "  %-14s %6zu frames  median %7.3f ms  p99 %7.3f ms  worst %8.3f ms\n",
                      level.c_str(), sorted.size(), median, percentile99, sorted.back());
        table += line;
        if (median > heaviestMedian) {
            heaviestMedian = median;
            heaviest = level;
        }
    }
    return table;
}

}  // namespace

// Reports undrawn frames first, then the densest stretch of the heaviest level, then drawn frames
// and level builds. A part without measurements is left out.
std::string Harness::FrameCostReport() const {
    std::string heaviest;
    std::string report = CostTable(frameCosts, heaviest);
    if (!report.empty()) {
        report = "frame cost (CPU per frame, drawing off):\n" + report + "  heaviest: " + heaviest + "\n";
        // The stretch of one visit with the most live objects.
        const std::vector<FrameSample>& samples = frameSamples.at(heaviest);
        size_t bestSum = 0;
        // An index past the end means that no stretch was found.
        size_t bestStart = samples.size();
        size_t sum = 0;
        for (size_t index = 0; index < samples.size(); ++index) {
            // The sum slides along the samples: each step adds the newest and drops the one that
            // left the window. With a window of 3, index 5 drops sample 2 and covers samples 3 to
            // 5.
            sum += samples[index].objects;
            if (index >= kDenseFrames)
                sum -= samples[index - kDenseFrames].objects;
            const size_t first = index + 1 - std::min(index + 1, kDenseFrames);
            // The window must be full and its frame numbers must follow one another. A later visit
            // to the level starts counting again, and a frame read by StepAndRead leaves no
            // sample, so both break a stretch.
            const bool oneVisit = index + 1 >= kDenseFrames &&
                                  samples[index].frame - samples[first].frame == static_cast<int>(kDenseFrames) - 1;
            // Only a larger sum replaces the best, so the earliest of equally dense stretches is
            // reported.
            if (oneVisit && sum > bestSum) {
                bestSum = sum;
                bestStart = first;
            }
        }
        if (bestStart < samples.size()) {
            std::vector<double> stretch;
            for (size_t index = bestStart; index < bestStart + kDenseFrames; ++index) {
                // Drawn frames carry -1 and stay out of the median, though their objects counted
                // towards the density.
                if (samples[index].undrawnCost >= 0.0)
                    stretch.push_back(samples[index].undrawnCost);
            }
            std::sort(stretch.begin(), stretch.end());
            char line[200];
            std::snprintf(line, sizeof line,
                          "  densest %zu frames of %s: from frame %d after its build, %.1f live objects, median "
                          "%.3f ms undrawn\n",
                          kDenseFrames, heaviest.c_str(), samples[bestStart].frame,
                          static_cast<double>(bestSum) / kDenseFrames, stretch[stretch.size() / 2]);
            report += line;
        }
    }
    std::string heaviestDrawn;
    const std::string drawn = CostTable(drawnFrameCosts, heaviestDrawn);
    if (!drawn.empty()) {
        report += "frame cost (CPU per frame, drawing on, every " + std::to_string(drawEvery) + "th frame):\n" + drawn +
                  "  heaviest: " + heaviestDrawn + "\n";
    }
    // Builds are listed in the order they happened, so a level visited twice appears twice.
    for (const auto& [level, cost] : buildCosts)
        report += "  build of " + level + ": " + Format("%.1f", cost) + " ms\n";
    return report;
}

// The frame counts like any other for input, switches and checks, but it is not timed and adds
// nothing to the cost report.
std::vector<uint8_t> Harness::StepAndRead() {
    const bool switching = BeforeFrame();
    std::vector<uint8_t> pixels = game.StepAndRead();
    AfterFrame(switching);
    return pixels;
}

bool Harness::BeforeFrame() {
    // Health is refilled before the frame and not after it, so a dump still shows the damage the
    // last frame did.
    if (Player* ship = Ship(); ship && godMode)
        ship->HP = 100.0;
    if (bot || chaseBullets)
        SteerBot();
    // Remembered before each frame, because only after the frame is it known what the new level
    // made of the switches.
    musicBeforeSwitch = Game().MusicOn;
    effectsBeforeSwitch = Game().EffectsOn;
    // The frame starts with the switch asked for, or with the first level.
    return Game().IsLevelSwitchPending() || !Game().GetCurrentLevel();
}

void Harness::AfterFrame(bool switched) {
    ++frame;
    // A tap lasts exactly one frame. Letting go covers everything, so a key held through SetKey is
    // released with it.
    if (tapped) {
        tapped = false;
        ReleaseAll();
    }
    if (switched) {
        // Frame 1 builds the start-up level, which is no switch.
        if (frame > 1)
            ++levelSwitches;
        levelStartFrame = frame;
        // A player lets go while the screen is black; the framework's latch
        // holds the new level's input until everything is up.
        if (releaseAtSwitch)
            ReleaseAll();
    }
    // A switched level is checked in the frame that built it and in the one after; the start-up
    // level is not checked. The argument is true only for the building frame.
    if (levelSwitches > 0 && frame - levelStartFrame <= 1)
        CheckSwitchedLevel(frame == levelStartFrame);
}

// Looks for leftovers of the previous level: collision partners, sound sources and input that
// should have ended with it.
void Harness::CheckSwitchedLevel(bool built) const {
    const Quarrow::Level* level = Game().GetCurrentLevel();
    if (!level)
        return;
    // Adds the level and frame to every failure below, which would otherwise show only pointers or
    // names.
    SCOPED_TRACE(testing::Message() << "the first frames of " << LevelName() << ", frame " << frame);
    // Sets allow a quick lookup of each partner and count a source shared by several sounds once.
    std::set<const Core::Object*> objects;
    std::set<const ::Sound::SoundSource*> sources;
    for (size_t index = 0; index < level->GetLayersCount(); ++index) {
        const Quarrow::Layer* layer = level->GetLayer(index);
        std::vector<Core::Object*> found;
        if (layer)
            layer->CollectGameObjects(found);
        for (const Core::Object* object : found) {
            objects.insert(object);
            if (const auto* sound = dynamic_cast<const Quarrow::Sound*>(object); sound && sound->GetSource())
                sources.insert(sound->GetSource());
        }
    }
    // Every hit of the last collision pass is with an object of this level.
    for (const Core::Object* object : objects) {
        const Quarrow::CollisionQuery hits = static_cast<const Quarrow::GameObject*>(object)->GetCollisionQuery();
        // Each object keeps two lists of hits, chosen by this flag, and both are examined.
        for (const bool geometry : {true, false}) {
            for (int32_t hit = 0; hit < hits.GetNumberOfCollidedSprites(geometry); ++hit) {
                const Quarrow::GameObject* partner = hits.GetCollidedSprite(hit, geometry);
                EXPECT_TRUE(partner && objects.count(partner) != 0)
                    << static_cast<const Quarrow::GameObject*>(object)->GetName() << " hits "
                    << (partner ? partner->GetName() : std::string("an object that is gone"));
            }
        }
    }
    // The sound engine holds only the sources of this level's sounds.
    if (const ::Sound::SoundEngine* engine = Game().GetSoundEngine()) {
        // The engine's default source belongs to no sound object, so it is added when there is
        // one.
        EXPECT_EQ(engine->GetSourceCount(), sources.size() + (engine->GetDefaultSource() ? 1u : 0u));
    }
    // What follows holds only in the building frame; one frame later, new input or play may have
    // changed it.
    if (!built)
        return;
    // Nothing held or pressed before the switch reaches the new level as a press.
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    int32_t key = 0;
    EXPECT_FALSE(keyboard && keyboard->GetTriggered(key)) << "key " << key;
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    EXPECT_FALSE(mouse && mouse->IsTriggered(0));
    EXPECT_EQ(Game().MusicOn, musicBeforeSwitch);
    EXPECT_EQ(Game().EffectsOn, effectsBeforeSwitch);
    // Every level's option page starts marked on, on, full screen, whatever
    // the switches hold.
    const std::pair<const char*, uint32_t> radios[] = {{"Radio_BGM_ON", 1},  {"Radio_BGM_OFF", 0},
                                                       {"Radio_SFX_ON", 1},  {"Radio_SFX_OFF", 0},
                                                       {"Radio_DSP_FULL", 1}, {"Radio_DSP_WIN", 0}};
    // A level without these buttons passes, since a radio that is not found is skipped.
    for (const auto& [name, marked] : radios) {
        if (const Quarrow::Sprite* radio = Sprite(name)) {
            EXPECT_EQ(radio->GetCurrentFrameIndex(), marked) << name;
        }
    }
}

void Harness::SteerBot() {
    const LevelBase* stage = Stage();
    if (!stage || !Ship())
        return;
    // Without a target the ship rests in the middle, 300 below the centre.
    int32_t x = 0;
    int32_t y = kBotY;
    // Chasing bullets goes before aiming at enemies: the ship flies onto the nearest bullet
    // itself, and with no bullet it returns to its resting place. Otherwise it only lines up below
    // the nearest enemy and keeps its height.
    if (chaseBullets) {
        if (const Bullet* bullet = NearestBullet()) {
            x = static_cast<int32_t>(bullet->GetPositionX());
            y = static_cast<int32_t>(bullet->GetPositionY());
        }
    } else if (const Enemy* target = NearestEnemy()) {
        x = static_cast<int32_t>(target->GetPositionX());
    }
    // The stage's own clamp of the ship's target.
    x = std::clamp(x, -stage->ShipBoundX, stage->ShipBoundX);
    // With a ShipBoundY of 350 the height is kept from -325 to 350.
    y = std::clamp(y, kLowerBoundLift - stage->ShipBoundY, stage->ShipBoundY);
    // Positions count from the centre and the cursor from the bottom left corner. On a 1024 x 768
    // screen the resting place 0, -300 becomes 512, 84.
    input.SetCursor(stage->ScreenWidth / 2 + x, stage->ScreenHeight / 2 + y);
}

// Keys have to be pressed through here, because ReleaseAll lets go only of those noted in
// keysDown.
void Harness::SetKey(int32_t keyCode, bool down) {
    input.SetKey(keyCode, down);
    if (down)
        keysDown.insert(keyCode);
    else
        keysDown.erase(keyCode);
}

// Talks to the input directly: SetKey would erase from keysDown while the loop is walking it.
void Harness::ReleaseAll() {
    for (const int32_t key : keysDown)
        input.SetKey(key, false);
    keysDown.clear();
    input.SetButtons(0);
}

// The button stays down until AfterFrame of the next frame lets it go. While the bot is steering a
// ship, it moves the cursor again before that frame runs.
void Harness::Click(int32_t x, int32_t y) {
    input.SetCursor(x, y);
    input.SetButtons(PAL::kMouseLeft);
    tapped = true;
}

// Goes through SetKey, so that the release after the next frame finds the key.
void Harness::Tap(int32_t keyCode) {
    SetKey(keyCode, true);
    tapped = true;
}

// ---- Probes ------------------------------------------------------------------------------

std::string Harness::LevelName() const {
    // There is no level before the first frame, and the name is then empty.
    const Quarrow::Level* current = Game().GetCurrentLevel();
    return current ? current->GetName() : std::string();
}

std::string Harness::LevelClass() const {
    const Quarrow::Level* current = Game().GetCurrentLevel();
    return current ? current->GetClassName() : std::string();
}

// Most probes come through here, so a level with fewer than two layers looks to them like one
// without objects.
Quarrow::Layer* Harness::ObjectLayer() const {
    const Quarrow::Level* current = Game().GetCurrentLevel();
    return current && current->GetLayersCount() > 1 ? current->GetLayer(1) : nullptr;
}

// Counts every object found under the name; unlike LiveCount, it does not sort out templates
// itself.
size_t Harness::Count(const std::string& name) const {
    const Quarrow::Layer* layer = ObjectLayer();
    if (!layer)
        return 0;
    std::vector<Core::Object*> objects;
    layer->GetGameObjectsByName(name, objects);
    return objects.size();
}

size_t Harness::LiveCount() const {
    const Quarrow::Layer* layer = ObjectLayer();
    if (!layer)
        return 0;
    // Templates sit in the same layer as the objects in play and have to be sorted out one by one.
    std::vector<Core::Object*> objects;
    layer->CollectGameObjects(objects);
    return static_cast<size_t>(std::count_if(objects.begin(), objects.end(),
                                             [](const Core::Object* object) { return !IsInertTemplate(object); }));
}

size_t Harness::TemplateCount() const {
    const uint32_t index = Game().GetCurrentLevelIndex();
    // The index is checked before it is used on the factory's table, so a game without a valid
    // level gives 0.
    if (index >= MyLevelFactory::kLevelCount)
        return 0;
    const std::vector<Quarrow::GameObject*>& templates = game.factory->templates[index];
    // Slots in the table may be empty, so its size is not the number of templates.
    return static_cast<size_t>(std::count_if(templates.begin(), templates.end(),
                                             [](const Quarrow::GameObject* object) { return object != nullptr; }));
}

// Asks the game and not layer 1, so the number can differ from that of the live objects.
size_t Harness::ActorCount() const {
    std::vector<Collision2D::CollisionActor*> actors;
    Game().GetCollisionAssets(actors);
    return actors.size();
}

// Null for a level that is not derived from LevelBase, which is how callers tell a stage from
// other levels.
LevelBase* Harness::Stage() const { return dynamic_cast<LevelBase*>(Game().GetCurrentLevel()); }

Player* Harness::Ship() const {
    const LevelBase* stage = Stage();
    Player* ship = stage ? stage->Ship.Get() : nullptr;
    // A ship that has asked to be destroyed already counts as gone, so callers need no check of
    // their own.
    return ship && !ship->IsDestroyRequested() ? ship : nullptr;
}

Enemy* Harness::Boss() const {
    const LevelBase* stage = Stage();
    return stage ? stage->FindBoss() : nullptr;
}

// Each boss class has its own flag, and they share none through Enemy. Any other enemy counts as
// having finished its entry.
bool Harness::BossEntryFinished(const Enemy& boss) {
    if (const auto* aries = dynamic_cast<const BossAeries*>(&boss))
        return aries->EntryFinished != 0;
    if (const auto* taurus = dynamic_cast<const BossTaurus*>(&boss))
        return taurus->EntryFinished != 0;
    if (const auto* gemeni = dynamic_cast<const BossGemeni*>(&boss))
        return gemeni->EntryFinished != 0;
    return true;
}

// Both the name and the type must match, so a different object of that name gives null.
TextScore* Harness::Score() const {
    const Quarrow::Layer* layer = ObjectLayer();
    return layer ? layer->FindGameObject<TextScore>("TextScore") : nullptr;
}

Quarrow::Sprite* Harness::Sprite(const std::string& name) const {
    const Quarrow::Layer* layer = ObjectLayer();
    return layer ? layer->FindGameObject<Quarrow::Sprite>(name) : nullptr;
}

float Harness::MasterVolume() const { return Game().GetMasterVolume(); }

bool Harness::HasSoundDevice() const {
    const ::Sound::SoundEngine* engine = Game().GetSoundEngine();
    return engine && engine->IsInitialized();
}

float Harness::SoundVolume(const std::string& name) const {
    const Quarrow::Layer* layer = ObjectLayer();
    const Quarrow::Sound* sound = layer ? layer->FindGameObject<Quarrow::Sound>(name) : nullptr;
    // -1 tells a missing sound from a silent one, whose volume is 0.
    return sound ? sound->GetVolume() : -1.0f;
}

bool Harness::SoundPlaying(const std::string& name) const {
    const Quarrow::Layer* layer = ObjectLayer();
    const Quarrow::Sound* sound = layer ? layer->FindGameObject<Quarrow::Sound>(name) : nullptr;
    return sound && sound->IsPlaying();
}

// The result follows the order of kMusicNames, whichever started first, so it can be compared with
// a fixed list. More than one entry means that pieces overlap.
std::vector<std::string> Harness::MusicPlaying() const {
    std::vector<std::string> playing;
    for (const char* name : kMusicNames) {
        if (SoundPlaying(name))
            playing.push_back(name);
    }
    return playing;
}

// Measures from the ship, so without one there is no nearest object. The filter is asked last,
// after templates and objects on their way out are ruled out.
template <class T, class Filter>
T* Harness::Nearest(Filter accepts) const {
    const Quarrow::Layer* layer = ObjectLayer();
    const Player* ship = Ship();
    if (!layer || !ship)
        return nullptr;
    std::vector<Core::Object*> objects;
    layer->CollectGameObjects(objects);
    T* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    // Ascending IDs: of two at one distance the older wins.
    for (Core::Object* object : objects) {
        auto* candidate = dynamic_cast<T*>(object);
        if (!candidate || candidate->IsTemplate || candidate->IsDestroyRequested() || candidate->IsDestroyed() ||
            !accepts(*candidate))
            continue;
        const float dx = candidate->GetPositionX() - ship->GetPositionX();
        const float dy = candidate->GetPositionY() - ship->GetPositionY();
        // The squared distance is enough for comparing and saves the root: an object 3 across and
        // 4 up gives 25.
        const float distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

Enemy* Harness::NearestEnemy() const {
    // The filter reads the ship's position, so the ship is checked here before Nearest checks it
    // again.
    const Player* ship = Ship();
    if (!ship)
        return nullptr;
    // Only what the ship's shots can reach and hurt: above the ship, and
    // not one that cannot be damaged.
    return Nearest<Enemy>([ship](const Enemy& enemy) {
        return enemy.GetPositionY() > ship->GetPositionY() && enemy.MaxHP > 0.0;
    });
}

Bullet* Harness::NearestBullet() const {
    return Nearest<Bullet>([](const Bullet&) { return true; });
}

// Writes the health and nothing else, and does nothing without a boss; whatever follows from the
// new value is left to the game's next frames.
void Harness::WriteBossHP(double hp) const {
    if (Enemy* boss = Boss())
        boss->HP = hp;
}

// ---- Checkpoints -------------------------------------------------------------------------

std::string Harness::Dump() const {
    // Every line ends with a newline, as GoldenText needs. Parts that do not exist are left out
    // rather than printed empty. A change to the format changes the hashes, so the golden files
    // must be renewed with it.
    std::string dump = "frame " + std::to_string(frame) + "\nlevel " + LevelName() + " " + LevelClass() +
                       " switches " + std::to_string(levelSwitches) + " built " + std::to_string(levelStartFrame) +
                       "\n";
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    // The cursor is part of the state because the ship's target is steered by it.
    input.GetCursor(cursorX, cursorY);
    dump += "cursor " + std::to_string(cursorX) + " " + std::to_string(cursorY) + "\n";
    dump += "volume " + Fixed(MasterVolume()) + " music " + std::to_string(Game().MusicOn) + " effects " +
            std::to_string(Game().EffectsOn) + " paused " + std::to_string(BSprite::Paused) + " " +
            std::to_string(LevelBase::Paused) + "\n";
    if (const TextScore* score = Score())
        dump += "score " + std::to_string(score->Score) + " skills " + std::to_string(score->SkillUses) + "\n";
    if (const LevelBase* stage = Stage()) {
        // The wave index is -1 when the stage has no wave at the moment.
        dump += "stage playing " + std::to_string(stage->Playing) + " control " + std::to_string(stage->ShipControl) +
                " wavedelay " + std::to_string(stage->WaveDelay) + " wave " +
                std::to_string(stage->Wave ? stage->Wave->GetIndex() : -1) + "\n";
    }
    if (const Player* ship = Ship()) {
        dump += "ship " + Fixed(ship->GetPositionX()) + " " + Fixed(ship->GetPositionY()) + " hp " +
                Format("%.2f", ship->HP) + " cards " + std::to_string(ship->Card1) + " " +
                std::to_string(ship->Card2) + " skill " + std::to_string(ship->Skill) + " blinks " +
                std::to_string(ship->BlinkCount) + " shield " + std::to_string(ship->ShieldOn) + "\n";
    }
    const Quarrow::Layer* layer = ObjectLayer();
    // Without an object layer the dump ends here, without even a count of objects.
    if (!layer)
        return dump;
    std::vector<Core::Object*> objects;
    layer->CollectGameObjects(objects);
    std::vector<const Quarrow::GameObject*> live;
    for (const Core::Object* object : objects) {
        if (!IsInertTemplate(object))
            live.push_back(static_cast<const Quarrow::GameObject*>(object));
    }
    // By name, then by creation; the IDs order but are not printed.
    std::stable_sort(live.begin(), live.end(), [](const Quarrow::GameObject* a, const Quarrow::GameObject* b) {
        // Names compare character by character, so "Shot10" comes before "Shot2". The ID settles
        // equal names, or the order of identical names would depend on how the layer lists them.
        return a->GetName() != b->GetName() ? a->GetName() < b->GetName() : a->GetID() < b->GetID();
    });
    // The count comes first, so a diff shows at once whether objects were added or lost or merely
    // changed.
    dump += "objects " + std::to_string(live.size()) + "\n";
    for (const Quarrow::GameObject* object : live)
        dump += ObjectLine(*object) + "\n";
    return dump;
}

}  // namespace Scenario
