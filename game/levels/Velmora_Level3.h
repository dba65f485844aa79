#pragma once
// The third stage. Its background scrolls slower than the other stages', and
// a mist of two pieces drifts down over it.

#include "Quarrow_Sprite.h"
#include "Velmora_LevelBase.h"

class Level3 : public LevelBase {
    CORE_DECLARE_CLASS(Level3)
public:
    Level3();

    // The two pieces of the mist, wrapping round like the background.
    Quarrow::Sprite* Mist1 = nullptr;
    Quarrow::Sprite* Mist2 = nullptr;
};
