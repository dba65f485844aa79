#pragma once
// The largest fish: descends until it reaches y 350, then circles the
// ellipse of half-axes 250 and 350 about the screen's centre, firing fast
// aimed shots. Its own time runs on while the game is paused or it is held
// in ice. Its death leaves a PiscesEliteDeath, which releases two Pisces2.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class PiscesElite : public Enemy {
    CORE_DECLARE_CLASS(PiscesElite)
public:
    // The registry's factory: no animations until loaded.
    PiscesElite() = default;
    // The template the level content builds.
    explicit PiscesElite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    PiscesElite(const PiscesElite& source);

    PiscesElite* Clone() const override;
    void Destroy() override;
    // Replaces the gate: a copy advances its angle and acts in every frame,
    // paused, frozen or not, until its destroy is requested.
    void Update(float dt) override;
    void GameUpdate() override;

    // The facing along the ellipse at the current angle.
    float OrbitFacing() const;

    // Radians along the ellipse.
    float Angle = 1.0f;
    int FireInterval = 30;
    // Starts at the interval: the first shot leaves on the first frame.
    int FireCounter = 30;
    uint8_t FireNow = 0;
    // Radians per second.
    float AngularRate = 2.0f;
    // Set for good once the fish has reached y 350.
    uint8_t Entered = 0;

private:
    void Move();
    void Fire();
};
