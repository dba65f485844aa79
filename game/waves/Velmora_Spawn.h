#pragma once
// One entry of a wave schedule: when, which kind, where.

#include <cstdint>
#include <string>

#include "Core_Object.h"

class Spawn : public Core::Object {
    CORE_DECLARE_CLASS(Spawn)
public:
    Spawn() = default;

    // A new, empty object: nothing is copied.
    Spawn* Clone() const override;

    void Set(int32_t delayFrames, const std::string& enemy, float atX, float atY);

    // Frames to wait after this record before the next one spawns; for the
    // first record also the wait before it.
    int32_t delay = 1;
    // The kind's identifier.
    std::string enemyName;
    float x = 0.0f;
    float y = 0.0f;
};
