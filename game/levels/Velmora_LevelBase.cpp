/*
 * Runs a stage from its start through play. OnStart builds the wave schedule, then sets up the
 * bars, ship, background and sounds, looking up templates by name. Each unpaused Update reads the
 * mouse into TargetX and TargetY, moves the ship there and writes the target back to the cursor.
 * ShipEntry sets ShipControl, which opens firing and, after WaveDelay, the waves; CheckPlayerDeath
 * clears Playing, which stops control, fire, boss and waves while the background scrolls on.
 */
#include "Velmora_LevelBase.h"

#include <algorithm>

#include "Gui_HUD.h"
#include "Input_Mouse.h"
#include "Quarrow_Game.h"
#include "Quarrow_Random.h"
#include "Quarrow_Sound.h"
#include "Velmora_BossAeries.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_BossTaurus.h"
#include "Velmora_CardPack.h"
#include "Velmora_Flame.h"
#include "Velmora_Identifiers.h"
#include "Velmora_PlayerBullet.h"
#include "Velmora_PlayerDeath.h"
#include "Velmora_UI_LoadingScreen.h"
#include "Velmora_Velmora.h"
#include "Velmora_WaveSchedules.h"

CORE_DEFINE_CLASS(LevelBase, "LevelBase", "Velmora_LevelBase")

uint8_t LevelBase::Paused = 0;

namespace {

constexpr uint32_t kObjectLayer = 1;
constexpr int kLeftButton = 0;

// The ship rises this much per frame until it reaches its entry line, which
// lies this far above the ship's own height over the bottom edge.
constexpr float kEntrySpeed = 5.0f;
constexpr int kEntryLineMargin = 50;
// The target's lower limit lies this far above the upper limit's mirror.
constexpr int kLowerBoundLift = 25;
// Star Blaster's flames leave this far beside the shot.
constexpr float kFlameOffset = 5.0f;

// The HP bars move 2 units of width per frame.
constexpr float kHpBarStepUnits = 2.0f;
// The boss warning: shown at this place, blinking this often, each blink
// changing its opacity by this much per frame.
constexpr float kWarningY = 180.0f;
constexpr int kWarningBlinkCount = 3;
constexpr float kWarningOpacityStep = 0.05f;
constexpr float kOpaque = 0.99f;
constexpr float kTransparent = 0.01f;
// A boss card pack falls from just below the upper edge at 2 to 6 per frame.
constexpr int kBossCardMargin = 10;
constexpr float kBossCardSlowest = 2.0f;
constexpr float kBossCardFastest = 6.0f;

int ResolutionHeight() {
    const Velmora* game = Velmora::GetGame();
    return game ? game->GetResolutionHeight() : 0;
}

int ResolutionWidth() {
    const Velmora* game = Velmora::GetGame();
    return game ? game->GetResolutionWidth() : 0;
}

// A picture that could not be read has no width; a bar scaled by it would
// divide by zero.
int BarWidth(const Quarrow::Sprite& bar) { return std::max(1, static_cast<int>(bar.GetFrameWidth(0))); }

// Scales a bar about its left end, which stays where the full bar starts.
void ScaleBar(Quarrow::Sprite& bar, int fullWidth, int startX, float ratio) {
    // With a full width of 200 centred at -300, ratio 0.5 gives -300 - 100 * 0.5 = -350: the half
    // bar spans -400 to -300 and keeps its left end at -400.
    bar.SetScaleX(ratio);
    bar.SetPositionX(static_cast<float>(startX) - (fullWidth - ratio * fullWidth) * 0.5f);
}

// Width in whole units, so 200 * 0.507 gives 101. AnimateHpBar compares these instead of scales,
// so two pieces within the same whole unit count as level.
int TruncatedWidth(const Quarrow::Sprite& bar, int fullWidth) { return static_cast<int>(bar.GetScaleX() * fullWidth); }

// Adds a fresh clone to the layer and places it, previous position included.
template <class T>
void AddAt(Quarrow::Layer& layer, T& clone, float x, float y) {
    layer.AddGameObject(&clone, false);
    clone.PlaceAt(x, y);
}

// The stage's boss and whether it has finished moving in.
struct StageBoss {
    Enemy* boss = nullptr;
    bool entryFinished = false;
};

// Takes the concrete class because EntryFinished is read from it. A boss on its way out counts as
// none, which ends the boss phase as soon as its removal is requested.
template <class Boss>
StageBoss FindStageBoss(const Quarrow::Layer& layer, const std::string& name) {
    Boss* boss = layer.FindGameObject<Boss>(name);
    if (!boss || boss->IsDestroyRequested())
        return {};
    return {boss, boss->EntryFinished != 0};
}

// A missing layer or another stage number gives the empty result, which callers read as no boss.
StageBoss FindStageBoss(const Quarrow::Layer* layer, int levelNumber) {
    if (!layer)
        return {};
    switch (levelNumber) {
    case 1:
        return FindStageBoss<BossAeries>(*layer, ID_AeriesBoss);
    case 2:
        return FindStageBoss<BossTaurus>(*layer, ID_TaurusBoss);
    case 3:
        return FindStageBoss<BossGemeni>(*layer, ID_BossGemeni);
    default:
        return {};
    }
}

}  // namespace

