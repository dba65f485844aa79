#pragma once
// The second regular kind: falls straight down and fires fast aimed shots;
// it has no exit of its own. It shares the first kind's layout, start and
// clock.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy1.h"

class Enemy2 : public Enemy1 {
    CORE_DECLARE_CLASS(Enemy2)
public:
    // The registry's factory: no animations until loaded.
    Enemy2() = default;
    // The template the level content builds.
    explicit Enemy2(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Enemy2(const Enemy2& source);

    Enemy2* Clone() const override;
    void GameUpdate() override;

    static constexpr float kFallStep = -3.0f;
    static constexpr float kShotSpeed = 7.0f;

private:
    void Move();
};
