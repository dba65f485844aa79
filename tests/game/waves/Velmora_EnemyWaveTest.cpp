// The wave driven directly on a layer of templates: its timing rule, its
// stop, the kinds' template table and what it does when a template is
// missing, and the values of waves and records made without arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core_ClassRegistry.h"
#include "Quarrow_Sprite.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Spawn.h"
#include "WaveTestSupport.h"

namespace {

using WaveTest::Spawned;

// Puts the full set of templates in the layer before each test. The test of a missing template
// uses the bare WaveLayer instead, as it has to choose what goes in.
class EnemyWaveTest : public WaveTest::WaveLayer {
protected:
    void SetUp() override {
        WaveLayer::SetUp();
        AddTemplates();
    }
};

// Reduces the spawns to their ticks, for tests that care about when and not what.
std::vector<int> TicksOf(const std::vector<Spawned>& spawned) {
    std::vector<int> ticks;
    for (const Spawned& enemy : spawned)
        ticks.push_back(enemy.tick);
    return ticks;
}

// The delays of a wave's records in order, and the ticks, counted from 1, on which they should
// appear.
struct TimingCase {
    std::vector<int32_t> delays;
    std::vector<int> spawnTicks;
};

// A record appears one tick after the previous record's delay has run out: previous tick +
// previous delay + 1. For {2, 0, 0, 7} the first comes on 2 + 1 = 3, the second on 3 + 2 + 1 = 6,
// then 7 and 8. The last record's 7 is never waited for, since the wave stops on tick 9.
TEST_F(EnemyWaveTest, SpawnsEachRecordOnTheTickAfterThePreviousOnesDelayAndStopsOnTheNext) {
    const std::vector<TimingCase> cases = {
        {{0, 0, 30}, {1, 2, 3}},
        {{0, 30, 30}, {1, 2, 33}},
        // The first record's own delay is also the wait before it.
        {{5}, {6}},
        {{2, 0, 0, 7}, {3, 6, 7, 8}},
    };
    for (const TimingCase& timing : cases) {
        SCOPED_TRACE(::testing::PrintToString(timing.delays));
        EnemyWave wave(layer);
        for (int32_t delay : timing.delays)
            wave.AddSpawn(delay, ID_Enemy1, 0.0f, 0.0f);
        // Adding later records does not change the delay: before the start it is the first
        // record's, which is what makes that record wait for its own delay.
        EXPECT_EQ(wave.GetDelay(), timing.delays[0]);
        wave.Start();
        EXPECT_EQ(TicksOf(Run(wave)), timing.spawnTicks);
        EXPECT_FALSE(wave.IsRunning());
        EXPECT_EQ(lastTick, timing.spawnTicks.back() + 1);
        // The index ends one past the last record, which equals their number.
        EXPECT_EQ(wave.GetIndex(), static_cast<int32_t>(timing.delays.size()));
    }
}

TEST_F(EnemyWaveTest, CountsOnlyTicksOfAStartedWave) {
    EnemyWave wave(layer);
    wave.AddSpawn(1, ID_Enemy1, 0.0f, 0.0f);
    // Five updates would be more than enough to spawn a record with a delay of 1. The counter
    // stays at 0, and after the start the record still needs its full 1 + 1 = 2 ticks.
    for (int tick = 0; tick < 5; ++tick)
        wave.Update();
    EXPECT_EQ(wave.GetFrameCounter(), 0);
    wave.Start();
    EXPECT_EQ(TicksOf(Run(wave)), std::vector<int>{2});
}

TEST_F(EnemyWaveTest, AnEmptyWaveStopsOnItsFirstTick) {
    EnemyWave wave(layer);
    wave.Start();
    // Start does not look at the records. The wave counts as running until its first update finds
    // nothing left to spawn.
    EXPECT_TRUE(wave.IsRunning());
    EXPECT_TRUE(Run(wave).empty());
    EXPECT_EQ(lastTick, 1);
    EXPECT_FALSE(wave.IsRunning());
}

TEST_F(EnemyWaveTest, StartAfterTheEndStaysFinished) {
    EnemyWave wave(layer);
    wave.AddSpawn(0, ID_Enemy1, 0.0f, 0.0f);
    wave.AddSpawn(3, ID_Enemy2, 0.0f, 0.0f);
    wave.Start();
    ASSERT_EQ(Run(wave).size(), 2u);
    wave.Start();
    // Start sets the running state even though the index already stands past the last record, so
    // IsRunning() alone does not tell that spawns are still to come.
    EXPECT_TRUE(wave.IsRunning());
    // Nothing was reset: the next tick finds every record spawned.
    EXPECT_TRUE(Run(wave).empty());
    EXPECT_EQ(lastTick, 1);
    EXPECT_FALSE(wave.IsRunning());
    EXPECT_EQ(wave.GetIndex(), 2);
}

// The text put in the record, then the class and the name expected of the live copy. The copy is
// named after the kind chosen, not after the record: an empty text gives "ID_Enemy1".
struct KindCase {
    std::string enemyName;
    const char* className;
    std::string liveName;
};

TEST_F(EnemyWaveTest, ClonesTheTemplateOfTheRecordsKindAtTheRecordsPlace) {
    const std::vector<KindCase> cases = {
        {ID_Enemy1, "Enemy1", "ID_Enemy1"},
        {ID_AeriesBoss, "BossAeries", "ID_AeriesBoss"},
        {ID_Enemy1Elite, "Enemy1Elite", "ID_Enemy1Elite"},
        {ID_Terrorist, "Terrorist", "ID_Terrorist"},
        {ID_LeoNormal, "LeoNormal", "ID_LeoNormal"},
        {ID_LeoElite, "LeoElite", "ID_LeoElite"},
        {ID_LeoNormal2, "LeoNormal2", "ID_LeoNormal2"},
        {ID_Enemy2, "Enemy2", "ID_Enemy2"},
        {ID_Sagi, "Sagi", "ID_Sagi"},
        {ID_SagiElite, "SagiElite", "ID_SagiElite"},
        {ID_SCORPIO, "Scorpio", "ID_SCORPIO"},
        {ID_ScorpioElite, "ScorpioElite", "ID_ScorpioElite"},
        {ID_TaurusBoss, "BossTaurus", "ID_TaurusBoss"},
        {ID_BossGemeni, "BossGemeni", "ID_BossGemeni"},
        {ID_Pisces1, "Pisces1", "ID_Pisces1"},
        {ID_Pisces2, "Pisces2", "ID_Pisces2"},
        {ID_PiscesElite, "PiscesElite", "ID_PiscesElite"},
        // Sagi2's identifier has Sagi's text: a record cannot reach it.
        {ID_Sagi2, "Sagi", "ID_Sagi"},
        // Any other name gives the default kind.
        {ID_BulletRedSmall, "Enemy1", "ID_Enemy1"},
        {"", "Enemy1", "ID_Enemy1"},
        {"Sagi2Instance", "Enemy1", "ID_Enemy1"},
        {"id_enemy2", "Enemy1", "ID_Enemy1"},
    };
    EnemyWave wave(layer);
    std::vector<Spawned> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each record gets a place of its own, (-300, 350), then (-275, 340) and so on, so a copy
        // set at another record's place fails the comparison.
        const float x = -300.0f + 25.0f * static_cast<float>(i);
        const float y = 350.0f - 10.0f * static_cast<float>(i);
        wave.AddSpawn(0, cases[i].enemyName, x, y);
        // With every delay 0 one record comes on each tick, so record i, counted from 0, is due on
        // tick i + 1.
        expected.push_back({static_cast<int>(i) + 1, cases[i].className, cases[i].liveName, x, y});
    }
    wave.Start();
    const std::vector<Spawned> spawned = Run(wave);
    ASSERT_EQ(spawned.size(), expected.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(spawned[i], expected[i]) << "record \"" << cases[i].enemyName << "\"";

    // Copies are live: their gate lets them act.
    std::vector<Core::Object*> objects;
    // The collected list holds the templates as well. They were added before the wave ran, so the
    // copies begin at templateCount.
    layer->CollectStartingGameObjects(objects);
    for (size_t i = templateCount; i < objects.size(); ++i)
        EXPECT_EQ(dynamic_cast<BSprite*>(objects[i])->IsTemplate, 0);
}

using EnemyWaveWithoutATemplate = WaveTest::WaveLayer;

TEST_F(EnemyWaveWithoutATemplate, SkipsTheRecordAndKeepsItsDelay) {
    // No "Enemy2Instance" that is an enemy: a plain sprite of the name does not count.
    AddTemplates("Enemy2Instance");
    // Puts a sprite of that name in the gap, so a look-up by name alone would find something; the
    // wave must also ask for the class.
    AddTemplate("Quarrow::Sprite", "Enemy2Instance");
    EnemyWave wave(layer);
    wave.AddSpawn(0, ID_Enemy1, -10.0f, 0.0f);
    wave.AddSpawn(30, ID_Enemy2, 0.0f, 0.0f);
    wave.AddSpawn(0, ID_Enemy1, 10.0f, 0.0f);
    wave.Start();
    const std::vector<Spawned> spawned = Run(wave);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0], (Spawned{1, "Enemy1", "ID_Enemy1", -10.0f, 0.0f}));
    // The second record is due on tick 2 and spawns nothing, yet its delay still holds back the
    // third: 2 + 30 + 1 = 33. The wave then stops on 34.
    EXPECT_EQ(spawned[1], (Spawned{33, "Enemy1", "ID_Enemy1", 10.0f, 0.0f}));
    EXPECT_EQ(lastTick, 34);
}

