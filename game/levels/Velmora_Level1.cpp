#include "Velmora_Level1.h"

CORE_DEFINE_CLASS(Level1, "Level1", "Velmora_Level1")

Level1::Level1() { LevelNumber = 1; }
