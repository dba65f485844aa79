#include "Velmora_Level3.h"

CORE_DEFINE_CLASS(Level3, "Level3", "Velmora_Level3")

Level3::Level3() {
    LevelNumber = 3;
    ScrollStep = 3.0f;
}