TEST_F(EnemyWaveTest, AWaveWithoutALayerCountsThroughItsRecordsSpawningNothing) {
    EnemyWave wave;
    wave.AddSpawn(2, ID_Enemy1, 0.0f, 0.0f);
    // The first record's 2 counts twice, before it and after it: 2 + 1 = 3, then 3 + 2 + 1 = 6.
    // The 4 given here comes last and has no effect.
    wave.AddSpawn(4, ID_Enemy1, 0.0f, 0.0f);
    wave.Start();
    EXPECT_TRUE(Run(wave).empty());
    // Spawn ticks 3 and 6, stopped on the 7th.
    EXPECT_EQ(lastTick, 7);
}

// ---- Fields left unset --------------------------------------------------------------

struct MadeWave {
    const char* how;
    Core::SmartPointer<Core::Object> wave;
};

TEST_F(EnemyWaveTest, WavesMadeWithoutArgumentsAreEmptyStoppedAndWithoutALayer) {
    // This wave has a layer, a record, a delay of 7 and one counted tick, so anything its clone
    // took over would show against the values below.
    EnemyWave filled(layer);
    filled.AddSpawn(7, ID_Enemy1, 1.0f, 2.0f);
    filled.Start();
    filled.Update();
    const std::vector<MadeWave> made = {
        {"factory", EnemyWave::Create()},
        {"registry", Core::ClassRegistry::CreateObject("EnemyWave")},
        {"clone of a running wave", filled.Clone()},
    };
    for (const MadeWave& entry : made) {
        SCOPED_TRACE(entry.how);
        auto* wave = dynamic_cast<EnemyWave*>(entry.wave.Get());
        ASSERT_NE(wave, nullptr);
        EXPECT_STREQ(wave->GetClassName(), "EnemyWave");
        // 100 is the delay of a wave that has no records yet; the first record added replaces it.
        EXPECT_EQ(wave->GetDelay(), 100);
        EXPECT_EQ(wave->GetFrameCounter(), 0);
        EXPECT_EQ(wave->GetIndex(), 0);
        EXPECT_EQ(wave->GetCount(), 0);
        EXPECT_TRUE(wave->GetRecords().empty());
        EXPECT_EQ(wave->GetLayer(), nullptr);
        EXPECT_FALSE(wave->IsRunning());
        // Without a start, an update must leave the wave stopped, even with no layer and no
        // records.
        wave->Update();
        EXPECT_FALSE(wave->IsRunning());
    }
}

