/*
 * Guards each step from game to level to layer, and grades hit points by falling thresholds.
 */
#include "Velmora_BossStage.h"

#include "Velmora_Velmora.h"

namespace BossStage {

Quarrow::Layer* ObjectLayer() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level && level->GetLayersCount() > 1 ? level->GetLayer(1) : nullptr;
}

int QuartersLost(double hp, double maxHp) {
    const float left = static_cast<float>(hp);
    const float whole = static_cast<float>(maxHp);
    // Lowest threshold first, all strict: of 5000, 1200 left gives 3, exactly 3750 still 0.
    if (left < 0.25f * whole)
        return 3;
    if (left < 0.5f * whole)
        return 2;
    if (left < 0.75f * whole)
        return 1;
    return 0;
}

}  // namespace BossStage