// Built on the first call and shared by all stages. The second column is the name under which
// PlayMusic and game objects look the sound up, so renaming one means changing its users too; the
// last marks the sounds that loop.
const std::vector<LevelBase::StageSound>& LevelBase::SoundTable() {
    static const std::vector<StageSound> table = {
        {"player_bullet.ogg", "sound_player_bullet", 0.8f, false},
        {"player_death.ogg", "sound_player_death", 0.8f, false},
        {"heartbeat.ogg", "sound_heartbeat", 0.8f, false},
        {"monster_bullet.ogg", "sound_monsterbullet", 0.8f, false},
        {"monster_bullet_big.ogg", "sound_monsterbullet_big", 0.8f, false},
        {"aries_pattern_change.ogg", "sound_aries", 0.8f, false},
        {"terrorist_explode.ogg", "sound_terrorist", 0.8f, false},
        {"taurus_charge.ogg", "sound_taurus_charge", 0.8f, false},
        {"taurus_crash.ogg", "sound_taurus_crash", 0.8f, false},
        {"scorpio.ogg", "sound_scorpio", 0.8f, false},
        {"scorpio_elite.ogg", "sound_scorpio_elite", 0.8f, false},
        {"sagi.ogg", "sound_sagi", 0.8f, false},
        {"monster_death.ogg", "sound_monster_death", 0.8f, false},
        {"blackhole.ogg", "sound_blackhole", 0.8f, false},
        {"firebomb.ogg", "sound_firebomb", 0.8f, false},
        {"firebomb_throw.ogg", "sound_firebomb_throw", 0.8f, false},
        {"freeze_up.ogg", "sound_freeze_up", 1.0f, false},
        {"freeze_crack.ogg", "sound_freeze_crack", 0.8f, false},
        {"heal.ogg", "sound_heal", 0.8f, false},
        {"meteorfall.ogg", "sound_meteorfall", 0.8f, false},
        {"meteorland.ogg", "sound_meteorland", 0.8f, false},
        {"mist.ogg", "sound_mist", 0.8f, true},
        {"tornado.ogg", "sound_tornado", 0.8f, false},
        {"waterwave.ogg", "sound_waterwave", 0.8f, false},
        {"level1.ogg", "sound_level1", 1.0f, true},
        {"level1boss.ogg", "sound_level1boss", 1.0f, true},
        {"level2.ogg", "sound_level2", 1.0f, true},
        {"level2boss.ogg", "sound_level2boss", 1.0f, true},
        {"level3.ogg", "sound_level3", 1.0f, true},
        {"level3boss.ogg", "sound_level3boss", 1.0f, true},
    };
    return table;
}

