#pragma once
// The elite of the first kind: moves down to y 150, stays there and fires
// volleys of three blue bullets, straight down and 45 degrees to either side.

#include <cstdint>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Enemy1Elite : public Enemy {
    CORE_DECLARE_CLASS(Enemy1Elite)
public:
    // The registry's factory: no animations until loaded.
    Enemy1Elite() = default;
    // The template the level content builds.
    explicit Enemy1Elite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Enemy1Elite(const Enemy1Elite& source);

    Enemy1Elite* Clone() const override;
    void GameUpdate() override;

    // The three directions of a volley, in firing order.
    static const Math::Vector2D& VolleyDirection(int index);

    static constexpr float kArrivalY = 150.0f;
    static constexpr int kVolleySize = 3;
    static constexpr float kShotSpeed = 10.0f;

    Math::Vector2D Velocity{0.0f, -5.0f};
    // Set for good once the enemy has reached its line.
    uint8_t Arrived = 0;
    int FireInterval = 45;
    // Starts at the interval: the first volley leaves on the frame of arrival.
    int FireCounter = 45;
    uint8_t FireNow = 0;

private:
    void Fire();
};
