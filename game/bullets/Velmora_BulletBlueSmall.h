#pragma once
// A small blue enemy shot, the aimed shot of the fish.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletBlueSmall : public Bullet {
    CORE_DECLARE_CLASS(BulletBlueSmall)
public:
    // The registry's factory: no animations until loaded.
    BulletBlueSmall() = default;
    // The template the level content builds.
    explicit BulletBlueSmall(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletBlueSmall(const BulletBlueSmall& source);

    BulletBlueSmall* Clone() const override;
    // Stores its vertical limits; aimed at the ship, without one it removes
    // itself.
    void OnStart() override;
};