// The derived sizes read other members, and C++ initialises members in the order of their
// declaration, so ScreenHeight, HalfScreenHeight and ShipBoundY must be declared in that order. A
// height of 800 gives 400 and 390.
LevelBase::LevelBase()
    : ScreenWidth(ResolutionWidth()),
      ScreenHeight(ResolutionHeight()),
      HalfScreenHeight(ScreenHeight / 2),
      ShipBoundY(HalfScreenHeight - 10) {}

// Null without a game, without a level, or while the current level is not a stage, as dynamic_cast
// then yields null.
LevelBase* LevelBase::GetCurrent() {
    const Velmora* game = Velmora::GetGame();
    return game ? dynamic_cast<LevelBase*>(game->GetCurrentLevel()) : nullptr;
}

// Tries the current stage, then the game's resolution, then the settings, so callers get a height
// even when no stage is running.
int LevelBase::CurrentScreenHeight() {
    if (const LevelBase* stage = GetCurrent())
        return stage->ScreenHeight;
    const Velmora* game = Velmora::GetGame();
    return game ? game->GetResolutionHeight() : static_cast<int>(Velmora::Settings().height);
}

Quarrow::Layer* LevelBase::ObjectLayer() const { return GetLayer(kObjectLayer); }

// Ship can still point at an object whose removal has been requested; going through here keeps the
// frame code from moving it or firing with it.
Player* LevelBase::LiveShip() const { return Ship && !Ship->IsDestroyRequested() ? Ship.Get() : nullptr; }

// ---- Start ---------------------------------------------------------------------------

void LevelBase::OnStart() {
    // The schedule object comes first because BuildWaves does nothing without it. LoadSounds runs
    // last, so a derived stage can start its music only after this method returns.
    Wave = new ("Velmora_LevelBase", __LINE__) EnemyWave(ObjectLayer());
    BuildWaves(LevelNumber);
    Wave->Start();
    Playing = 1;
    SetupHud();
    SetupPlayer();
    SetupBackground();
    LoadSounds();
}

void LevelBase::BuildWaves(int levelNumber) {
    if (Wave)
        BuildStageSchedule(*Wave, levelNumber, ScreenHeight);
}

void LevelBase::SetupPlayer() {
    Player* shipTemplate = FindGameObjectInLevel<Player>("PlayerInstance");
    Quarrow::Layer* layer = ObjectLayer();
    if (!shipTemplate || !layer)
        return;
    Ship = shipTemplate->Clone();
    ShipHeight = Ship->GetFrameHeight(0);
    // One ship height below the lower edge: a screen of 800 and a ship of 60 give -460, out of
    // sight until ShipEntry raises it.
    AddAt(*layer, *Ship, 0.0f, static_cast<float>(-ShipHeight - ScreenHeight / 2));
}

void LevelBase::SetupBackground() {
    Background1 = FindGameObjectInLevel<Quarrow::Sprite>("BackgroundInstance");
    Quarrow::Layer* layer = ObjectLayer();
    if (!Background1 || !layer)
        return;
    Background2 = Background1->Clone();
    Background2->SetName("bg1_2");
    layer->AddGameObject(Background2.Get(), false);
    Background2->SetPositionY(static_cast<float>(ScreenHeight));
}

void LevelBase::LoadSounds() {
    Quarrow::Layer* layer = ObjectLayer();
    if (!layer)
        return;
    const std::string folder = Quarrow::Game::GetDirectory() + "\\Resources\\Sounds\\";
    for (const StageSound& row : SoundTable()) {
        // A missing file leaves a silent sound object under its name.
        Core::SmartPointer<Quarrow::Sound> sound = new ("Velmora_LevelBase", __LINE__)
            Quarrow::Sound(folder + row.file, Quarrow::Sound::kListenerRelative, 10.0f, false, 0.0f, false);
        sound->SetName(row.name);
        sound->SetPositionXY(0.0f, 0.0f);
        sound->SetVolume(row.volume);
        sound->SetPitch(1.0f);
        sound->SetLooping(row.looping);
        layer->AddGameObject(sound.Get(), false);
    }
}

