#include "Velmora_BossTaurus.h"

#include <cmath>
#include <string>

#include "Quarrow_Layer.h"
#include "Quarrow_Random.h"
#include "Velmora_BossStage.h"
#include "Velmora_BulletBlueBig.h"
#include "Velmora_BulletBossArrow.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"
#include "Velmora_Sagi2.h"
#include "Velmora_Taurus_death.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(BossTaurus, "BossTaurus", "Velmora_BossTaurus")

namespace {

using Lookup = BossTaurus::Lookup;

// ---- The fight's numbers -----------------------------------------------------------------

constexpr double kHitPoints = 5000.0;
constexpr double kContactDamage = 40.0;
constexpr int kPoints = 10000;
// The enemies' shared step, which the sweep takes: the boss's own until the
// next enemy is cloned.
constexpr float kBossSharedSpeed = 8.0f;

// The sweep turns where the boss's frame would cross the field's edge; an
// aimed dive is pulled back once it passes this much beyond.
constexpr int kFallbackPlayHalfWidth = 350;
constexpr int kPullBackMargin = 10;

// Phase 1: one big blue bullet every 20 frames.
constexpr int32_t kStreamPeriod = 20;
constexpr float kStreamVolume = 0.15f;

// Phase 2: an arrow every 15 frames; the first Sagi2 pair in the 120th frame,
// then one every 300.
constexpr int32_t kArrowPeriod = 15;
constexpr float kArrowVolume = 0.15f;
constexpr int32_t kReinforcementAt = 120;
constexpr int32_t kReinforcementRestart = -180;
constexpr float kReinforcementY = 150.0f;
const float kReinforcementX[] = {-390.0f, 390.0f};

// Phases 3 and 4: the charge starts once the wait reaches a fresh draw each
// frame; the wind-up rises 1 a frame for 16 frames, the dive falls 30 a frame
// and the return climbs 5.
constexpr int32_t kChargeWaitLeast = 90;
constexpr int32_t kChargeWaitMost = 120;
constexpr int32_t kWindUpFrames = 16;
constexpr float kWindUpRise = 1.0f;
constexpr float kDiveSpeed = 30.0f;
constexpr float kReturnRise = 5.0f;
constexpr int32_t kStraightSidePairEvery = 5;
constexpr int32_t kAimedSidePairEvery = 8;
constexpr float kChargeVolume = 0.4f;
constexpr float kSideShotVolume = 0.25f;

// Animation 0 on the line, animation 1 (the angry look) while charges come.
constexpr uint32_t kCalmAnimation = 0;
constexpr uint32_t kChargeAnimation = 1;

// ---- What the boss finds by name ---------------------------------------------------------

template <class T>
T* Find(Lookup what) {
    const BossTaurus::LookupRow& row = BossTaurus::LookupOf(what);
    if (row.wholeLevel)
        return FindGameObjectInLevel<T>(row.name);
    const Quarrow::Layer* layer = BossStage::ObjectLayer();
    return layer ? layer->FindGameObject<T>(row.name) : nullptr;
}

// A clone of the template, added to the object layer and placed at the
// point; null when the template or the layer is missing.
template <class T>
T* CloneAt(Lookup what, float x, float y) {
    return BossStage::CloneAt(Find<T>(what), x, y);
}

void PlayAt(Quarrow::Sound* sound, float volume) {
    if (!sound)
        return;
    sound->SetVolume(volume);
    sound->Play(true);
}

int PlayHalfWidth() {
    const LevelBase* stage = LevelBase::GetCurrent();
    return stage ? stage->PlayHalfWidth : kFallbackPlayHalfWidth;
}

}  // namespace

const std::vector<BossTaurus::LookupRow>& BossTaurus::Lookups() {
    // In the order of Lookup.
    static const std::vector<LookupRow> rows = {
        {Lookup::BlueBullet, "BulletBlueBigInstance", true},
        {Lookup::BossArrow, "BulletBossArrowInstance", true},
        {Lookup::Reinforcement, "Sagi2Instance", false},
        {Lookup::Death, "TaurusDeathInstance", true},
        {Lookup::StageMusic, "sound_level2", true},
        {Lookup::BossMusic, "sound_level2boss", true},
        {Lookup::ChargeSound, "sound_taurus_charge", true},
        {Lookup::FireSound, "sound_monsterbullet_big", true},
        {Lookup::ArrowSound, "sound_sagi", true},
    };
    return rows;
}

const BossTaurus::LookupRow& BossTaurus::LookupOf(Lookup what) { return Lookups()[static_cast<size_t>(what)]; }

