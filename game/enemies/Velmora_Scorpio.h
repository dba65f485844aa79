#pragma once
// A kind of the later stages: descends 5 units a frame until it is below
// y 200, then drifts on a small circle for good, turning its direction by a
// fixed angle with every green arrow, one each 6 frames, so that its arrows
// fan out in a turning spiral. A black hole's pull does not stop it.

#include <cstdint>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_ArrowEnemy.h"

class Scorpio : public ArrowEnemy {
    CORE_DECLARE_CLASS(Scorpio)
public:
    // The registry's factory: no animations until loaded.
    Scorpio() = default;
    // The template the level content builds.
    explicit Scorpio(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Scorpio(const Scorpio& source);

    Scorpio* Clone() const override;
    void GameUpdate() override;

    static constexpr float kCircleFromY = 200.0f;
    static constexpr float kDescentStep = 5.0f;
    // Frames counted before each shot.
    static constexpr int kFireWait = 5;
    // The arrow leaves this far above its centre.
    static constexpr float kMuzzleRise = 25.0f;

    // Degrees, counter-clockwise, per shot.
    float TurnAngle = 14.322088f;
    Math::Vector2D Direction{0.0f, -1.0f};
    int FireCounter = 0;
    // Set for good once below the circling line.
    uint8_t Circling = 0;

private:
    void FireArrow();
};
