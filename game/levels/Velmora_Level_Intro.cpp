#include "Velmora_Level_Intro.h"

CORE_DEFINE_CLASS(Level_Intro, "Level_Intro", "Velmora_Level_Intro")
