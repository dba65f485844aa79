#pragma once
// The player's ship. The stage keeps it under the mouse, fires its shots and
// detects its death; the ship itself takes damage, blinks while it cannot be
// hurt, heals, holds up to two cards and the skill they make, pulses the
// low-HP overlay and lets the player throw a card away. It never removes
// itself.

#include <cstdint>
#include <vector>

#include "Quarrow_Sound.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class CardPack;

class Player : public BSprite {
    CORE_DECLARE_CLASS(Player)
public:
    // The registry's factory: no animations until loaded.
    Player() = default;
    // The template the level content builds.
    explicit Player(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier, with every field at its start
    // value: nothing is taken from the template's own fields.
    Player(const Player& source);

    Player* Clone() const override;
    // Finds the heartbeat; runs for the template too.
    void OnStart() override;
    void GameUpdate() override;

    // Hit points lost, kept within 0..MaxHP; ignored while blinking or shielded.
    void TakeDamage(double amount);
    // Hit points won, kept within 0..MaxHP.
    void Heal(int amount);
    // The muzzle, where shots and skill effects start.
    float GetGunX() const;
    float GetGunY() const;
    // Both card slots empty; the skill is reset by whoever spent it.
    void ClearCards();

    static constexpr int BlinkPeriod = 2;
    static constexpr int BlinkTimes = 20;

    // The stage fires when the counter equals the interval, so the first
    // shot leaves on the first firing frame, then one every 4 frames.
    int FireCounter = 3;
    int FireInterval = 3;
    // The skill the two held cards make; -1 for none.
    int Skill = -1;
    // The held cards' kinds, 0..3; -1 for an empty slot.
    int Card1 = -1;
    int Card2 = -1;
    // Frames left until the next visibility toggle while blinking.
    int BlinkTimer = 2;
    // Blinks still to run; no damage is taken while any are left.
    int BlinkCount = 0;
    double HP = 100.0;
    double MaxHP = 100.0;
    // Set while a shield protects the ship; written by the Shield effect.
    uint8_t ShieldOn = 0;
    // Opacity change per frame of the low-HP overlay; flips at each end.
    float OverlayStep = 0.05f;
    // 1 while no overlay pulse runs.
    uint8_t OverlayDone = 1;
    // "sound_heartbeat"; null when the stage has none.
    Quarrow::Sound* HeartbeatSound = nullptr;

private:
    // Visibility toggles every BlinkPeriod frames, ending visible.
    void Blink();
    // The last collision pass's hits; false when the rest of the frame's
    // work is to be skipped (an unresolved partner, or a bullet taken).
    bool HandleHits();
    void PickUpCard(CardPack& card);
    // Q, W, E and R place a card pack of kind 0..3 at the ship.
    void HandleCardKeys();
    void UpdateLowHpOverlay();
    // The Terrorist's blast and the card packs within reach.
    void CheckNearbyObjects();
    // A right click drops the first card; the second moves up.
    void HandleCardThrow();
};
