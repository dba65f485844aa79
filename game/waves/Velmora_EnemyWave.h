#pragma once
// A stage's schedule of spawns, ticked by the stage once a frame.

#include <cstdint>
#include <string>

#include "Core_Object.h"
#include "Quarrow_Layer.h"

class EnemyWave : public Core::Object {
    CORE_DECLARE_CLASS(EnemyWave)
public:
    EnemyWave() = default;
    // An empty, stopped wave spawning into the layer.
    explicit EnemyWave(Quarrow::Layer* layer);

    // A new, empty object: nothing is copied.
    EnemyWave* Clone() const override;

    // Appends a record; the first one also sets the wave's delay.
    void AddSpawn(int32_t delayFrames, const std::string& enemyName, float x, float y);
    void Start();
    // One tick of the schedule.
    void Update();
};
