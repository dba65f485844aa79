#pragma once
// An archer kind of the later stages. It runs an 80-frame cycle: 49 frames
// of descent, 30 frames turned towards the ship, then one green arrow at it.

#include <cstdint>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_ArrowEnemy.h"

class Sagi : public ArrowEnemy {
    CORE_DECLARE_CLASS(Sagi)
public:
    // The registry's factory: no animations until loaded.
    Sagi() = default;
    // The template the level content builds.
    explicit Sagi(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Sagi(const Sagi& source);

    Sagi* Clone() const override;
    // Neither moves nor aims nor fires while frozen or pulled.
    void GameUpdate() override;

    static constexpr int kLastMoveStep = 49;
    static constexpr int kFireStep = 80;
    // The arrow leaves this far below the archer.
    static constexpr float kMuzzleDrop = 10.0f;

    Math::Vector2D Direction{0.0f, -1.0f};
    float Speed = 3.0f;
    // Set while aiming; a shot without a ship leaves it set.
    uint8_t FireFlag = 0;
    int StepCounter = 0;

protected:
    // A copy of a kind that shares the cycle.
    Sagi(const Sagi& source, ArrowKind kind);

    // One frame of the descent.
    virtual void Move();
    void FireArrow();
};
