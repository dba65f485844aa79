#pragma once
// The level class of the three stages. It carries the stage's play state,
// which the gameplay sprites' gate and the bosses, bullets and card packs
// read, and runs the stage: the ship's fly-in from below the screen, then
// the ship held under the mouse inside a fixed rectangle, its shots, the
// skill click, the HUD bars and the boss phase, the wave schedule after a
// start delay, the death check and the endless two-piece background.
//
// Every object is found by name in the stage's object layer (layer 1) or
// over the whole level. A stage built without one of them runs on and only
// skips the steps that need it: without its ship it scrolls on and never
// fires.

#include <cstdint>
#include <string>
#include <vector>

#include "Core_Object.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"
#include "Quarrow_Sprite.h"
#include "Velmora_EnemyWave.h"
#include "Velmora_Player.h"

class Enemy;

class LevelBase : public Quarrow::Level {
    CORE_DECLARE_CLASS(LevelBase)
public:
    // One sound every stage loads: the file under Resources/Sounds, the
    // object name the game's other classes find it by, and how it starts.
    struct StageSound {
        const char* file;
        const char* name;
        float volume;
        bool looping;
    };
    // The thirty sounds in loading order: effects first, then the music of
    // all three stages.
    static const std::vector<StageSound>& SoundTable();

    LevelBase();

    void OnStart() override;
    void OnEnd() override {}
    void Update(float dt) override;

    // The running game's current level when it is a stage; null otherwise.
    static LevelBase* GetCurrent();
    // The current stage's screen height; outside a stage the running game's,
    // else the configured one.
    static int CurrentScreenHeight();
    // The stage's object layer; null in a level built without it.
    Quarrow::Layer* ObjectLayer() const;

    // ---- Start -----------------------------------------------------------------------
    // Appends the stage's schedule to the wave.
    void BuildWaves(int levelNumber);
    void SetupPlayer();
    void SetupBackground();
    void LoadSounds();

    // ---- Frame steps -----------------------------------------------------------------
    void ShipEntry();
    void ClampShipTarget();
    void CheckPlayerDeath();
    void Fire();

    // ---- HUD and boss phase ---------------------------------------------------------
    void SetupHud();
    // The ship's HP changed: the bar follows the ship's own ratio.
    void UpdatePlayerHpBar(double hp);
    void AnimateHpBar();
    // The boss took a hit: its bar follows the boss's own ratio.
    void UpdateBossHpBar(float hp);
    void UpdateBoss();
    // A destroyed enemy's card pack, dropped with the chance in percent.
    void DropCardPack(int chance, int x, int y);
    void DropBossCardPack();
    // The stage's boss while it is in the object layer; null otherwise.
    Enemy* FindBoss() const;

    // ---- Skills ---------------------------------------------------------------------
    // Spends the ship's ready skill on a left click: makes the skill's objects
    // around the ship, then empties the cards and counts the use.
    void ActivateSkill(Player* ship);
    // Puts an ice block on every enemy of that name in the object layer.
    void FreezeEnemies(std::string name);
    // Destroys the card icons "ID_UI_CARD1" and "ID_UI_CARD2" where a level
    // has them; the stages show held cards by their indicators instead.
    void UpdateCardHud();

    int ScreenWidth;
    int ScreenHeight;
    int ShipHeight = 0;
    int HalfScreenHeight;
    int TargetX = 0;
    int TargetY = 0;
    // 1 while the stage is played: from OnStart until the ship dies or a
    // boss's death sprite ends the stage.
    uint8_t Playing = 0;
    float ScrollStep = 4.0f;
    Core::SmartPointer<EnemyWave> Wave;
    Core::SmartPointer<Player> Ship;
    int ShipBoundX = 340;
    int ShipBoundY;
    Core::SmartPointer<Quarrow::Sprite> Background1;
    Core::SmartPointer<Quarrow::Sprite> Background2;
    Core::SmartPointer<Quarrow::Sprite> HpBarTop;
    // At least 1, so that an unreadable picture cannot make the bar's step
    // infinite.
    int HpBarWidth = 1;
    int HpBarX = 0;
    int PlayHalfWidth = 350;
    uint8_t StarBlaster = 0;
    int StarBlasterVolleys = 0;
    Core::SmartPointer<Quarrow::Sprite> BossHpBar;
    int BossHpBarWidth = 1;
    int BossHpBarX = 0;
    int BossCardTimer = 0;
    int LevelNumber = 1;
    Core::SmartPointer<Quarrow::Sprite> HpBarBottom;
    float HpRatio = 0.0f;
    uint8_t HpBarAnimating = 0;
    uint8_t HpBarFalling = 0;
    int WaveDelay = 60;
    uint8_t ShipControl = 0;
    int WarningBlinks = 0;
    int WarningStep = 0;
    // The boss warning "UI_BossIncomingText".
    Core::SmartPointer<Quarrow::Sprite> BossWarning;

    // The pause switch of the stages, written by the pause menu together
    // with BSprite::Paused.
    static uint8_t Paused;

    // Star Blaster lasts this many volleys.
    static constexpr int kStarBlasterVolleys = 100;
    // Frames between two boss card packs.
    static constexpr int kBossCardPeriod = 300;

protected:
    // Plays one of the loaded music sounds, found over the whole level.
    void PlayMusic(const char* name) const;
    // Moves two pieces a screen apart down by the step; the first that has
    // gone a whole screen below the centre goes back a screen above it.
    void ScrollPieces(Quarrow::Sprite* first, Quarrow::Sprite* second, float step) const;

private:
    // The ship while it is in play; null without one or once it is being
    // removed.
    Player* LiveShip() const;
    void ReadTarget();
    void PutCursorAtTarget() const;
    void ScrollBackground();
    void BlinkBossWarning();
};
