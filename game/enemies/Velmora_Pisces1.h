#pragma once
// The smallest fish of the third stage: patrols its column between y 250
// and -250, diving faster than it climbs and turning to face its way, and
// fires aimed shots. Its death leaves a Pisces1Death.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Pisces1 : public Enemy {
    CORE_DECLARE_CLASS(Pisces1)
public:
    // The registry's factory: no animations until loaded.
    Pisces1() = default;
    // The template the level content builds.
    explicit Pisces1(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Pisces1(const Pisces1& source);

    Pisces1* Clone() const override;
    void Destroy() override;
    void GameUpdate() override;

    uint8_t MovingDown = 0;
    float VerticalStep = 1.0f;
    // The patrol turns at this y above and below the centre.
    int TurnDistance = 250;
    int FireInterval = 60;
    // Starts at the interval: the first shot leaves on the first frame.
    int FireCounter = 60;
    uint8_t FireNow = 0;
    // The climb per frame; the dive is half as fast again.
    float Speed = 5.0f;

private:
    void Move();
    void Fire();
};
