/*
 * Fills a schedule record by overwriting all four of its fields, so a record can be set again.
 */
#include "Velmora_Spawn.h"

CORE_DEFINE_CLASS(Spawn, "Spawn", "Velmora_Spawn")

Spawn* Spawn::Clone() const { return new ("Velmora_Spawn", __LINE__) Spawn(); }

void Spawn::Set(int32_t delayFrames, const std::string& enemy, float atX, float atY) {
    delay = delayFrames;
    enemyName = enemy;
    x = atX;
    y = atY;
}
