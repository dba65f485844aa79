#include "Velmora_BossGemeni.h"

#include <cmath>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Random.h"
#include "Quarrow_Sound.h"
#include "Velmora_BossStage.h"
#include "Velmora_Bullet.h"
#include "Velmora_Gemeni_death.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(BossGemeni, "BossGemeni", "Velmora_BossGemeni")

float BossGemeni::TeleportFadeStep = BossGemeni::kDefaultTeleportFadeStep;
float BossGemeni::BlinkStep = BossGemeni::kDefaultBlinkStep;
int32_t BossGemeni::BossCornerX = BossGemeni::kDefaultBossCornerX;
int32_t BossGemeni::CloneCornerX = BossGemeni::kDefaultCloneCornerX;

namespace {

// ---- What the boss finds by name ---------------------------------------------------------
// A missing template, ship or sound only skips its own step: the boss fights on.

enum class Where { ObjectLayer, WholeLevel };

struct Lookup {
    const char* name;
    Where where;
};

const struct {
    Lookup smallBullet;
    Lookup bigBullet;
    Lookup arrow;
    Lookup explodingBullet;
    Lookup cloneTemplate;
    Lookup ship;
    Lookup deathTemplate;
    Lookup stageMusic;
    Lookup bossMusic;
} kLookups = {
    {"GemeniBulletYellowSmallInstance", Where::ObjectLayer},
    {"GemeniBulletYellowBigInstance", Where::ObjectLayer},
    {"ExplodingArrowInstance", Where::ObjectLayer},
    {"ExplodingBigBulletInstance", Where::ObjectLayer},
    {"CloneGemeniInstance", Where::ObjectLayer},
    {"ID_Player", Where::ObjectLayer},
    {"GemeniDeathInstance", Where::WholeLevel},
    {"sound_level3", Where::WholeLevel},
    {"sound_level3boss", Where::WholeLevel},
};

template <class T>
T* Find(const Lookup& lookup) {
    if (lookup.where == Where::WholeLevel)
        return FindGameObjectInLevel<T>(lookup.name);
    const Quarrow::Layer* layer = BossStage::ObjectLayer();
    return layer ? layer->FindGameObject<T>(lookup.name) : nullptr;
}

// ---- The fight's numbers -----------------------------------------------------------------

constexpr double kHitPoints = 6000.0;
constexpr double kContactDamage = 50.0;
constexpr int kPoints = 10000;

// Without a stage the field keeps the stages' measures.
constexpr int kFallbackPlayHalfWidth = 350;
constexpr int kFallbackScreenHeight = 768;
// The top centre and the sway's turn keep this far inside the screen.
constexpr int32_t kEdgeMargin = 20;

// Opacity per frame: the fade-in, and the fade-out opening phases 1 and 2;
// below kInvisible the boss counts as gone, above kVisible as shown.
constexpr float kFadeInStep = 0.02f;
constexpr float kFadeOutStep = 0.05f;
constexpr float kInvisible = 0.01f;
constexpr float kVisible = 0.99f;

// Phase 1: the pair's descent per frame, the clone running this far below
// the boss; a volley every kTwinFanCooldown + 1 frames.
constexpr float kDescentStep = 8.0f;
constexpr float kCloneBelow = 8.0f;
constexpr int32_t kTwinFanCooldown = 15;
// The clone's bullets leave this far to its left.
constexpr float kCloneMuzzleX = -20.0f;

// Phase 2: the blinks, each ending in a jump and a fan.
constexpr int32_t kBlinks = 10;

// Phase 3: an arrow every kArrowCooldown + 1 frames.
constexpr int32_t kArrowCooldown = 50;

// The design's degrees-to-radians factor, as the bullets' bursts use it.
constexpr double kDegreesToRadians = 0.017453292;
constexpr double kRadiansToDegrees = 57.29578;

// One bullet of a fan: the picture turns by the bullet's angle plus the turn.
struct FanShot {
    float speed;
    float pictureTurn;
    int damage;
};

// The twin fans: the boss's bullets and the clone's, which fly the same
// directions at the opposite speed, their pictures turned half round.
const std::vector<float> kTwinFanAngles = {60.0f, 30.0f, 0.0f, -30.0f, -60.0f, -90.0f};
const FanShot kBossTwinShot = {3.0f, 90.0f, 10};
const FanShot kCloneTwinShot = {-3.0f, 270.0f, 10};
// Downward, 24 degrees apart.
const std::vector<float> kBigFanAngles = {-30.0f, -54.0f, -78.0f, -102.0f, -126.0f, -150.0f};
const FanShot kBigFanShot = {6.0f, 90.0f, 20};

// A shot at the ship that bursts when it ends.
struct AimedShot {
    float speed;
    int damage;
};

const AimedShot kExplodingArrowShot = {5.0f, 40};
const AimedShot kExplodingBulletShot = {6.0f, 40};

// Angles in degrees; nothing without the template.
void FireAlong(const Bullet* original, float angle, const FanShot& shot, float x, float y) {
    Bullet* bullet = BossStage::CloneAt(original, x, y);
    if (!bullet)
        return;
    const double radians = angle * kDegreesToRadians;
    bullet->Direction.Set(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
    bullet->Speed = shot.speed;
    bullet->SetRotationAngle(angle + shot.pictureTurn);
    bullet->Damage = shot.damage;
}

// Nothing is fired without a ship to aim at.
void FireAtShip(const Bullet* original, const AimedShot& shot, float x, float y) {
    const Player* ship = Find<Player>(kLookups.ship);
    if (!ship || !original)
        return;
    Bullet* bullet = BossStage::CloneAt(original, x, y);
    if (!bullet)
        return;
    Math::Vector2D aim(ship->GetPositionX() - x, ship->GetPositionY() - y);
    aim.Normalize();
    bullet->AimVector = aim;
    bullet->Direction = aim;
    bullet->Speed = shot.speed;
    bullet->SetRotationAngle(static_cast<float>(
        std::atan2(static_cast<double>(aim.y), static_cast<double>(aim.x)) * kRadiansToDegrees - 270.0));
    bullet->Damage = shot.damage;
}

int PlayHalfWidth() {
    const LevelBase* stage = LevelBase::GetCurrent();
    return stage ? stage->PlayHalfWidth : kFallbackPlayHalfWidth;
}

int ScreenHeight() {
    const LevelBase* stage = LevelBase::GetCurrent();
    return stage ? stage->ScreenHeight : kFallbackScreenHeight;
}

}  // namespace

BossGemeni::BossGemeni(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}

BossGemeni::BossGemeni(const BossGemeni& source) : Enemy(source) {
    StartBossMusic();
    SetName(ID_BossGemeni);
    SetHP(kHitPoints);
    SetContactDamage(kContactDamage);
    Points = kPoints;
    // A black hole hurts the boss without moving it.
    Anchored = 1;
}

BossGemeni* BossGemeni::Clone() const { return new ("Velmora_BossGemeni", __LINE__) BossGemeni(*this); }

void BossGemeni::StartBossMusic() {
    if (Quarrow::Sound* music = Find<Quarrow::Sound>(kLookups.stageMusic))
        music->Stop();
    if (Quarrow::Sound* music = Find<Quarrow::Sound>(kLookups.bossMusic))
        music->Play(false);
}

void BossGemeni::OnStart() {
    if (IsTemplate != 0)
        return;
    SwayLimit = PlayHalfWidth() - GetFrameWidth(0) / 2 - kEdgeMargin;
    TopY = (ScreenHeight() - GetFrameHeight(0)) / 2 - kEdgeMargin;
    SmallBulletTemplate = Find<Bullet>(kLookups.smallBullet);
    BigBulletTemplate = Find<Bullet>(kLookups.bigBullet);
    ArrowTemplate = Find<Bullet>(kLookups.arrow);
    ExplodingBulletTemplate = Find<Bullet>(kLookups.explodingBullet);
    PlaceAt(0.0f, static_cast<float>(TopY));
    SetOpacity(0.0f);
}

void BossGemeni::Destroy() {
    // The clone and the death animation go once, however many hits ended the boss.
    if (IsGone())
        return;
    Enemy::Destroy();
    if (CloneBody) {
        CloneBody->Destroy();
        CloneBody = nullptr;
    }
    if (Gemeni_death* death =
            BossStage::CloneAt(Find<Gemeni_death>(kLookups.deathTemplate), GetPositionX(), GetPositionY()))
        death->Play(true);
}

BossGemeni::Phase BossGemeni::CurrentPhase() const {
    if (HP < 0.25 * MaxHP)
        return Phase::Blinks;
    if (HP < 0.5 * MaxHP)
        return Phase::Arrows;
    if (HP < 0.75 * MaxHP)
        return Phase::TeleportFans;
    return Phase::Descent;
}

void BossGemeni::GameUpdate() {
    // Contacts and skill effects first.
    Enemy::GameUpdate();
    // A boss this frame's hits destroyed does nothing more.
    if (IsGone())
        return;
    if (!EntryFinished) {
        FadeIn();
        return;
    }
    if (WaitCounter > 0) {
        --WaitCounter;
        Invulnerable = 0;
        Sway();
        return;
    }
    switch (CurrentPhase()) {
    case Phase::Descent:
        UpdatePhase1();
        break;
    case Phase::TeleportFans:
        UpdatePhase2();
        break;
    case Phase::Arrows:
        UpdatePhase3();
        break;
    case Phase::Blinks:
        UpdatePhase4();
        break;
    }
}

// ---- Showing and moving --------------------------------------------------------------------

void BossGemeni::FadeIn() {
    if (GetOpacity() < 1.0f) {
        SetOpacity(GetOpacity() + kFadeInStep);
    } else {
        EntryFinished = 1;
        SetOpacity(1.0f);
    }
}

bool BossGemeni::FadeOut() {
    if (GetOpacity() < kInvisible) {
        SetOpacity(0.0f);
        FadedOut = 1;
        return true;
    }
    SetOpacity(GetOpacity() - kFadeOutStep);
    return false;
}

void BossGemeni::Sway() {
    const float x = GetPositionX();
    if (x >= static_cast<float>(SwayLimit) || x <= static_cast<float>(-SwayLimit))
        SwayStep = -SwayStep;
    SetPositionX(x + static_cast<float>(SwayStep));
}

void BossGemeni::Reset(int32_t waitFrames) {
    PlaceAt(0.0f, static_cast<float>(TopY));
    SetOpacity(0.0f);
    WaitCounter = waitFrames;
    VolleyCounter = 0;
    EntryFinished = 0;
    Teleporting = 0;
    FadedOut = 0;
    // Still invulnerable: the wait clears it.
}

// Anywhere within the jump range, which the screen, the field and the
// frame's width give; its sign does not matter.
void BossGemeni::TeleportX() {
    const int32_t range = ScreenHeight() - 2 * PlayHalfWidth() - GetFrameWidth(0);
    SetPositionX(static_cast<float>(Quarrow::RandomInt(0, 2 * range) - range));
}

// ---- Phases ------------------------------------------------------------------------------------

// The pair's descent from the top corners, spraying mirrored fans, then
// back to the top centre once both have crossed the bottom edge.
void BossGemeni::UpdatePhase1() {
    Invulnerable = 1;
    if (!FadedOut) {
        FadeOut();
        return;
    }
    // Just above the top edge, and the same distance below the bottom one.
    const int32_t edgeY = (ScreenHeight() + GetFrameHeight(0)) / 2;
    if (!CloneBody) {
        // Without its second body the boss waits for its next attack.
        if (!SpawnClone(static_cast<float>(CloneCornerX), static_cast<float>(edgeY))) {
            Reset(kWaitFrames);
            return;
        }
        SetOpacity(1.0f);
        PlaceAt(static_cast<float>(BossCornerX), static_cast<float>(edgeY));
        return;
    }
    if (GetPositionY() > static_cast<float>(-edgeY)) {
        SetPositionY(GetPositionY() - kDescentStep);
        CloneBody->SetPositionY(GetPositionY() - kCloneBelow);
        FireTwinFans();
        return;
    }
    CloneBody->Destroy();
    CloneBody = nullptr;
    Reset(kWaitFrames);
}

// Ten blinks, each a jump and a downward fan while invisible.
void BossGemeni::UpdatePhase2() {
    Invulnerable = 1;
    if (!FadedOut) {
        if (FadeOut()) {
            Teleporting = 1;
            VolleyCounter = kBlinks;
        }
        return;
    }
    if (!Teleporting)
        return;
    const float opacity = GetOpacity();
    if ((opacity > kVisible && TeleportFadeStep > 0.0f) || (opacity < kInvisible && TeleportFadeStep < 0.0f)) {
        TeleportFadeStep = -TeleportFadeStep;
        if (opacity < kInvisible) {
            TeleportX();
            FireBigFan();
            if (--VolleyCounter == 0)
                Reset(kWaitFrames);
        }
    }
    // After a reset too: the next fade-in then starts one step up.
    SetOpacity(GetOpacity() + TeleportFadeStep);
}

// Swaying with an exploding arrow at the ship every 51 frames.
void BossGemeni::UpdatePhase3() {
    Invulnerable = 0;
    Sway();
    if (VolleyCounter > 0) {
        --VolleyCounter;
        return;
    }
    FireExplodingArrow();
    VolleyCounter = kArrowCooldown;
}

// Blinking without pause, each time a jump and an exploding bullet.
void BossGemeni::UpdatePhase4() {
    Invulnerable = 0;
    const float opacity = GetOpacity();
    if ((opacity > kVisible && BlinkStep > 0.0f) || (opacity < kInvisible && BlinkStep < 0.0f)) {
        BlinkStep = -BlinkStep;
        if (opacity < kInvisible) {
            TeleportX();
            FireExplodingBullet();
        }
    }
    SetOpacity(GetOpacity() + BlinkStep);
}

// ---- The clone and the shots -------------------------------------------------------------

bool BossGemeni::SpawnClone(float x, float y) {
    const Enemy* original = Find<Enemy>(kLookups.cloneTemplate);
    Core::SmartPointer<Enemy> body = original ? original->Clone() : nullptr;
    if (!body)
        return false;
    body->SetName(kCloneName);
    body->SetOpacity(1.0f);
    body->SetContactDamage(kContactDamage);
    body->SetHP(HP);
    // Hits on the second body are ignored; its touch still hurts.
    body->Invulnerable = 1;
    if (!AddToObjectLayer(*body, x, y))
        return false;
    CloneBody = body;
    return true;
}

// Twelve bullets every 16 frames, the first in the first descent frame.
void BossGemeni::FireTwinFans() {
    if (!CloneBody)
        return;
    if (VolleyCounter > 0) {
        --VolleyCounter;
        return;
    }
    const float cloneX = CloneBody->GetPositionX() + kCloneMuzzleX;
    for (const float angle : kTwinFanAngles) {
        FireAlong(SmallBulletTemplate.Get(), angle, kBossTwinShot, GetPositionX(), GetPositionY());
        FireAlong(SmallBulletTemplate.Get(), angle, kCloneTwinShot, cloneX, CloneBody->GetPositionY());
    }
    VolleyCounter = kTwinFanCooldown;
}

void BossGemeni::FireBigFan() {
    for (const float angle : kBigFanAngles)
        FireAlong(BigBulletTemplate.Get(), angle, kBigFanShot, GetPositionX(), GetPositionY());
}

void BossGemeni::FireExplodingArrow() {
    FireAtShip(ArrowTemplate.Get(), kExplodingArrowShot, GetPositionX(), GetPositionY());
}

void BossGemeni::FireExplodingBullet() {
    FireAtShip(ExplodingBulletTemplate.Get(), kExplodingBulletShot, GetPositionX(), GetPositionY());
}
