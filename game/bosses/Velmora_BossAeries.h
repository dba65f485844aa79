#pragma once
// The first stage's boss. It moves down into the screen, then sweeps from
// side to side while it runs one of four attack phases, chosen again every
// frame from its remaining hit points: Terrorist drops, an aimed stream of
// small red bullets, walls of big red bullets with gaps, and walls and stream
// together at a faster sweep. Its clone switches the stage to the boss music;
// its death leaves the Aries_death animation, whose end wins the stage.

#include <array>
#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class BossAeries : public Enemy {
    CORE_DECLARE_CLASS(BossAeries)
public:
    enum class Phase { TerroristDrops = 1, AimedStream, Walls, WallsAndStream };

    // The registry's factory: no animations until loaded.
    BossAeries() = default;
    // The template the level content builds.
    explicit BossAeries(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier: switches to the boss music.
    BossAeries(const BossAeries& source);

    BossAeries* Clone() const override;
    // Scores, then leaves the death animation; once.
    void Destroy() override;
    // Starts the looping animation of a live copy.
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
    void SpawnTerrorists();
    void FireAimedShot();
    void FireWall();

    // The x positions of the four walls' bullets.
    static const std::array<std::vector<float>, 4>& Walls();

    // 1 while the sweep moves toward -x.
    uint8_t SweepLeft = 0;
    // Set once the boss has finished moving in; the stage shows the boss bar
    // from then on and hits can destroy it.
    uint8_t EntryFinished = 0;
    // y lost per frame while moving in.
    float EntrySpeed = 3.0f;
    // Direction index of the aimed stream, swinging between -5 and 5.
    int32_t ShotIndex = -6;
    // Countdown of the stream, shared by phases 2 and 4.
    int32_t StreamTimer = 70;
    uint8_t IndexRising = 1;
    // 1: the next drop is the pair, 2: the trio.
    int32_t TerroristToggle = 1;
    int32_t DropTimer = 119;
    int32_t WallTimer = 119;
    // The wall to fire next, 1..4.
    int32_t WallIndex = 1;
    // x moved per sweep step.
    float SweepSpeed = 3.0f;

    static constexpr float kEntryLineY = 260.0f;
    static constexpr float kPhase4SweepSpeed = 5.0f;
    // Bullets leave this far below the boss's centre.
    static constexpr float kMuzzleDrop = 50.0f;

private:
    // Steps the stream's index one way and fires.
    void StepAndFireStream();
    // Turns the index round at either end, from its value before the timer moved.
    void TurnStreamAt(int32_t index);
};
