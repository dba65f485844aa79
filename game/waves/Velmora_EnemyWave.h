#pragma once
// A stage's schedule of spawns, ticked by the stage once a frame.

#include "Core_Object.h"

class EnemyWave : public Core::Object {
    CORE_DECLARE_CLASS(EnemyWave)
public:
    EnemyWave() = default;

    // A new, empty object: nothing is copied.
    EnemyWave* Clone() const override;
};
