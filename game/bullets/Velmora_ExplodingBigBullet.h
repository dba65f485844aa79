#pragma once
// The third boss's big shot, which bursts into eight small ones.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class ExplodingBigBullet : public Bullet {
    CORE_DECLARE_CLASS(ExplodingBigBullet)
public:
    // The registry's factory: no animations until loaded.
    ExplodingBigBullet() = default;
    // The template the level content builds.
    explicit ExplodingBigBullet(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    ExplodingBigBullet(const ExplodingBigBullet& source);

    ExplodingBigBullet* Clone() const override;
    // Bursts into eight small bullets, once.
    void Destroy() override;
    // Flies, and bursts on reaching the field's inner margin.
    void GameUpdate() override;

private:
    static const BurstPattern kBurst;
};
