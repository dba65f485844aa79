#pragma once
// What the game asks of the code that builds its levels. Levels are always
// built fresh by index; the game ends and throws away the old level first.

#include <cstdint>
#include <string>

#include "Core_Object.h"

namespace Quarrow {

class Level;

class LevelFactory : public Core::Object {
public:
    // Indices run from 0 to the count - 1; the count is constant in a run.
    virtual uint32_t GetLevelCount() = 0;
    // A new level for every index below the count. Before building it the
    // factory rebuilds the level's collision assets through
    // Game::AddCollisionAsset.
    virtual Level* CreateLevel(uint32_t index) = 0;
    // For the factory's own use: the framework never calls it.
    virtual void OnLevelCreated(uint32_t) {}
    // Forgets every reference to objects of the level being thrown away.
    virtual void ResetLevelObjects() {}
    // False for an unknown name.
    virtual bool GetLevelIndex(const std::string& name, uint32_t& index) = 0;
};

}  // namespace Quarrow
