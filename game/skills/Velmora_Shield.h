#pragma once
// The shield of "Gaia Shield", following the ship. While it stands the ship
// takes no damage; enemies and their bullets within its reach count as hits,
// cracking it after 4 and 7 and breaking it at 10.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Shield : public BSprite {
    CORE_DECLARE_CLASS(Shield)
public:
    // The hit counts that crack and break the shield, and its faded-in opacity.
    static constexpr int kFirstCrackAbove = 3;
    static constexpr int kSecondCrackAbove = 6;
    static constexpr int kBreakingHits = 10;
    static constexpr float kOpacity = 0.5f;
    static constexpr float kFadeStep = 0.02f;

    // The registry's factory: no animations until loaded.
    Shield() = default;
    // The template the level content builds.
    explicit Shield(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier; it raises the ship's shield flag.
    Shield(const Shield& source);

    Shield* Clone() const override;
    void GameUpdate() override;

    // Hits taken from enemies and their bullets; the shield breaks at 10.
    int Hits = 0;
    // Hit points an enemy within its reach loses each frame.
    int Damage = 50;
    uint8_t FadedIn = 0;
    uint8_t FirstCrackPending = 1;
    uint8_t SecondCrackPending = 1;
};
