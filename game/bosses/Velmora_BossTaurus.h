#pragma once
// The second stage's boss. It moves in as the first boss does, then sweeps
// from side to side while it runs one of four phases, chosen again every
// frame from its remaining hit points: a stream of big blue bullets; boss
// arrows with pairs of Sagi2 reinforcements; charges straight down that spray
// big blue bullets sideways; and charges aimed at the ship with the stream
// between them. It cannot be hurt while it winds up and dives. Its clone
// switches the stage to the boss music; its death leaves the Taurus_death
// animation, whose end wins the stage.

#include <cstdint>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_Sound.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class BossTaurus : public Enemy {
    CORE_DECLARE_CLASS(BossTaurus)
public:
    enum class Phase { BlueStream = 1, ArrowsAndReinforcements, StraightCharges, AimedCharges };

    // What the boss finds by name; a missing one only skips its own step.
    enum class Lookup {
        BlueBullet,
        BossArrow,
        Reinforcement,
        Death,
        StageMusic,
        BossMusic,
        ChargeSound,
        FireSound,
        ArrowSound,
    };
    struct LookupRow {
        Lookup what;
        const char* name;
        // Searched in every layer of the level, else in the object layer only.
        bool wholeLevel;
    };
    static const std::vector<LookupRow>& Lookups();
    static const LookupRow& LookupOf(Lookup what);

    // The registry's factory: no animations until loaded.
    BossTaurus() = default;
    // The template the level content builds.
    explicit BossTaurus(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier: switches to the boss music, sets
    // the enemies' shared step to the boss's sweep and starts looping.
    BossTaurus(const BossTaurus& source);

    BossTaurus* Clone() const override;
    // Scores, then leaves the death animation; once.
    void Destroy() override;
    // Finds the charge and fire sounds.
    void OnStart() override;
    // The entry move, then the phase of the hit points and the sweep.
    void GameUpdate() override;

    // The phase the hit points call for: each quarter lost moves one on.
    Phase CurrentPhase() const;

    // ---- Steps of GameUpdate ----------------------------------------------------------
    void StartBossMusic();
    void MoveIn();
    void Sweep();
    void UpdatePhase1();
    void UpdatePhase2();
    void UpdatePhase3();
    void UpdatePhase4();
    void ChargeDown();
    void ChargeAtPlayer();
    void FireSideShots();

    uint8_t SweepLeft = 0;
    // Set once the boss has finished moving in; the stage shows the boss bar
    // from then on and hits can destroy it.
    uint8_t EntryFinished = 0;
    // y lost per frame while moving in.
    float EntrySpeed = 3.0f;
    // Frames of phase 2 towards the next Sagi2 pair.
    int32_t ReinforcementCounter = 0;
    // Unit step of the aimed dive.
    Math::Vector2D ChargeDirection;
    // Frames towards the next stream shot or arrow, shared by phases 1, 2 and 4.
    int32_t ShotCounter = 0;
    // Frames since the boss last came back to its line.
    int32_t ChargeWait = 0;
    // Set from the start of a wind-up until the dive ends.
    uint8_t Charging = 0;
    // Frames of the current wind-up, 0..16.
    int32_t WindUpCounter = 0;
    // Set while the boss climbs back to its line.
    uint8_t Returning = 0;
    // Frames of the current dive.
    int32_t DiveStep = 0;
    // "sound_taurus_charge"; null until started or when the stage lacks it.
    Quarrow::Sound* ChargeSound = nullptr;
    // The sound of the last kind of shot; the stream replays it.
    Quarrow::Sound* FireSound = nullptr;

    static constexpr float kEntryLineY = 260.0f;
    // A dive ends at or below this.
    static constexpr float kDiveFloorY = -300.0f;
    // A dive that has not reached the floor after this many steps ends all
    // the same, so the boss always comes back to its line.
    static constexpr int32_t kMaxDiveSteps = 60;
    // Bullets leave this far below the boss's centre.
    static constexpr float kMuzzleDrop = 50.0f;
    // The side pairs leave this far to either side.
    static constexpr float kSideShotOffset = 50.0f;

private:
    // The charge cycle of phases 3 and 4: wait, wind up, dive and return.
    void RunChargeCycle(bool aimed);
    // The aimed dive's step towards the ship, never level or upward.
    void AimAtShip();
    // Ends the dive: vulnerable again and on the way back to the line.
    void EndDive();
    // The dive's side pairs every this many steps.
    void StepDive(float stepX, float stepY, int32_t sidePairEvery);
};
