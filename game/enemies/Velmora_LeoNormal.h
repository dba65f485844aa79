#pragma once
// A kind that enters at a side, flies inwards and curves upwards ever more
// steeply, firing aimed shots, until it leaves above y 400.

#include <cstdint>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class LeoNormal : public Enemy {
    CORE_DECLARE_CLASS(LeoNormal)
public:
    // The registry's factory: no animations until loaded.
    LeoNormal() = default;
    // The template the level content builds.
    explicit LeoNormal(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    LeoNormal(const LeoNormal& source);

    LeoNormal* Clone() const override;
    // Notes the side it entered from.
    void OnStart() override;
    void GameUpdate() override;

    // Above this it has left the screen.
    static constexpr float kExitY = 400.0f;

    Math::Vector2D Direction{1.0f, 1.0f};
    int FireInterval = 60;
    // Starts at 0: the first shot leaves on the 61st frame.
    int FireCounter = 0;
    float Speed = 3.0f;
    uint8_t FireNow = 0;
    uint8_t FromLeft = 0;

protected:
    // A copy of a kind of the same layout.
    LeoNormal(const LeoNormal& source, Kind kind);
    // One step of the curve; the vertical part upwards (1) or downwards (-1).
    void Fly(float verticalSign);

private:
    virtual void Move();
    void Fire();
};
