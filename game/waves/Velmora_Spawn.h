#pragma once
// One entry of a wave schedule: when, which kind, where.

#include "Core_Object.h"

class Spawn : public Core::Object {
    CORE_DECLARE_CLASS(Spawn)
public:
    Spawn() = default;

    // A new, empty object: nothing is copied.
    Spawn* Clone() const override;
};
