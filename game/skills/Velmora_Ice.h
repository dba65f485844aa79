#pragma once
// An ice block of "Cosmic Freeze", sitting on one frozen enemy. It holds the
// enemy for 180 updates, or less once the enemy is gone, then plays its
// breaking animation and releases the enemy where it still lives. Its copies
// keep the template's name: nothing is ever named ID_Ice.
//
// The block counts a reference to its enemy: a frozen enemy is often shot,
// and its layer lets it go while the block still holds it.

#include <vector>

#include "Core_Object.h"
#include "Quarrow_Sound.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"
#include "Velmora_Enemy.h"

class Ice : public BSprite {
    CORE_DECLARE_CLASS(Ice)
public:
    // Updates an enemy is held before the block breaks.
    static constexpr int kHoldUpdates = 180;
    // The freezing sound stops at this update.
    static constexpr int kFreezeSoundUpdates = 60;

    // The registry's factory: no animations until loaded.
    Ice() = default;
    // The template the level content builds.
    explicit Ice(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source, with no enemy yet.
    Ice(const Ice& source);

    Ice* Clone() const override;
    // Finds "sound_freeze_up".
    void OnStart() override;
    void GameUpdate() override;
    // Lets the enemy go.
    void Destroy() override;

    // The frozen enemy, set by the freeze; null once the block is destroyed.
    Core::SmartPointer<Enemy> Target;
    int Counter = 0;
    // "sound_freeze_up", the stage's shared sound; null when it has none.
    Quarrow::Sound* FreezeSound = nullptr;

private:
    // The enemy while it is neither destroyed nor about to be.
    Enemy* LiveTarget() const;
};
