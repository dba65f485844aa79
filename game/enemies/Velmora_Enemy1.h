#pragma once
// The first regular kind: sweeps from side to side between x -350 and 350,
// smoothly or jerkily, while bobbing up and down, and fires aimed shots. It
// never leaves by itself.

#include <cstdint>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Enemy1 : public Enemy {
    CORE_DECLARE_CLASS(Enemy1)
public:
    enum MovementMode { kSwing = 0, kJitter = 1 };

    // The registry's factory: no animations until loaded.
    Enemy1() = default;
    // The template the level content builds.
    explicit Enemy1(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Enemy1(const Enemy1& source);

    Enemy1* Clone() const override;
    // Draws the movement mode.
    void OnStart() override;
    // Counts the time, frozen or not, then runs the enemy's update.
    void Update(float dt) override;
    void GameUpdate() override;

    // Radians per second of the bob.
    double Frequency = 3.14159265;
    // Seconds since the enemy entered play.
    float Time = 0.0f;
    float Amplitude = 2.0f;
    uint8_t MovingLeft = 0;
    Math::Vector2D Step{1.0f, 1.0f};
    // The sweep turns at this x on either side.
    int TurnDistance = 350;
    int FireInterval = 60;
    // Starts at the interval: the first shot leaves on the first frame.
    int FireCounter = 60;
    uint8_t FireNow = 0;
    int Mode = kSwing;
    float VerticalFactor = 1.5f;

protected:
    // A copy of a kind of the same layout.
    Enemy1(const Enemy1& source, Kind kind);
    // The aimed shot below the enemy; a speed of 0 keeps the bullet kind's.
    void Fire(float speed);

private:
    void MoveSwing();
    void MoveJitter();
    // Sets the sweep's direction at the turns, then steps.
    void Sweep(float stepX, float stepY);
};
