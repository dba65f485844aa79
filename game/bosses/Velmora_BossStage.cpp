#include "Velmora_BossStage.h"

#include "Velmora_Velmora.h"

namespace BossStage {

Quarrow::Layer* ObjectLayer() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level && level->GetLayersCount() > 1 ? level->GetLayer(1) : nullptr;
}

}  // namespace BossStage