void LevelBase::PlayMusic(const char* name) const {
    if (Quarrow::Sound* music = FindGameObjectInLevel<Quarrow::Sound>(name))
        music->Play(false);
}

// ---- Frame ---------------------------------------------------------------------------

void LevelBase::Update(float) {
    // Returning here also skips PutCursorAtTarget, so the mouse is not pulled back during a pause.
    if (Paused)
        return;
    // ReadTarget comes before ShipEntry, which overwrites the target in the frame the ship
    // arrives. The death check comes before the Playing block, so a ship out of HP no longer fires
    // in the same frame.
    ReadTarget();
    ShipEntry();
    CheckPlayerDeath();
    AnimateHpBar();
    if (Playing) {
        // Clamping the target and not just the ship also keeps the cursor in bounds, since
        // PutCursorAtTarget writes the same values back.
        ClampShipTarget();
        // The ship follows the mouse directly, without easing.
        Player* ship = LiveShip();
        if (ShipControl && ship)
            ship->SetPositionXY(static_cast<float>(TargetX), static_cast<float>(TargetY));
        const Input::Mouse* mouse = Input::Mouse::GetInstance();
        if (ship && ship->Skill != -1 && mouse && mouse->IsTriggered(kLeftButton))
            ActivateSkill(ship);
        Fire();
        UpdateBoss();
        // The schedule starts ticking a while after the ship has control.
        if (ShipControl) {
            // A delay of 60 skips 60 frames and the schedule first ticks in the 61st, as the frame
            // that brings it to 0 does not tick.
            if (WaveDelay > 0)
                --WaveDelay;
            else if (Wave)
                Wave->Update();
        }
    }
    ScrollBackground();
    PutCursorAtTarget();
}

void LevelBase::ReadTarget() {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (!mouse)
        return;
    int32_t x = 0;
    int32_t y = 0;
    mouse->GetPositionXY(x, y);
    // Shifts the origin to the screen's centre: x 450 on a screen 600 wide becomes 150.
    // PutCursorAtTarget adds the same integer halves back, so reading and writing cancel out
    // exactly, odd sizes included.
    TargetX = x - ScreenWidth / 2;
    TargetY = y - ScreenHeight / 2;
}

void LevelBase::PutCursorAtTarget() const {
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->SetPosition(ScreenWidth / 2 + TargetX, ScreenHeight / 2 + TargetY);
}

void LevelBase::ShipEntry() {
    Player* ship = LiveShip();
    if (ShipControl || !ship)
        return;
    // A ship of 60 on a screen of 800 gets 60 - 400 + 50 = -290; from its start at -460 the climb
    // takes 34 frames, and control comes in the next one.
    const int entryLine = ShipHeight - ScreenHeight / 2 + kEntryLineMargin;
    if (ship->GetPositionY() < entryLine) {
        ship->SetPositionY(ship->GetPositionY() + kEntrySpeed);
        return;
    }
    // The last step may pass the line by less than 5, so the ship is put on it exactly.
    ship->SetPositionY(static_cast<float>(entryLine));
    // Update moves the ship to the target later in this same frame, so without this it would jump
    // to wherever the mouse was.
    TargetX = 0;
    TargetY = entryLine;
    PutCursorAtTarget();
    ShipControl = 1;
}

// A ShipBoundY of 390 allows y from -365 to 390. std::clamp needs a lower limit that is not above
// the upper one, so ShipBoundY must be at least 13 and ShipBoundX not negative.
void LevelBase::ClampShipTarget() {
    TargetX = std::clamp(TargetX, -ShipBoundX, ShipBoundX);
    TargetY = std::clamp(TargetY, kLowerBoundLift - ShipBoundY, ShipBoundY);
}

