#pragma once
// The current game's engines for the framework's objects; null without a game.

#include "Quarrow_Game.h"

namespace Quarrow {

inline Collision2D::CollisionEngine* CurrentCollisionEngine() {
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

inline Physics2D::PhysicsEngine* CurrentPhysicsEngine() {
    Game* game = Game::GetInstance();
    return game ? game->GetPhysicsEngine() : nullptr;
}

inline ::Sound::SoundEngine* CurrentSoundEngine() {
    Game* game = Game::GetInstance();
    return game ? game->GetSoundEngine() : nullptr;
}

inline QwNet* CurrentNetwork() {
    Game* game = Game::GetInstance();
    return game ? game->GetNetworkEngine() : nullptr;
}

}  // namespace Quarrow
