#pragma once
// The third stage's boss, with its second body. It fades in at the top
// centre and sways there before each attack, then runs one of four phases,
// chosen again every frame from its remaining hit points: a descent from a
// top corner beside a clone of itself in the other, both spraying mirrored
// fans; ten blinks, each a sideways jump and a downward fan; exploding
// arrows at the ship while it sways; and blinks without pause, each a jump
// and an exploding bullet at the ship. The first two phases keep it
// invulnerable and end with a new fade-in and wait at the top centre. Its
// clone switches the stage to the boss music; its death takes the clone
// with it and leaves the Gemeni_death animation, whose end wins the stage.

#include <cstdint>
#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Bullet;

class BossGemeni : public Enemy {
    CORE_DECLARE_CLASS(BossGemeni)
public:
    enum class Phase { Descent = 1, TeleportFans, Arrows, Blinks };

    // The registry's factory: no animations until loaded.
    BossGemeni() = default;
    // The template the level content builds.
    explicit BossGemeni(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier: switches to the boss music.
    BossGemeni(const BossGemeni& source);

    BossGemeni* Clone() const override;
    // Scores, takes the clone along and leaves the death animation; once.
    void Destroy() override;
    // A live copy finds its bullets and stands invisible at the top centre.
    void OnStart() override;
    // The fade-in, the wait, then the phase of the hit points.
    void GameUpdate() override;

    // The phase the hit points call for, compared in double precision: each
    // quarter lost moves one on.
    Phase CurrentPhase() const;

    // ---- Steps of GameUpdate ----------------------------------------------------------
    void StartBossMusic();
    void FadeIn();
    void Sway();
    void UpdatePhase1();
    void UpdatePhase2();
    void UpdatePhase3();
    void UpdatePhase4();
    // The clone at a point; false, with nothing made, when the stage lacks
    // its template.
    bool SpawnClone(float x, float y);
    void FireTwinFans();
    // Back to the top centre, invisible, for a new fade-in and a wait of
    // the given frames.
    void Reset(int32_t waitFrames);
    void TeleportX();
    void FireBigFan();
    void FireExplodingArrow();
    void FireExplodingBullet();

    // Set once the boss has faded in; the stage shows the boss bar from then
    // on and hits can destroy it.
    uint8_t EntryFinished = 0;
    // The second body of the descent; null outside it.
    Core::SmartPointer<Enemy> CloneBody;
    // The y of the top centre, from the screen and the frame's height.
    int32_t TopY = 0;
    // 1 once the fade-out that opens phase 1 or 2 is complete.
    uint8_t FadedOut = 0;
    // Frames of swaying left before the next attack.
    int32_t WaitCounter = kWaitFrames;
    // x added per sway frame; its sign flips at the edges.
    int32_t SwayStep = 5;
    // The sway turns at +-this, where the frame would come near the field's edge.
    int32_t SwayLimit = 0;
    Core::SmartPointer<Bullet> BigBulletTemplate;
    Core::SmartPointer<Bullet> SmallBulletTemplate;
    // Shared: the fan cooldown of phase 1, the blinks left in phase 2, the
    // arrow cooldown of phase 3.
    int32_t VolleyCounter = 0;
    // 1 while phase 2 blinks.
    uint8_t Teleporting = 0;
    Core::SmartPointer<Bullet> ArrowTemplate;
    Core::SmartPointer<Bullet> ExplodingBulletTemplate;

    // ---- Shared by every fight of a process, never reset by the boss ---------------
    // Opacity change per frame in phase 2; its sign flips at each turn.
    static float TeleportFadeStep;
    // Opacity change per frame in phase 4; its sign flips at each turn.
    static float BlinkStep;
    // Where the boss and its clone start the descent.
    static int32_t BossCornerX;
    static int32_t CloneCornerX;

    static constexpr float kDefaultTeleportFadeStep = 0.1f;
    static constexpr float kDefaultBlinkStep = 0.05f;
    static constexpr int32_t kDefaultBossCornerX = -341;
    static constexpr int32_t kDefaultCloneCornerX = 359;

    static constexpr int32_t kWaitFrames = 240;
    static constexpr const char* kCloneName = "ID_GemeniClone";

private:
    // One frame of the fade-out that opens phases 1 and 2; true in the frame
    // it completes.
    bool FadeOut();
};