void LevelBase::CheckPlayerDeath() {
    Player* ship = LiveShip();
    // The dead ship is hidden, not removed, so the visibility test is what keeps the death from
    // being played again every frame.
    if (!ship || ship->HP > 0.0 || !ship->GetVisible())
        return;
    Quarrow::Layer* layer = ObjectLayer();
    const PlayerDeath* deathTemplate = layer ? layer->FindGameObject<PlayerDeath>("PlayerDeathInstance") : nullptr;
    if (deathTemplate) {
        Core::SmartPointer<PlayerDeath> death = deathTemplate->Clone();
        AddAt(*layer, *death, ship->GetPositionX(), ship->GetPositionY());
    }
    Playing = 0;
    ship->SetVisible(false);
}

void LevelBase::Fire() {
    Player* ship = LiveShip();
    Quarrow::Layer* layer = ObjectLayer();
    if (!ShipControl || !ship || !layer)
        return;
    const Flame* flameTemplate = FindGameObjectInLevel<Flame>("FlameInstance");
    const PlayerBullet* shotTemplate = FindGameObjectInLevel<PlayerBullet>("PlayerBulletInstance");
    // A shot leaves every interval + 1 frames.
    if (ship->FireCounter != ship->FireInterval) {
        // The test is for equality, so FireCounter must not go above FireInterval; with 6 it
        // counts from 0 to 6 and the seventh frame fires.
        ++ship->FireCounter;
        return;
    }
    const float gunX = ship->GetGunX();
    const float gunY = ship->GetGunY();
    if (shotTemplate) {
        Core::SmartPointer<PlayerBullet> shot = shotTemplate->Clone();
        AddAt(*layer, *shot, gunX, gunY);
    }
    if (StarBlaster) {
        for (const float offset : {kFlameOffset, -kFlameOffset}) {
            if (flameTemplate) {
                Core::SmartPointer<Flame> flame = flameTemplate->Clone();
                AddAt(*layer, *flame, gunX + offset, gunY);
            }
        }
        // Counted once per volley, even without a flame template, so the effect still runs out.
        // Nothing here zeroes the count, so whoever sets StarBlaster again has to, or the check
        // below ends it after a single volley.
        ++StarBlasterVolleys;
    }
    if (StarBlasterVolleys >= kStarBlasterVolleys)
        StarBlaster = 0;
    ship->FireCounter = 0;
}

void LevelBase::ScrollBackground() { ScrollPieces(Background1.Get(), Background2.Get(), ScrollStep); }

// Used for the background and for the mist of the third stage; either pointer may be null.
void LevelBase::ScrollPieces(Quarrow::Sprite* first, Quarrow::Sprite* second, float step) const {
    for (Quarrow::Sprite* piece : {first, second}) {
        if (piece)
            piece->SetPositionY(piece->GetPositionY() - step);
    }
    // At most one piece wraps per frame; the pieces stay a screen apart.
    const float bottom = static_cast<float>(-ScreenHeight);
    if (first && first->GetPositionY() <= bottom)
        first->SetPositionY(static_cast<float>(ScreenHeight));
    else if (second && second->GetPositionY() <= bottom)
        second->SetPositionY(static_cast<float>(ScreenHeight));
}

// ---- HUD and boss phase ---------------------------------------------------------------

