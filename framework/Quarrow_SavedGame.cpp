/*
 * Reads a save file's fields in stream order into a SavedGame and gives up at the first failure.
 * The order of the reads is the file's layout, so none can move. What was read before a failure
 * stays in the SavedGame, whose destructor then frees the collision actors.
 */
#include "Quarrow_SavedGame.h"

#include "Quarrow_Camera.h"

namespace Quarrow {

SavedGame::~SavedGame() {
    for (Collision2D::CollisionActor* actor : collisionAssets)
        Collision2D::DeleteCollisionActor(actor);
}

bool ReadSavedGame(Core::File& file, Collision2D::CollisionEngine& collisionEngine, GUI::HUD& hud,
                   SavedGame& saved) {
    int32_t assetCount = 0;
    file >> assetCount;
    // Every actor's stream takes at least a byte.
    if (file.HasFailed() || (assetCount > 0 && static_cast<uint64_t>(assetCount) > file.GetBytesLeft()))
        return false;
    for (int32_t i = 0; i < assetCount; ++i) {
        // Listed before it loads, so an actor whose Load fails is still freed by the destructor.
        saved.collisionAssets.push_back(new ("Quarrow_Game", __LINE__) Collision2D::CollisionActor());
        if (!saved.collisionAssets.back()->Load(file))
            return false;
    }
    if (!collisionEngine.Load(file))
        return false;
    file >> saved.level;
    if (!saved.level || file.HasFailed())
        return false;

    uint8_t switchPending = 0;
    uint8_t oneWay = 0;
    uint8_t recording = 0;
    file >> saved.previousFrameDuration >> saved.resolutionWidth >> saved.resolutionHeight;
    file >> saved.currentLevelIndex >> saved.startingLevelIndex >> saved.nextLevelIndex;
    file >> switchPending >> oneWay >> recording;
    if (file.HasFailed())
        return false;
    // Here any nonzero byte means true.
    saved.levelSwitchPending = switchPending != 0;
    saved.oneWayContact = oneWay != 0;
    saved.recording = recording != 0;

    if (!hud.Load(file))
        return false;
    file >> saved.title;
    Camera::ReadActiveCamera(file);
    uint32_t defaultGeneration = 0;
    uint32_t dataIsGame = 0;
    file >> saved.idCounter >> defaultGeneration >> dataIsGame;
    // Unlike the byte flags above, these two are true only for exactly 1; a stored 2 reads as
    // false.
    saved.defaultContactGeneration = defaultGeneration == 1;
    saved.contactDataIsGame = dataIsGame == 1;
    file >> saved.physicsEngine;
    return saved.physicsEngine && !file.HasFailed();
}

}  // namespace Quarrow
