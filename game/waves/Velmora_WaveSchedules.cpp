#include "Velmora_WaveSchedules.h"

void BuildStageSchedule(EnemyWave&, int, int) {}
