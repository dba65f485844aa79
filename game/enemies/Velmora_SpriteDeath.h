#pragma once
// The death animation of the archer and circling kinds: it plays once where
// the enemy died and then leaves the layer. Its copies keep the template's
// name.
//
// The fish kinds' death sprites share its start and end through the two
// helpers below.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class SpriteDeath : public BSprite {
    CORE_DECLARE_CLASS(SpriteDeath)
public:
    // The registry's factory: no animations until loaded.
    SpriteDeath() = default;
    // The template the level content builds.
    explicit SpriteDeath(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    SpriteDeath(const SpriteDeath& source);

    SpriteDeath* Clone() const override;
    // A copy starts its animation once it is in the layer.
    void OnStart() override;
    // Runs under the gate: never while paused, so a corpse keeps its frame
    // until play goes on.
    void GameUpdate() override;

    // ---- Shared by every death sprite -----------------------------------------------
    // Starts a copy's animation; a template stays still.
    static void StartPlaying(BSprite& sprite);
    // Whether a death sprite is done: its animation has played through, or
    // it has no frames to play.
    static bool HasEnded(const BSprite& sprite);
};
