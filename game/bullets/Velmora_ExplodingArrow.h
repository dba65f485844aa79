#pragma once
// The third boss's arrow, which bursts into thirteen arrows.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class ExplodingArrow : public Bullet {
    CORE_DECLARE_CLASS(ExplodingArrow)
public:
    // The registry's factory: no animations until loaded.
    ExplodingArrow() = default;
    // The template the level content builds.
    explicit ExplodingArrow(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    ExplodingArrow(const ExplodingArrow& source);

    ExplodingArrow* Clone() const override;
    // Bursts into thirteen arrows, once.
    void Destroy() override;
    // Flies, and bursts on reaching the field's inner margin.
    void GameUpdate() override;

private:
    static const BurstPattern kBurst;
};
