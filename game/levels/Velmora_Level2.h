#pragma once
// The second stage.

#include "Velmora_LevelBase.h"

class Level2 : public LevelBase {
    CORE_DECLARE_CLASS(Level2)
public:
    Level2();

    // The stage, then its music.
    void OnStart() override;
};
