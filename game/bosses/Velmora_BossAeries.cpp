#include "Velmora_BossAeries.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "Math_Vector2D.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Random.h"
#include "Quarrow_Sound.h"
#include "Velmora_Aries_death.h"
#include "Velmora_BossStage.h"
#include "Velmora_BulletRedBig.h"
#include "Velmora_BulletRedSmall.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Terrorist.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(BossAeries, "BossAeries", "Velmora_BossAeries")

namespace {

// ---- What the boss finds by name ---------------------------------------------------------
// A missing template or sound only skips its own step: the boss fights on.

enum class Where { ObjectLayer, WholeLevel };

struct Lookup {
    const char* name;
    Where where;
};

const Lookup kTerroristTemplate = {"TerroristInstance", Where::ObjectLayer};
const Lookup kStreamBulletTemplate = {"BulletRedSmallInstance", Where::ObjectLayer};
const Lookup kWallBulletTemplate = {"BulletRedBigInstance", Where::WholeLevel};
const Lookup kDeathTemplate = {"AriesDeathInstance", Where::WholeLevel};
const Lookup kStageMusic = {"sound_level1", Where::WholeLevel};
const Lookup kBossMusic = {"sound_level1boss", Where::WholeLevel};
const Lookup kStreamSound = {"sound_monsterbullet", Where::WholeLevel};
const Lookup kWallSound = {"sound_aries", Where::WholeLevel};

template <class T>
T* Find(const Lookup& lookup) {
    if (lookup.where == Where::WholeLevel)
        return FindGameObjectInLevel<T>(lookup.name);
    const Quarrow::Layer* layer = BossStage::ObjectLayer();
    return layer ? layer->FindGameObject<T>(lookup.name) : nullptr;
}

void PlayLookedUpSound(const Lookup& lookup, bool restart) {
    if (Quarrow::Sound* sound = Find<Quarrow::Sound>(lookup))
        sound->Play(restart);
}

// A clone of the template, added to the object layer and placed at the
// point; null when the template or the layer is missing.
template <class T>
T* CloneAt(const Lookup& lookup, float x, float y) {
    return BossStage::CloneAt(Find<T>(lookup), x, y);
}

// ---- The fight's numbers -----------------------------------------------------------------

constexpr double kHitPoints = 4000.0;
constexpr double kContactDamage = 40.0;
constexpr int kPoints = 10000;

// The sweep turns where the boss's frame would cross the field's edge.
constexpr int kFallbackPlayHalfWidth = 350;

// Phase 1: a drop whenever the countdown is a multiple of this; the pair
// falls at the sides, the trio in the middle.
constexpr int32_t kDropPeriod = 60;
constexpr int32_t kDropCountdown = 119;
constexpr float kDropY = 400.0f;
const std::vector<float> kTerroristPairX = {-450.0f, 450.0f};
const std::vector<float> kTerroristTrioX = {0.0f, 100.0f, -100.0f};

// Phases 2 and 4: the stream fires while the countdown is below this, every
// fifth frame; phase 4 fires a wall at multiples of the wall period before.
constexpr int32_t kStreamQuietFrom = 50;
constexpr int32_t kStreamShotPeriod = 5;
constexpr int32_t kStreamCountdown = 70;
constexpr int32_t kMixedCountdown = 100;
constexpr int32_t kMixedWallPeriod = 30;
constexpr int32_t kStreamEnd = 5;

// Phase 3: a wall whenever the countdown is a multiple of this.
constexpr int32_t kWallPeriod = 40;
constexpr int32_t kWallCountdown = 119;

// Rotation of a shot's picture from its direction; the design's pi is 3.14.
float ShotRotation(const Math::Vector2D& direction) {
    return static_cast<float>(std::atan2(static_cast<double>(direction.y), static_cast<double>(direction.x)) *
                                  180.0 / 3.14 -
                              270.0);
}

}  // namespace

const std::array<std::vector<float>, 4>& BossAeries::Walls() {
    // Walls 1, 2 and 4 leave gaps to slip through; wall 3 is ten bullets
    // evenly spaced.
    static const std::array<std::vector<float>, 4> walls = {{
        {-480, -410, -340, -270, -100, -20, 60, 270, 340, 410, 480},
        {-480, -410, -340, -270, -200, -120, -50, 20, 90, 410, 480},
        {-480, -380, -280, -180, -80, 20, 120, 220, 320, 420},
        {-480, -410, -80, -10, 60, 130, 200, 270, 340, 410, 480},
    }};
    return walls;
}

