/*
 * Numbers the stage and starts its music once LevelBase has loaded the sounds.
 */
#include "Velmora_Level1.h"

CORE_DEFINE_CLASS(Level1, "Level1", "Velmora_Level1")

Level1::Level1() { LevelNumber = 1; }

void Level1::OnStart() {
    LevelBase::OnStart();
    PlayMusic("sound_level1");
}
