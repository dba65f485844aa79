#pragma once
// The start-up level: three logos one after the other, then the main menu.

#include "Quarrow_Level.h"

class Level_Intro : public Quarrow::Level {
    CORE_DECLARE_CLASS(Level_Intro)
public:
    Level_Intro() = default;

    // The start-up level runs no script hooks.
    void OnStart() override {}
    void OnEnd() override {}
    void Update(float) override {}
};