BossAeries::BossAeries(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

BossAeries::BossAeries(const BossAeries& source) : Enemy(source) {
    StartBossMusic();
    SetName(ID_AeriesBoss);
    SetHP(kHitPoints);
    SetDropChance(0);
    SetContactDamage(kContactDamage);
    Points = kPoints;
    // A black hole hurts the boss without moving it.
    Anchored = 1;
}

BossAeries* BossAeries::Clone() const { return new ("Velmora_BossAeries", __LINE__) BossAeries(*this); }

void BossAeries::StartBossMusic() {
    if (Quarrow::Sound* music = Find<Quarrow::Sound>(kStageMusic))
        music->Stop();
    PlayLookedUpSound(kBossMusic, false);
}

void BossAeries::OnStart() {
    if (IsTemplate != 0)
        return;
    SetLoop(true);
    Play(true);
}

void BossAeries::Destroy() {
    // The death animation comes once, however many hits ended the boss.
    if (IsGone())
        return;
    Enemy::Destroy();
    if (Aries_death* death = CloneAt<Aries_death>(kDeathTemplate, GetPositionX(), GetPositionY()))
        death->Play(true);
}

BossAeries::Phase BossAeries::CurrentPhase() const {
    static const Phase kByQuartersLost[] = {
        Phase::TerroristDrops,
        Phase::AimedStream,
        Phase::Walls,
        Phase::WallsAndStream,
    };
    return kByQuartersLost[BossStage::QuartersLost(HP, MaxHP)];
}

void BossAeries::GameUpdate() {
    // Contacts and skill effects first.
    Enemy::GameUpdate();
    // A boss this frame's hits destroyed fires nothing more.
    if (IsGone())
        return;
    if (!EntryFinished) {
        MoveIn();
        return;
    }
    switch (CurrentPhase()) {
    case Phase::TerroristDrops:
        UpdatePhase1();
        break;
    case Phase::AimedStream:
        UpdatePhase2();
        break;
    case Phase::Walls:
        UpdatePhase3();
        break;
    case Phase::WallsAndStream:
        // Phase 4 sweeps once itself; from then on both sweeps are faster.
        UpdatePhase4();
        SweepSpeed = kPhase4SweepSpeed;
        break;
    }
    Sweep();
}

// ---- Movement ---------------------------------------------------------------------------------

void BossAeries::MoveIn() {
    SetPositionY(GetPositionY() - EntrySpeed);
    if (GetPositionY() < kEntryLineY) {
        EntryFinished = 1;
        SetPositionY(kEntryLineY);
    }
}

void BossAeries::Sweep() {
    const LevelBase* stage = LevelBase::GetCurrent();
    const int playHalfWidth = stage ? stage->PlayHalfWidth : kFallbackPlayHalfWidth;
    const int half = GetFrameWidth(0) / 2;
    const float x = GetPositionX();
    if (x > static_cast<float>(playHalfWidth - half))
        SweepLeft = 1;
    if (x < static_cast<float>(half - playHalfWidth))
        SweepLeft = 0;
    SetPositionX(SweepLeft ? x - SweepSpeed : x + SweepSpeed);
}

// ---- Phases ------------------------------------------------------------------------------------

// Terrorist drops: the first comes in the 60th frame, then 60 and 59 frames apart.
void BossAeries::UpdatePhase1() {
    if (DropTimer % kDropPeriod == 0)
        SpawnTerrorists();
    if (DropTimer == 0)
        DropTimer = kDropCountdown;
    --DropTimer;
}

// The aimed stream: quiet while the countdown is 50 or more, then ten shots
// five frames apart, in a 70-frame cycle.
void BossAeries::UpdatePhase2() {
    if (StreamTimer < kStreamQuietFrom) {
        if (StreamTimer % kStreamShotPeriod == 1)
            StepAndFireStream();
        if (StreamTimer == 0)
            StreamTimer = kStreamCountdown;
    }
    const int32_t index = ShotIndex;
    --StreamTimer;
    TurnStreamAt(index);
}

// Walls 1 to 4 in turn, 40, 40 and 39 frames apart.
void BossAeries::UpdatePhase3() {
    --WallTimer;
    if (WallTimer % kWallPeriod == 0)
        FireWall();
    if (WallTimer == 0)
        WallTimer = kWallCountdown;
}

// Two random walls, then ten stream shots, in a 100-frame cycle that keeps
// the stream's countdown and index from phase 2.
void BossAeries::UpdatePhase4() {
    if (StreamTimer >= kStreamQuietFrom) {
        if (StreamTimer % kMixedWallPeriod == 0) {
            WallIndex = Quarrow::RandomInt(1, static_cast<int32_t>(Walls().size()));
            FireWall();
        }
    } else if (StreamTimer % kStreamShotPeriod == 1) {
        StepAndFireStream();
    }
    if (StreamTimer == 0)
        StreamTimer = kMixedCountdown;
    const int32_t index = ShotIndex;
    --StreamTimer;
    TurnStreamAt(index);
    Sweep();
}

void BossAeries::StepAndFireStream() {
    ShotIndex += IndexRising ? 1 : -1;
    FireAimedShot();
}

void BossAeries::TurnStreamAt(int32_t index) {
    if (index == -kStreamEnd)
        IndexRising = 1;
    if (index == kStreamEnd)
        IndexRising = 0;
}

// ---- Shots -------------------------------------------------------------------------------------

void BossAeries::SpawnTerrorists() {
    const bool pair = TerroristToggle == 1;
    for (const float x : pair ? kTerroristPairX : kTerroristTrioX)
        CloneAt<Terrorist>(kTerroristTemplate, x, kDropY);
    TerroristToggle = pair ? 2 : 1;
}

// Index 0 fires straight down, +-5 at about 27 degrees below the horizontal.
void BossAeries::FireAimedShot() {
    if (BulletRedSmall* bullet =
            CloneAt<BulletRedSmall>(kStreamBulletTemplate, GetPositionX(), GetPositionY() - kMuzzleDrop)) {
        Math::Vector2D direction(static_cast<float>(2 * ShotIndex), static_cast<float>(std::abs(ShotIndex) - 10));
        direction.Normalize();
        bullet->Direction = direction;
        bullet->SetRotationAngle(ShotRotation(direction));
    }
    PlayLookedUpSound(kStreamSound, true);
}

void BossAeries::FireWall() {
    PlayLookedUpSound(kWallSound, true);
    const int32_t wallCount = static_cast<int32_t>(Walls().size());
    if (WallIndex >= 1 && WallIndex <= wallCount) {
        const float y = GetPositionY() - kMuzzleDrop;
        for (const float x : Walls()[static_cast<size_t>(WallIndex - 1)])
            CloneAt<BulletRedBig>(kWallBulletTemplate, x, y);
    }
    WallIndex = WallIndex % wallCount + 1;
}
