#pragma once
// The bomb of "Solar Bomb": it rises from the ship, slowing down, and
// explodes once it has nearly stopped, or at once when an enemy touches it
// (the enemy sets it off). The bomb hurts nothing itself; its explosion does.
//
// Every bomb shares the stage's one throw sound: the first bomb to end stops
// it, also for a second bomb still rising.

#include <vector>

#include "Core_Object.h"
#include "Quarrow_Sound.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class FBExplosion;

class FireBomb : public BSprite {
    CORE_DECLARE_CLASS(FireBomb)
public:
    // The registry's factory: no animations until loaded.
    FireBomb() = default;
    // The template the level content builds.
    explicit FireBomb(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier; starts the throw sound.
    FireBomb(const FireBomb& source);

    FireBomb* Clone() const override;
    // Also stops the bomb's own sound.
    void Destroy() override;
    void GameUpdate() override;

    // A clone of the stage's explosion template, for the caller to add and
    // place; null when the stage has none, and for a bomb that has already
    // exploded, so that one bomb makes one explosion however many enemies
    // touch it in a frame.
    FBExplosion* CreateExplosion() const;
    // Leaves its explosion where it is, when one can be made, and ends.
    void Explode();

    // Units it rises in its next update.
    float Speed = 12.0f;
    // The stage's throw sound; null when the stage has none.
    Core::SmartPointer<Quarrow::Sound> OwnSound;

    // Speed lost each update.
    static constexpr float kDeceleration = 0.2f;
};
