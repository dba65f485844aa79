#pragma once
// The elite archer: zigzags across the screen between x -325 and 325 at 5
// units a frame, bobbing with a two-second period, always turned to the
// ship, and fires a red, a blue and a yellow arrow every 31 frames. It acts
// while the game is paused and after the stage has ended.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_ArrowEnemy.h"

class SagiElite : public ArrowEnemy {
    CORE_DECLARE_CLASS(SagiElite)
public:
    // The registry's factory: no animations until loaded.
    SagiElite() = default;
    // The template the level content builds.
    explicit SagiElite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    SagiElite(const SagiElite& source);

    SagiElite* Clone() const override;
    // Its own gate: only templates, objects on their way out and the ice
    // hold it; pause and the stage's end do not.
    void Update(float dt) override;
    // Fires, moves unless pulled, turns to the ship.
    void GameUpdate() override;

    static constexpr float kTurnX = 325.0f;
    static constexpr float kStepX = 5.0f;
    // The three arrows leave this far below it, the blue and yellow ones
    // this far to either side.
    static constexpr float kMuzzleDrop = 15.0f;
    static constexpr float kMuzzleSpread = 15.0f;
    // The blue and yellow arrows widen and narrow the aim's horizontal part.
    static constexpr float kBlueSpread = 1.2f;
    static constexpr float kYellowSpread = 0.8f;

    float StepX = 0.0f;
    float StepY = 0.0f;
    int FireInterval = 30;
    int FireCounter = 0;
    // Stays set while no ship is there, so a volley is placed every frame.
    uint8_t FireFlag = 0;
    float AngularSpeed = 3.1415927f;
    int XLimit = 0;
    // Seconds since the copy began acting.
    float Clock = 0.0f;
    int Amplitude = 2;
    uint8_t MovingLeft = 0;

private:
    void Move();
    void FireArrows();
};
