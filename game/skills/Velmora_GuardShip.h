#pragma once
// The ship the guard objects follow: the first "ID_Player" of class Player in
// the current level's object layer; null when there is none.

#include "Quarrow_Layer.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"

inline Player* GuardedShip() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Quarrow::Layer* layer = level && level->GetLayersCount() > 1 ? level->GetLayer(1) : nullptr;
    return layer ? layer->FindGameObject<Player>(ID_Player) : nullptr;
}