void LevelBase::SetupHud() {
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(false);
    Quarrow::Layer* layer = ObjectLayer();
    if (!layer)
        return;
    HpBarTop = layer->FindGameObject<Quarrow::Sprite>("UI_PlayerHpTop");
    if (HpBarTop) {
        // Width and x are taken before ScaleBar first changes the bar, since it measures from the
        // full one. The bottom piece is scaled with the same two values, so both pictures need the
        // same size and place.
        HpBarWidth = BarWidth(*HpBarTop);
        HpBarX = static_cast<int>(HpBarTop->GetPositionX());
    }
    HpBarBottom = layer->FindGameObject<Quarrow::Sprite>("UI_PlayerHpBot");
    BossHpBar = layer->FindGameObject<Quarrow::Sprite>("UI_BossHPBar");
    if (BossHpBar) {
        BossHpBar->SetVisible(false);
        BossHpBarWidth = BarWidth(*BossHpBar);
        BossHpBarX = static_cast<int>(BossHpBar->GetPositionX());
    }
    HpRatio = 1.0f;
    HpBarAnimating = 0;
    HpBarFalling = 1;
    // The stage comes out of black.
    if (UI_LoadingScreen* blackScreen = layer->FindGameObject<UI_LoadingScreen>("UI_BlackScreen"))
        blackScreen->FadeIn();
    BossWarning = layer->FindGameObject<Quarrow::Sprite>("UI_BossIncomingText");
    if (BossWarning) {
        BossWarning->SetVisible(false);
        BossWarning->SetPositionXY(0.0f, kWarningY);
    }
    WarningBlinks = 0;
    WarningStep = 1;
}

// Ignores its argument and works from the ship's current HP, so it must run after the HP has
// changed. Without a ship, or with MaxHP 0, the ratio is 0. A fall from 100 to 60 of 100 sets the
// top piece to 0.6 at once and leaves the bottom one for AnimateHpBar to bring down.
void LevelBase::UpdatePlayerHpBar(double) {
    const Player* ship = Ship.Get();
    const float ratio = ship && ship->MaxHP > 0.0 ? static_cast<float>(ship->HP / ship->MaxHP) : 0.0f;
    HpBarAnimating = 1;
    // The piece that shows the new HP at once: the top one on a fall, the
    // bottom one on a rise; the other trails it.
    Quarrow::Sprite* atOnce;
    if (ratio < HpRatio) {
        atOnce = HpBarTop.Get();
        HpBarFalling = 1;
    } else {
        atOnce = HpBarBottom.Get();
        HpBarFalling = 0;
    }
    if (atOnce)
        ScaleBar(*atOnce, HpBarWidth, HpBarX, ratio);
    HpRatio = ratio;
}

void LevelBase::AnimateHpBar() {
    if (!HpBarAnimating || !HpBarTop || !HpBarBottom)
        return;
    // For a bar 200 wide the step is 0.01 of scale, so a drop from 1.0 to 0.6 trails for about 40
    // frames.
    const float step = kHpBarStepUnits / HpBarWidth;
    const int topWidth = TruncatedWidth(*HpBarTop, HpBarWidth);
    const int bottomWidth = TruncatedWidth(*HpBarBottom, HpBarWidth);
    Quarrow::Sprite& trailing = HpBarFalling ? *HpBarBottom : *HpBarTop;
    const Quarrow::Sprite& leading = HpBarFalling ? *HpBarTop : *HpBarBottom;
    float scale;
    if (HpBarFalling && bottomWidth > topWidth) {
        scale = trailing.GetScaleX() - step;
    } else if (!HpBarFalling && topWidth < bottomWidth) {
        scale = trailing.GetScaleX() + step;
    } else {
        // Caught up: the trailing piece stops exactly on the leading one.
        scale = leading.GetScaleX();
        HpBarAnimating = 0;
    }
    ScaleBar(trailing, HpBarWidth, HpBarX, scale);
}

Enemy* LevelBase::FindBoss() const { return FindStageBoss(ObjectLayer(), LevelNumber).boss; }

// Ignores its argument and reads the boss's HP, so it has to be called after the HP has changed.
// UpdateBoss switches the picture back.
void LevelBase::UpdateBossHpBar(float) {
    const Enemy* boss = FindBoss();
    if (!boss || !BossHpBar || boss->MaxHP <= 0.0)
        return;
    ScaleBar(*BossHpBar, BossHpBarWidth, BossHpBarX, static_cast<float>(boss->HP / boss->MaxHP));
    // The hit picture, for one frame.
    if (BossHpBar->GetCurrentFrameIndex() == 0)
        BossHpBar->SetCurrentFrameIndex(1, false);
}

