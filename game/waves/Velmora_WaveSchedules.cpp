/*
 * Holds the enemy schedules of three stages as compact runs and unrolls one of them into a wave.
 * BuildStageSchedule picks the table by stage number, AddRun makes one AddSpawn call per record,
 * and the boss is appended after the last run. Each table is a function-local static, built on
 * first request and reused afterwards. The order in the tables is the order of spawning, since the
 * wave walks its records by index.
 */
#include "Velmora_WaveSchedules.h"

#include <cstdint>
#include <string>
#include <vector>

#include "Velmora_Identifiers.h"

namespace {

// Consecutive records of one kind. The i-th record takes the i-th x and the
// i-th delay; y is one value for the whole run or one per record. The
// comment after each run is the wave tick of its first spawn.
struct Run {
    const std::string& identifier;
    // Holds one value or as many as delays; AddRun decides by the size.
    std::vector<float> y;
    std::vector<float> x;
    std::vector<int32_t> delays;
};

// A stage's runs; its boss comes last, centred just above the upper edge.
struct Schedule {
    std::vector<Run> runs;
    const std::string& boss;
};

const Schedule& Stage1() {
    // A run's tick is the previous run's tick plus the sum of that run's delays plus its number of
    // records, because each spawn takes a tick of its own. The first run starts on tick 31 and its
    // ten delays add up to 600, so the second starts on 31 + 600 + 10 = 641. Changing a delay or
    // adding a record shifts every later tick noted here.
    static const Schedule schedule = {{
        {ID_LeoNormal2, {300}, {-380, -380, -380, -380, -380, 380, 380, 380, 380, 380}, {30, 30, 30, 30, 180, 30, 30, 30, 30, 180}},  // 31
        {ID_Enemy2, {400}, {-200, -100, 0, 100, 200}, {30, 30, 30, 30, 180}},  // 641
        {ID_Terrorist, {400}, {0, 50, -50}, {30, 30, 90}},  // 946
        {ID_LeoNormal, {150}, {-380, -380, -380, -380, -380, 380, 380, 380, 380, 380}, {30, 30, 30, 30, 180, 30, 30, 30, 30, 180}},  // 1099
        {ID_Enemy1Elite, {400}, {0}, {150}},  // 1709
        {ID_Enemy1, {150}, {-380, -380, -380}, {30, 30, 150}},  // 1860
        {ID_LeoElite, {400}, {0, 0}, {120, 300}},  // 2073
        {ID_Enemy1, {150}, {380, 380, 380}, {30, 30, 180}},  // 2495
        {ID_LeoNormal2, {300}, {-380, -380, -380, -380, -380, 380, 380, 380, 380, 380}, {30, 30, 30, 30, 180, 30, 30, 30, 30, 180}},  // 2738
        {ID_Enemy1Elite, {400}, {150, -150}, {0, 300}},  // 3348
    }, ID_AeriesBoss};  // 3650
    return schedule;
}

const Schedule& Stage2() {
    // Zero delays still space records one tick apart: the later row of nine enters on ticks 3337
    // to 3345, and its last delay of 480 puts the next run on tick 3826.
    static const Schedule schedule = {{
        {ID_Sagi, {400},
         {-200, -150, -100, -50, 0, 50, 100, 150, 200, -200, -150, -100, -50, 0, 50, 100, 150, 200},
         {30, 30, 30, 30, 30, 30, 30, 30, 180, 30, 30, 30, 30, 30, 30, 30, 30, 180}},  // 31
        {ID_SagiElite, {200}, {-380}, {300}},  // 889
        {ID_LeoNormal2, {300}, {-380, -380, -380, -380, -380, 380, 380, 380, 380, 380}, {30, 30, 30, 30, 180, 30, 30, 30, 30, 180}},  // 1190
        {ID_SCORPIO, {400}, {150, 0, -150}, {60, 60, 300}},  // 1800
        {ID_SagiElite, {200}, {-380, 380}, {0, 600}},  // 2223
        {ID_ScorpioElite, {400}, {0, 0}, {60, 450}},  // 2825
        {ID_Sagi, {400}, {-200, -150, -100, -50, 0, 50, 100, 150, 200}, {0, 0, 0, 0, 0, 0, 0, 0, 480}},  // 3337
        {ID_SCORPIO, {300}, {150, -150, 150, -150, 150, -150, 150, -150}, {0, 60, 0, 45, 0, 70, 0, 300}},  // 3826
    }, ID_TaurusBoss};  // 4309
    return schedule;
}

const Schedule& Stage3() {
    // The opening delay of 0 lets the first spawn fall on the wave's first tick.
    static const Schedule schedule = {{
        {ID_Sagi, {400}, {-200, -150, -100, -50, 0, 50, 100, 150, 200}, {0, 0, 0, 0, 0, 0, 0, 0, 420}},  // 1
        {ID_SCORPIO, {300}, {150, -150, 150, -150, 150, -150, 150, -150}, {0, 60, 0, 45, 0, 70, 0, 600}},  // 430
        // Enters at the top and the bottom in turn.
        {ID_Pisces1, {400, -400, 400, -400, 400}, {-200, -100, 0, 100, 200}, {0, 0, 0, 0, 600}},  // 1213
        {ID_Pisces2, {400}, {0}, {600}},  // 1818
        {ID_PiscesElite, {400}, {0}, {900}},  // 2419
        {ID_LeoNormal2, {300}, {-380, 380, -380, 380, -380, 380, -380, 380, -380, 380}, {30, 30, 30, 30, 30, 30, 30, 30, 30, 210}},  // 3320
        {ID_LeoElite, {400}, {0, 0}, {0, 300}},  // 3810
        {ID_Enemy2, {400}, {0, 50, -50}, {0, 0, 180}},  // 4112
        {ID_Enemy1Elite, {400}, {150, -150}, {0, 300}},  // 4295
        {ID_SagiElite, {200}, {-380, 380}, {0, 600}},  // 4597
        {ID_ScorpioElite, {400}, {0, 0}, {60, 600}},  // 5199
        {ID_Terrorist, {400}, {250, -250, 250, -250, 250, -250, 250, -250, 250, -250}, {30, 30, 30, 30, 30, 30, 30, 30, 30, 180}},  // 5861
        {ID_PiscesElite, {400}, {0, 0}, {120, 1200}},  // 6321
    }, ID_BossGemeni};  // 7643
    return schedule;
}

const Schedule* ScheduleOf(int levelNumber) {
    switch (levelNumber) {
    case 1:
        return &Stage1();
    case 2:
        return &Stage2();
    case 3:
        return &Stage3();
    default:
        return nullptr;
    }
}

void AddRun(EnemyWave& wave, const Run& run) {
    // The number of delays sets the length of the run, so x needs an entry for each of them.
    for (size_t i = 0; i < run.delays.size(); ++i) {
        const float y = run.y.size() == 1 ? run.y[0] : run.y[i];
        wave.AddSpawn(run.delays[i], run.identifier, run.x[i], y);
    }
}

}  // namespace

void BuildStageSchedule(EnemyWave& wave, int levelNumber, int screenHeight) {
    const Schedule* schedule = ScheduleOf(levelNumber);
    if (!schedule)
        return;
    // Appends to whatever the wave already holds; the first run's first delay becomes the opening
    // wait only if the wave was empty.
    for (const Run& run : schedule->runs)
        AddRun(wave, run);
    // The wait before the boss is the last delay of the last run, 300 in stage 1. With the default
    // height of 768 its y is 668.
    wave.AddSpawn(0, schedule->boss, 0.0f, static_cast<float>(screenHeight - 100));
}
