#include "Velmora_EnemyWave.h"

CORE_DEFINE_CLASS(EnemyWave, "EnemyWave", "Velmora_EnemyWave")

EnemyWave* EnemyWave::Clone() const { return new ("Velmora_EnemyWave", __LINE__) EnemyWave(); }
