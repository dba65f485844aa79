#pragma once
// The fields of a save file (layout in Quarrow_Game.h) read apart from the
// game, so that nothing of a file is taken before the whole file was read.
// The collision engine and the HUD read into the ones given, and the active
// camera is set as it is read: the game has reset all three before a load.

#include <cstdint>
#include <string>
#include <vector>

#include "Collision_Actor.h"
#include "Collision_Engine.h"
#include "Core_File.h"
#include "Gui_HUD.h"
#include "Physics_Engine.h"
#include "Quarrow_Level.h"

namespace Quarrow {

struct SavedGame {
    SavedGame() = default;
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;
    // Frees the collision actors not taken.
    ~SavedGame();

    // Owned here until taken (the list emptied).
    std::vector<Collision2D::CollisionActor*> collisionAssets;
    Core::SmartPointer<Level> level;
    double previousFrameDuration = 0.0;
    uint32_t resolutionWidth = 0;
    uint32_t resolutionHeight = 0;
    uint32_t currentLevelIndex = 0;
    uint32_t startingLevelIndex = 0;
    uint32_t nextLevelIndex = 0;
    bool levelSwitchPending = false;
    bool oneWayContact = false;
    bool recording = false;
    std::string title;
    uint32_t idCounter = 0;
    bool defaultContactGeneration = false;
    bool contactDataIsGame = false;
    Core::SmartPointer<Physics2D::PhysicsEngine> physicsEngine;
};

// False at the first field the file does not hold: a count beyond the bytes
// left, an early end, or an object of the wrong class or missing where the
// level or the physics engine stands.
bool ReadSavedGame(Core::File& file, Collision2D::CollisionEngine& collisionEngine, GUI::HUD& hud,
                   SavedGame& saved);

}  // namespace Quarrow
