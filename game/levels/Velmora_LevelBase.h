#pragma once
// The level class of the three stages. It carries the stage's play state,
// which the gameplay sprites' gate and the bosses, bullets and card packs
// read, and the fields of the ship, the HUD bars and the background that
// its start and frame steps work on.

#include <cstdint>

#include "Quarrow_Level.h"
#include "Quarrow_Sprite.h"

class EnemyWave;
class Player;

class LevelBase : public Quarrow::Level {
    CORE_DECLARE_CLASS(LevelBase)
public:
    LevelBase();

    // The stages run no script hooks.
    void OnStart() override {}
    void OnEnd() override {}
    void Update(float) override {}

    // The running game's current level when it is a stage; null otherwise.
    static LevelBase* GetCurrent();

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

    // ---- Skills ---------------------------------------------------------------------
    // The ship's ready skill, on a left click.
    void ActivateSkill(Player* ship);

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
    EnemyWave* Wave = nullptr;
    Player* Ship = nullptr;
    int ShipBoundX = 340;
    int ShipBoundY;
    Quarrow::Sprite* Background1 = nullptr;
    Quarrow::Sprite* Background2 = nullptr;
    Quarrow::Sprite* HpBarTop = nullptr;
    int HpBarWidth = 0;
    int HpBarX = 0;
    int PlayHalfWidth = 350;
    uint8_t StarBlaster = 0;
    int StarBlasterVolleys = 0;
    Quarrow::Sprite* BossHpBar = nullptr;
    int BossHpBarWidth = 0;
    int BossHpBarX = 0;
    int BossCardTimer = 0;
    int LevelNumber = 1;
    Quarrow::Sprite* HpBarBottom = nullptr;
    float HpRatio = 0.0f;
    uint8_t HpBarAnimating = 0;
    uint8_t HpBarFalling = 0;
    int WaveDelay = 60;
    uint8_t ShipControl = 0;
    int WarningBlinks = 0;
    int WarningStep = 0;

    // The pause switch of the stages, written by the pause menu together
    // with BSprite::Paused.
    static uint8_t Paused;
};
