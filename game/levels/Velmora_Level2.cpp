/*
 * Numbers the stage and starts its music once LevelBase has loaded the sounds.
 */
#include "Velmora_Level2.h"

CORE_DEFINE_CLASS(Level2, "Level2", "Velmora_Level2")

Level2::Level2() { LevelNumber = 2; }

void Level2::OnStart() {
    LevelBase::OnStart();
    PlayMusic("sound_level2");
}