// Does nothing until a boss is in the layer, so the card timer and the warning start with its
// arrival and stop when it goes.
void LevelBase::UpdateBoss() {
    const StageBoss stageBoss = FindStageBoss(ObjectLayer(), LevelNumber);
    if (!stageBoss.boss)
        return;
    if (++BossCardTimer >= kBossCardPeriod) {
        DropBossCardPack();
        BossCardTimer = 0;
    }
    if (BossHpBar && BossHpBar->GetCurrentFrameIndex() == 1)
        BossHpBar->SetCurrentFrameIndex(0, false);
    BlinkBossWarning();
    if (BossHpBar && !BossHpBar->GetVisible() && stageBoss.entryFinished)
        BossHpBar->SetVisible(true);
}

// Three blinks of 40 frames each: 20 frames up, 20 down; then hidden.
void LevelBase::BlinkBossWarning() {
    if (!BossWarning)
        return;
    if (WarningBlinks >= kWarningBlinkCount) {
        if (BossWarning->GetVisible())
            BossWarning->SetVisible(false);
        return;
    }
    const float opacity = BossWarning->GetOpacity();
    // Tested before the opacity, so the first showing starts at 0 without counting as a finished
    // blink or turning WarningStep downwards.
    if (!BossWarning->GetVisible()) {
        BossWarning->SetVisible(true);
        BossWarning->SetOpacity(0.0f);
    } else if (opacity < kTransparent) {
        WarningStep = -WarningStep;
        BossWarning->SetOpacity(0.0f);
        ++WarningBlinks;
    } else if (opacity > kOpaque) {
        WarningStep = -WarningStep;
        BossWarning->SetOpacity(1.0f);
    }
    // Float steps of 0.05 need not land exactly on 0 or 1, so the tests above use 0.01 and 0.99
    // and snap to the end, which keeps the error from building up.
    BossWarning->SetOpacity(BossWarning->GetOpacity() + WarningStep * kWarningOpacityStep);
}

void LevelBase::DropCardPack(int chance, int x, int y) {
    Quarrow::Layer* layer = ObjectLayer();
    const CardPack* packTemplate = layer ? layer->FindGameObject<CardPack>("CardPackInstance") : nullptr;
    // Drawn on every call, so that the draws that follow do not depend on
    // whether the stage has a pack to drop.
    const int draw = Quarrow::RandomInt(0, 100);
    // A draw equal to the chance still drops: chance 30 accepts a draw of 30 and refuses 31, and
    // 100 accepts every draw.
    if (!packTemplate || draw > chance)
        return;
    Core::SmartPointer<CardPack> pack = packTemplate->Clone();
    if (!pack)
        return;
    pack->RandomizeKind();
    AddAt(*layer, *pack, static_cast<float>(x), static_cast<float>(y));
}

void LevelBase::DropBossCardPack() {
    Quarrow::Layer* layer = ObjectLayer();
    const CardPack* packTemplate = layer ? layer->FindGameObject<CardPack>("CardPackInstance") : nullptr;
    if (!packTemplate)
        return;
    Core::SmartPointer<CardPack> pack = packTemplate->Clone();
    if (!pack)
        return;
    pack->RandomizeKind();
    // Negative because y grows upwards: a draw of 4 falls 4 units a frame.
    pack->VelocityY = -Quarrow::RandomFloat(kBossCardSlowest, kBossCardFastest);
    // A half height of 400 and a pack of 40 give y 350.
    AddAt(*layer, *pack, 0.0f,
          static_cast<float>(HalfScreenHeight - pack->GetFrameHeight(0) - kBossCardMargin));
}

// Removes the two card icons by name; one that is not in the level is skipped, so a call with no
// icons shown has no effect.
void LevelBase::UpdateCardHud() {
    for (const char* icon : {"ID_UI_CARD1", "ID_UI_CARD2"}) {
        if (CardPack* card = FindGameObjectInLevel<CardPack>(icon))
            card->Destroy();
    }
}
