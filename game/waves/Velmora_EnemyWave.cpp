#include "Velmora_EnemyWave.h"

CORE_DEFINE_CLASS(EnemyWave, "EnemyWave", "Velmora_EnemyWave")

EnemyWave* EnemyWave::Clone() const { return new ("Velmora_EnemyWave", __LINE__) EnemyWave(); }

EnemyWave::EnemyWave(Quarrow::Layer*) {}

void EnemyWave::AddSpawn(int32_t, const std::string&, float, float) {}

void EnemyWave::Start() {}

void EnemyWave::Update() {}
