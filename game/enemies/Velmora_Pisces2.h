#pragma once
// The middle fish: circles the box |x| <= 250, |y| <= 350 in diagonal legs,
// clockwise or the mirror way, turning at each edge it reaches, and fires
// aimed shots. Its death leaves a Pisces2Death, which releases two Pisces1.

#include <cstdint>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Pisces2 : public Enemy {
    CORE_DECLARE_CLASS(Pisces2)
public:
    // The registry's factory: no animations until loaded.
    Pisces2() = default;
    // The template the level content builds.
    explicit Pisces2(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Pisces2(const Pisces2& source);

    Pisces2* Clone() const override;
    void Destroy() override;
    void GameUpdate() override;

    // The signs of the current leg's step: until the first edge, the start
    // leg of the fish's turning sense.
    Math::Vector2D Heading() const;

    // Set until an edge first turns the fish: it then keeps its start leg,
    // read from Clockwise, which its maker may still change.
    uint8_t FirstDirection = 1;
    // The step per frame before the speed factor and the heading's signs.
    Math::Vector2D Velocity{2.5f, 3.5f};
    int FireInterval = 30;
    // Starts at the interval: the first shot leaves on the first frame.
    int FireCounter = 30;
    uint8_t FireNow = 0;
    float SpeedFactor = 2.0f;
    // The heading the last edge gave, once FirstDirection is clear.
    Math::Vector2D EdgeHeading{0.0f, 0.0f};
    uint8_t Clockwise = 1;

private:
    void Move();
    void Fire();
};
