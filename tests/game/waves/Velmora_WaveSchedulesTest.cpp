// The three stages' schedules, each built into a wave and ticked directly on
// a layer of templates: every record's tick, kind and place, held against
// the schedules written out run by run with the tick of each run's first
// spawn.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Velmora_MyLevelFactory.h"
#include "Velmora_TemplateRows.h"
#include "Velmora_WaveSchedules.h"
#include "WaveTestSupport.h"

namespace {

using WaveTest::Spawned;

// A stretch of consecutive records that share one identifier. The entries of x and delays match by
// index, and the length of delays sets how many records the run has. firstTick repeats by hand
// what the delays before the run already imply, so a wrong delay shows up at the start of the next
// run.
struct ExpectedRun {
    std::string identifier;
    std::vector<float> y;  // One for the run, or one per record.
    std::vector<float> x;
    std::vector<int32_t> delays;
    int firstTick;
};

// records and totals restate what the runs contain, as a second count of the same stage. A run
// added to or dropped from the table has to be reflected in both.
struct ExpectedStage {
    int levelNumber;
    size_t records;
    std::vector<ExpectedRun> runs;
    std::map<std::string, int> totals;
};

// Read together with kTwoFives: five records at the left edge, 31 ticks apart, a gap of 181 ticks,
// then five at the right edge with the same spacing and a closing wait of 180.
const std::vector<float> kLeftThenRight = {-380, -380, -380, -380, -380, 380, 380, 380, 380, 380};
const std::vector<int32_t> kTwoFives = {30, 30, 30, 30, 180, 30, 30, 30, 30, 180};
const std::vector<float> kNineAcross = {-200, -150, -100, -50, 0, 50, 100, 150, 200};
const std::vector<float> kScorpioPairs = {150, -150, 150, -150, 150, -150, 150, -150};

// Repeats a list end to end, so the nine places of kNineAcross become the 18 that the opening run
// of stage 2 needs for its 18 delays. The copy is what grows, so the iterators into values stay
// valid during the insert.
std::vector<float> Twice(const std::vector<float>& values) {
    std::vector<float> both = values;
    both.insert(both.end(), values.begin(), values.end());
    return both;
}

const std::vector<ExpectedStage>& Stages() {
    // Built once, on the first call, and then shared by reference. The order of the runs matters,
    // because every tick is accumulated from the delays before it.
    static const std::vector<ExpectedStage> stages = {
        {1, 50,
         {
             {"ID_LeoNormal2", {300}, kLeftThenRight, kTwoFives, 31},
             {"ID_Enemy2", {400}, {-200, -100, 0, 100, 200}, {30, 30, 30, 30, 180}, 641},
             {"ID_Terrorist", {400}, {0, 50, -50}, {30, 30, 90}, 946},
             {"ID_LeoNormal", {150}, kLeftThenRight, kTwoFives, 1099},
             {"ID_Enemy1Elite", {400}, {0}, {150}, 1709},
             {"ID_Enemy1", {150}, {-380, -380, -380}, {30, 30, 150}, 1860},
             {"ID_LeoElite", {400}, {0, 0}, {120, 300}, 2073},
             {"ID_Enemy1", {150}, {380, 380, 380}, {30, 30, 180}, 2495},
             {"ID_LeoNormal2", {300}, kLeftThenRight, kTwoFives, 2738},
             {"ID_Enemy1Elite", {400}, {150, -150}, {0, 300}, 3348},
             {"ID_AeriesBoss", {668}, {0}, {0}, 3650},
         },
         {{"ID_LeoNormal2", 20}, {"ID_LeoNormal", 10}, {"ID_Enemy1", 6}, {"ID_Enemy2", 5}, {"ID_Terrorist", 3},
          {"ID_Enemy1Elite", 3}, {"ID_LeoElite", 2}, {"ID_AeriesBoss", 1}}},
        {2, 54,
         {
             {"ID_Sagi", {400}, Twice(kNineAcross),
              {30, 30, 30, 30, 30, 30, 30, 30, 180, 30, 30, 30, 30, 30, 30, 30, 30, 180}, 31},
             {"ID_SagiElite", {200}, {-380}, {300}, 889},
             {"ID_LeoNormal2", {300}, kLeftThenRight, kTwoFives, 1190},
             {"ID_SCORPIO", {400}, {150, 0, -150}, {60, 60, 300}, 1800},
             {"ID_SagiElite", {200}, {-380, 380}, {0, 600}, 2223},
             {"ID_ScorpioElite", {400}, {0, 0}, {60, 450}, 2825},
             {"ID_Sagi", {400}, kNineAcross, {0, 0, 0, 0, 0, 0, 0, 0, 480}, 3337},
             {"ID_SCORPIO", {300}, kScorpioPairs, {0, 60, 0, 45, 0, 70, 0, 300}, 3826},
             {"ID_TaurusBoss", {668}, {0}, {0}, 4309},
         },
         {{"ID_Sagi", 27}, {"ID_SCORPIO", 11}, {"ID_LeoNormal2", 10}, {"ID_SagiElite", 3}, {"ID_ScorpioElite", 2},
          {"ID_TaurusBoss", 1}}},
        {3, 58,
         {
             {"ID_Sagi", {400}, kNineAcross, {0, 0, 0, 0, 0, 0, 0, 0, 420}, 1},
             {"ID_SCORPIO", {300}, kScorpioPairs, {0, 60, 0, 45, 0, 70, 0, 600}, 430},
             {"ID_Pisces1", {400, -400, 400, -400, 400}, {-200, -100, 0, 100, 200}, {0, 0, 0, 0, 600}, 1213},
             {"ID_Pisces2", {400}, {0}, {600}, 1818},
             {"ID_PiscesElite", {400}, {0}, {900}, 2419},
             {"ID_LeoNormal2", {300}, {-380, 380, -380, 380, -380, 380, -380, 380, -380, 380},
              {30, 30, 30, 30, 30, 30, 30, 30, 30, 210}, 3320},
             {"ID_LeoElite", {400}, {0, 0}, {0, 300}, 3810},
             {"ID_Enemy2", {400}, {0, 50, -50}, {0, 0, 180}, 4112},
             {"ID_Enemy1Elite", {400}, {150, -150}, {0, 300}, 4295},
             {"ID_SagiElite", {200}, {-380, 380}, {0, 600}, 4597},
             {"ID_ScorpioElite", {400}, {0, 0}, {60, 600}, 5199},
             {"ID_Terrorist", {400}, {250, -250, 250, -250, 250, -250, 250, -250, 250, -250},
              {30, 30, 30, 30, 30, 30, 30, 30, 30, 180}, 5861},
             {"ID_PiscesElite", {400}, {0, 0}, {120, 1200}, 6321},
             {"ID_BossGemeni", {668}, {0}, {0}, 7643},
         },
         {{"ID_Terrorist", 10}, {"ID_LeoNormal2", 10}, {"ID_Sagi", 9}, {"ID_SCORPIO", 8}, {"ID_Pisces1", 5},
          {"ID_PiscesElite", 3}, {"ID_Enemy2", 3}, {"ID_LeoElite", 2}, {"ID_Enemy1Elite", 2}, {"ID_SagiElite", 2},
          {"ID_ScorpioElite", 2}, {"ID_Pisces2", 1}, {"ID_BossGemeni", 1}}},
    };
    return stages;
}

// The class whose copies bear each identifier a schedule names.
const std::map<std::string, std::string>& ClassOf() {
    // The class can't be derived from the identifier by a rule: ID_AeriesBoss gives BossAeries and
    // ID_SCORPIO gives Scorpio. Lookups use at(), so an identifier missing here throws instead of
    // yielding an empty class name.
    static const std::map<std::string, std::string> classes = {
        {"ID_Enemy1", "Enemy1"},         {"ID_AeriesBoss", "BossAeries"}, {"ID_Enemy1Elite", "Enemy1Elite"},
        {"ID_Terrorist", "Terrorist"},   {"ID_LeoNormal", "LeoNormal"},   {"ID_LeoElite", "LeoElite"},
        {"ID_LeoNormal2", "LeoNormal2"}, {"ID_Enemy2", "Enemy2"},         {"ID_Sagi", "Sagi"},
        {"ID_SagiElite", "SagiElite"},   {"ID_SCORPIO", "Scorpio"},       {"ID_ScorpioElite", "ScorpioElite"},
        {"ID_TaurusBoss", "BossTaurus"}, {"ID_BossGemeni", "BossGemeni"}, {"ID_Pisces1", "Pisces1"},
        {"ID_Pisces2", "Pisces2"},       {"ID_PiscesElite", "PiscesElite"},
    };
    return classes;
}

// The stage's enemies as the timing rule releases them: each record on the
// tick after the previous record's delay, the first after its own.
std::vector<Spawned> Expand(const ExpectedStage& stage) {
    std::vector<Spawned> spawns;
    int tick = 0;
    // The first record's delay counts twice: once as the opening wait and once as the wait after
    // that record. In stage 1 it is 30, so the first two records come on ticks 31 and 62.
    int32_t previousDelay = stage.runs.front().delays.front();
    for (const ExpectedRun& run : stage.runs) {
        for (size_t i = 0; i < run.delays.size(); ++i) {
            // The added 1 is the tick of the spawn itself, so a delay of 0 still moves on by one
            // tick. In stage 3 the nine ID_Sagi records take ticks 1 to 9, and the last one's
            // delay of 420 puts the next run on 9 + 421 = 430.
            tick += previousDelay + 1;
            if (i == 0) {
                // Checks the table against itself before a wave is involved. A failure here means
                // that the delays and the written first ticks disagree, not that the wave ran
                // wrongly.
                EXPECT_EQ(tick, run.firstTick) << run.identifier << " run of stage " << stage.levelNumber;
            }
            spawns.push_back({tick, ClassOf().at(run.identifier), run.identifier, run.x.at(i),
                              run.y.size() == 1 ? run.y[0] : run.y.at(i)});
            // Carried over from one run to the next, so the last delay of a run is the gap before
            // the following run.
            previousDelay = run.delays[i];
        }
    }
    return spawns;
}

class WaveSchedules : public WaveTest::WaveLayer {
protected:
    void SetUp() override {
        // The base makes the layer that AddTemplates puts the templates on, so it has to run
        // first.
        WaveLayer::SetUp();
        AddTemplates();
    }
};

TEST_F(WaveSchedules, ReleaseEveryRecordOfTheThreeStagesOnItsTickAtItsPlace) {
    size_t allRecords = 0;
    for (const ExpectedStage& stage : Stages()) {
        SCOPED_TRACE("stage " + std::to_string(stage.levelNumber));
        const std::vector<Spawned> expected = Expand(stage);
        // Stops on a miscounted table before the wave is compared with it.
        ASSERT_EQ(expected.size(), stage.records);

        // Each stage gets a new wave, but the layer is shared and still holds the enemies of the
        // stages before. Run skips whatever was on the layer when it began, so only this wave's
        // spawns are listed.
        EnemyWave wave(layer);
        BuildStageSchedule(wave, stage.levelNumber, 768);
        ASSERT_EQ(wave.GetCount(), static_cast<int32_t>(stage.records));
        wave.Start();
        const std::vector<Spawned> spawned = Run(wave);
        // The loop below indexes both lists by the same i, so their sizes must agree before it
        // starts.
        ASSERT_EQ(spawned.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(spawned[i], expected[i]) << "record " << i + 1;
        // The wave needs one more tick after its last spawn to stop. In stage 1 the boss comes on
        // tick 3650 and the last tick made is 3651.
        EXPECT_EQ(lastTick, expected.back().tick + 1);
        EXPECT_FALSE(wave.IsRunning());

        // Counted from what was spawned, not from the table's runs. Comparing whole maps also
        // catches a kind that the totals don't list.
        std::map<std::string, int> totals;
        for (size_t i = 0; i < spawned.size(); ++i) {
            ++totals[spawned[i].name];
            // Never two in one tick, even along runs of delay 0.
            if (i > 0) {
                EXPECT_GT(spawned[i].tick, spawned[i - 1].tick);
            }
        }
        EXPECT_EQ(totals, stage.totals);
        allRecords += spawned.size();
    }
    // 50 + 54 + 58 records.
    EXPECT_EQ(allRecords, 162u);
}

// The opening and closing of a stage, stated apart from the full table so that this check doesn't
// depend on the runs or on Expand.
struct Landmarks {
    int levelNumber;
    int firstTick;
    const char* boss;
    int bossTick;
};

TEST_F(WaveSchedules, OpenOnTicks31_31And1AndEndWithTheirBossesAboveTheScreen) {
    const std::vector<Landmarks> stages = {
        {1, 31, "ID_AeriesBoss", 3650},
        {2, 31, "ID_TaurusBoss", 4309},
        {3, 1, "ID_BossGemeni", 7643},
    };
    for (const Landmarks& stage : stages) {
        SCOPED_TRACE("stage " + std::to_string(stage.levelNumber));
        EnemyWave wave(layer);
        // No screen height is passed here, so the boss's y of 668 below also pins the default
        // height to the result that 768 gives.
        BuildStageSchedule(wave, stage.levelNumber);
        wave.Start();
        const std::vector<Spawned> spawned = Run(wave);
        ASSERT_FALSE(spawned.empty());
        EXPECT_EQ(spawned.front().tick, stage.firstTick);
        EXPECT_EQ(spawned.back().tick, stage.bossTick);
        EXPECT_EQ(spawned.back().name, stage.boss);
        EXPECT_EQ(spawned.back().x, 0.0f);
        EXPECT_EQ(spawned.back().y, 668.0f);
        // Nothing follows the boss, so its record carries no wait.
        EXPECT_EQ(wave.GetRecords().back().delay, 0);
    }
}

// The boss stands 100 below the height given: 600 gives 500, as 768 gives 668 in the full
// schedules. The records are read directly, so the wave is never started.
TEST_F(WaveSchedules, PlaceTheBossByTheScreenHeightGiven) {
    EnemyWave wave(layer);
    BuildStageSchedule(wave, 2, 600);
    EXPECT_EQ(wave.GetRecords().back().enemyName, "ID_TaurusBoss");
    EXPECT_EQ(wave.GetRecords().back().y, 500.0f);
}

TEST_F(WaveSchedules, OtherStageNumbersGiveNoRecords) {
    // Covers both neighbours of the valid range 1 to 3, a negative number and one far above it.
    for (int levelNumber : {0, 4, -1, 100}) {
        EnemyWave wave(layer);
        BuildStageSchedule(wave, levelNumber);
        EXPECT_EQ(wave.GetCount(), 0) << levelNumber;
    }
}

TEST_F(WaveSchedules, AddToAWaveThatAlreadyHoldsRecords) {
    EnemyWave wave(layer);
    // A delay of 12 differs from the 30 that opens stage 1, so the checks below can tell which
    // record set the opening wait.
    wave.AddSpawn(12, "ID_Enemy1", 0.0f, 0.0f);
    BuildStageSchedule(wave, 1);
    EXPECT_EQ(wave.GetCount(), 51);
    // The first record added set the wave's opening wait.
    EXPECT_EQ(wave.GetDelay(), 12);
}

// Every kind the first stage names has its template, of its class, in the
// first stage's content.
TEST(WaveSchedulesContent, FirstStageTemplatesStandInTheFirstStage) {
    // Keyed by template name. Placements that repeat a name overwrite one another, which leaves
    // one class for each name.
    std::map<std::string, std::string> classByTemplate;
    for (const Placement& placement : MyLevelFactory::Composition(MyLevelFactory::kLevel1))
        classByTemplate[placement.row->name] = placement.row->className;
    for (const ExpectedRun& run : Stages().front().runs) {
        const std::string& templateName = EnemyWave::TemplateNameFor(run.identifier);
        // Has to come before the lookup with [], which would insert an empty class for a missing
        // name and hide that the template is absent.
        ASSERT_EQ(classByTemplate.count(templateName), 1u) << templateName;
        EXPECT_EQ(classByTemplate[templateName], ClassOf().at(run.identifier)) << templateName;
    }
}

}  // namespace
