#include "Velmora_LevelMainMenu.h"

CORE_DEFINE_CLASS(LevelMainMenu, "LevelMainMenu", "Velmora_LevelMainMenu")
