#pragma once
// The start-up level: three logos one after the other, then the main menu.
// A key or mouse press skips to the menu at any time.

#include "Quarrow_Level.h"

class Level_Intro : public Quarrow::Level {
    CORE_DECLARE_CLASS(Level_Intro)
public:
    Level_Intro() = default;

    // Starts the first logo; the start-up level runs no script hooks.
    void OnStart() override;
    void OnEnd() override {}
    // Fades to the main menu in the frame a skip key or button goes down.
    void Update(float dt) override;
};