struct MadeSpawn {
    const char* how;
    Core::SmartPointer<Core::Object> record;
};

TEST_F(EnemyWaveTest, RecordsMadeWithoutArgumentsAreOneFrameUnnamedAtTheCentre) {
    Spawn set;
    // All four values differ from the defaults, so a clone that copied even one of them would
    // fail. Cloning a record gives a blank one, so code that needs the same spawn again has to
    // call Set itself.
    set.Set(30, ID_Sagi, -200.0f, 400.0f);
    const std::vector<MadeSpawn> made = {
        {"factory", Spawn::Create()},
        {"registry", Core::ClassRegistry::CreateObject("Spawn")},
        {"clone of a set record", set.Clone()},
        {"constructor", new ("Velmora_EnemyWaveTest", __LINE__) Spawn()},
    };
    for (const MadeSpawn& entry : made) {
        SCOPED_TRACE(entry.how);
        auto* record = dynamic_cast<Spawn*>(entry.record.Get());
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->GetClassName(), "Spawn");
        // The default delay is one frame, not zero, unlike the coordinates.
        EXPECT_EQ(record->delay, 1);
        EXPECT_EQ(record->enemyName, "");
        EXPECT_EQ(record->x, 0.0f);
        EXPECT_EQ(record->y, 0.0f);
    }
}

}  // namespace
