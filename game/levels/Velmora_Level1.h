#pragma once
// The first stage.

#include "Velmora_LevelBase.h"

class Level1 : public LevelBase {
    CORE_DECLARE_CLASS(Level1)
public:
    Level1();

    // The stage, then its music.
    void OnStart() override;
};