BossTaurus::BossTaurus(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

BossTaurus::BossTaurus(const BossTaurus& source) : Enemy(source) {
    StartBossMusic();
    SetName(ID_TaurusBoss);
    SetHP(kHitPoints);
    SetDropChance(0);
    SetContactDamage(kContactDamage);
    Points = kPoints;
    // A black hole hurts the boss without moving it.
    Anchored = 1;
    SharedSpeed = kBossSharedSpeed;
    SetLoop(true);
    Play(true);
}

BossTaurus* BossTaurus::Clone() const { return new ("Velmora_BossTaurus", __LINE__) BossTaurus(*this); }

void BossTaurus::StartBossMusic() {
    if (Quarrow::Sound* music = Find<Quarrow::Sound>(Lookup::StageMusic))
        music->Stop();
    if (Quarrow::Sound* music = Find<Quarrow::Sound>(Lookup::BossMusic))
        music->Play(false);
}

void BossTaurus::OnStart() {
    if (IsTemplate != 0)
        return;
    ChargeSound = Find<Quarrow::Sound>(Lookup::ChargeSound);
    FireSound = Find<Quarrow::Sound>(Lookup::FireSound);
    if (ChargeSound)
        ChargeSound->SetVolume(kChargeVolume);
}

void BossTaurus::Destroy() {
    // The death animation comes once, however many hits ended the boss.
    if (IsGone())
        return;
    Enemy::Destroy();
    if (Taurus_death* death = CloneAt<Taurus_death>(Lookup::Death, GetPositionX(), GetPositionY()))
        death->Play(true);
}

BossTaurus::Phase BossTaurus::CurrentPhase() const {
    static const Phase kByQuartersLost[] = {
        Phase::BlueStream,
        Phase::ArrowsAndReinforcements,
        Phase::StraightCharges,
        Phase::AimedCharges,
    };
    return kByQuartersLost[BossStage::QuartersLost(HP, MaxHP)];
}

void BossTaurus::GameUpdate() {
    // Contacts and skill effects first.
    Enemy::GameUpdate();
    // A boss this frame's hits destroyed does nothing more.
    if (IsGone())
        return;
    if (!EntryFinished) {
        MoveIn();
        return;
    }
    switch (CurrentPhase()) {
    case Phase::BlueStream:
        UpdatePhase1();
        break;
    case Phase::ArrowsAndReinforcements:
        UpdatePhase2();
        break;
    case Phase::StraightCharges:
        UpdatePhase3();
        break;
    case Phase::AimedCharges:
        UpdatePhase4();
        break;
    }
    Sweep();
}

// ---- Movement ---------------------------------------------------------------------------------

void BossTaurus::MoveIn() {
    SetPositionY(GetPositionY() - EntrySpeed);
    if (GetPositionY() < kEntryLineY) {
        EntryFinished = 1;
        SetPositionY(kEntryLineY);
    }
}

// Only on the line: a charge or a return moves the boss itself.
void BossTaurus::Sweep() {
    if (Charging || Returning)
        return;
    const int playHalfWidth = PlayHalfWidth();
    const int half = GetFrameWidth(0) / 2;
    const float x = GetPositionX();
    if (x > static_cast<float>(playHalfWidth - half))
        SweepLeft = 1;
    if (x < static_cast<float>(half - playHalfWidth))
        SweepLeft = 0;
    SetPositionX(SweepLeft ? x - SharedSpeed : x + SharedSpeed);
}

// ---- Phases ------------------------------------------------------------------------------------

// The blue stream: one shot every 20 frames, with the last shot's sound.
void BossTaurus::UpdatePhase1() {
    if (++ShotCounter != kStreamPeriod)
        return;
    CloneAt<BulletBlueBig>(Lookup::BlueBullet, GetPositionX(), GetPositionY() - kMuzzleDrop);
    if (FireSound) {
        FireSound->Play(true);
        FireSound->SetVolume(kStreamVolume);
    }
    ShotCounter = 0;
}

// Arrows every 15 frames on the stream's counter; the Sagi2 pairs on their own.
void BossTaurus::UpdatePhase2() {
    if (++ShotCounter >= kArrowPeriod) {
        CloneAt<BulletBossArrow>(Lookup::BossArrow, GetPositionX(), GetPositionY() - kMuzzleDrop);
        if (Quarrow::Sound* arrowSound = Find<Quarrow::Sound>(Lookup::ArrowSound)) {
            FireSound = arrowSound;
            PlayAt(FireSound, kArrowVolume);
        }
        ShotCounter = 0;
    }
    if (++ReinforcementCounter == kReinforcementAt) {
        for (const float x : kReinforcementX)
            CloneAt<Sagi2>(Lookup::Reinforcement, x, kReinforcementY);
        ReinforcementCounter = kReinforcementRestart;
    }
}

void BossTaurus::UpdatePhase3() { RunChargeCycle(false); }

// As phase 3, but each dive aims at the ship, and the stream fires whenever
// the boss is on its line.
void BossTaurus::UpdatePhase4() { RunChargeCycle(true); }

void BossTaurus::RunChargeCycle(bool aimed) {
    // Waiting: the charge starts once the wait reaches this frame's draw.
    ++ChargeWait;
    // The return shows the calm look: switching to and fro in each of its
    // frames would hold that animation on its first frame.
    if (!Returning)
        SetCurrentAnimationIndex(kChargeAnimation, false);
    const int32_t startAt = Quarrow::RandomInt(kChargeWaitLeast, kChargeWaitMost);
    if (ChargeWait >= startAt) {
        Returning = 0;
        Charging = 1;
    }

    // Wind-up, then the dive; neither can be hurt.
    if (Charging && WindUpCounter < kWindUpFrames) {
        Invulnerable = 1;
        ++WindUpCounter;
        SetPositionY(GetPositionY() + kWindUpRise);
        if (aimed)
            AimAtShip();
        if (ChargeSound)
            ChargeSound->Play(true);
    } else if (aimed) {
        ChargeAtPlayer();
    } else {
        ChargeDown();
    }

    // The return to the line; the wait counts again from its end.
    if (Returning && GetPositionY() < kEntryLineY) {
        ChargeWait = 0;
        SetPositionY(GetPositionY() + kReturnRise);
        SetCurrentAnimationIndex(kCalmAnimation, false);
    }
    if (Returning && GetPositionY() >= kEntryLineY)
        Returning = 0;

    if (aimed && GetPositionY() >= kEntryLineY)
        UpdatePhase1();
}

void BossTaurus::AimAtShip() {
    if (const Player* ship = FindGameObjectInLevel<Player>(ID_Player)) {
        Math::Vector2D towards(ship->GetPositionX() - GetPositionX(), ship->GetPositionY() - GetPositionY());
        towards.Normalize();
        ChargeDirection = towards;
    }
    // A ship level with or above the boss, on it, or gone would give a dive
    // that never comes down to its floor: straight down instead.
    if (!(ChargeDirection.y < 0.0f))
        ChargeDirection = Math::Vector2D(0.0f, -1.0f);
}

// ---- Dives -------------------------------------------------------------------------------------

void BossTaurus::ChargeDown() {
    if (GetPositionY() > kDiveFloorY && Charging)
        StepDive(0.0f, -kDiveSpeed, kStraightSidePairEvery);
    if (GetPositionY() <= kDiveFloorY || (Charging && DiveStep >= kMaxDiveSteps))
        EndDive();
}

void BossTaurus::ChargeAtPlayer() {
    if (GetPositionY() > kDiveFloorY && Charging)
        StepDive(kDiveSpeed * ChargeDirection.x, kDiveSpeed * ChargeDirection.y, kAimedSidePairEvery);
    if (GetPositionY() <= kDiveFloorY || (Charging && DiveStep >= kMaxDiveSteps))
        EndDive();

    // Back on screen: just inside the sweep's turn.
    const int playHalfWidth = PlayHalfWidth();
    const int half = GetFrameWidth(0) / 2;
    if (GetPositionX() > static_cast<float>(playHalfWidth + kPullBackMargin - half))
        SetPositionX(static_cast<float>(playHalfWidth - half));
    else if (GetPositionX() < static_cast<float>(half - playHalfWidth - kPullBackMargin))
        SetPositionX(static_cast<float>(half - playHalfWidth));
}

void BossTaurus::StepDive(float stepX, float stepY, int32_t sidePairEvery) {
    SetPositionXY(GetPositionX() + stepX, GetPositionY() + stepY);
    ++DiveStep;
    Returning = 0;
    if (DiveStep % sidePairEvery == 0)
        FireSideShots();
}

void BossTaurus::EndDive() {
    // The return restarts the wait too; a cut-short dive that ended on or
    // above the line must not charge again in the next frame.
    ChargeWait = 0;
    Invulnerable = 0;
    DiveStep = 0;
    WindUpCounter = 0;
    Charging = 0;
    Returning = 1;
}

// A big blue bullet to either side, flying straight out.
void BossTaurus::FireSideShots() {
    const struct {
        float offset;
        float directionX;
    } sides[] = {{kSideShotOffset, 1.0f}, {-kSideShotOffset, -1.0f}};
    for (const auto& side : sides) {
        if (BulletBlueBig* bullet =
                CloneAt<BulletBlueBig>(Lookup::BlueBullet, GetPositionX() + side.offset, GetPositionY())) {
            bullet->Direction = Math::Vector2D(side.directionX, 0.0f);
            bullet->SetRotationAngle(FacingAngle(side.directionX, 0.0f));
        }
    }
    if (Quarrow::Sound* sound = Find<Quarrow::Sound>(Lookup::FireSound)) {
        FireSound = sound;
        PlayAt(FireSound, kSideShotVolume);
    }
}
