#pragma once
// The fixed enemy schedules of the three stages, kept as run tables and
// expanded into a stage's wave when the stage starts.

#include "Velmora_EnemyWave.h"

// Appends the schedule of stage 1, 2 or 3 to the wave, record by record;
// any other number appends nothing. The boss record sits screenHeight - 100
// above the centre, just beyond the upper edge.
void BuildStageSchedule(EnemyWave& wave, int levelNumber, int screenHeight = 768);
