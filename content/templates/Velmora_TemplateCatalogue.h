#pragma once
// The catalogue of template kinds, one row each, as the levels' compositions
// place them. Rows hold what a kind is in every level that has it; a kind
// that differs between levels in more than its place has a row per form.

#include "Velmora_TemplateRows.h"

namespace Catalogue {

// Fade screens: every level's black screen and loading picture.
extern const TemplateRow BlackScreen;
extern const TemplateRow LoadingScreen;

// The start-up level's logos.
extern const TemplateRow QvLogo;
extern const TemplateRow KzLogo;
extern const TemplateRow XjLogo;

// The main menu's own templates.
extern const TemplateRow BackgroundLogo;
extern const TemplateRow BtnStart;
extern const TemplateRow BtnExit;
extern const TemplateRow BtnHelp;
extern const TemplateRow BtnOptions;
extern const TemplateRow BtnCredits;
extern const TemplateRow CreditsPage;
extern const TemplateRow HelpPage;
extern const TemplateRow BtnPrevious;
extern const TemplateRow BtnMainMenu;
extern const TemplateRow BtnBack;
extern const TemplateRow BtnNext;

// The pause menu of the stages; its menu button has a body in the second
// stage only.
extern const TemplateRow PauseMenu;
extern const TemplateRow PauseBtnResume;
extern const TemplateRow PauseBtnOption;
extern const TemplateRow PauseBtnMenu;
extern const TemplateRow PauseBtnMenuWithBody;

// The option page of the main menu and the stages.
extern const TemplateRow OptionScreen;
extern const TemplateRow RadioBgmOn;
extern const TemplateRow RadioBgmOff;
extern const TemplateRow RadioSfxOn;
extern const TemplateRow RadioSfxOff;
extern const TemplateRow RadioDspWin;
extern const TemplateRow RadioDspFull;
extern const TemplateRow BtnOk;

// The ship's side.
extern const TemplateRow PlayerInstance;
extern const TemplateRow FireBombInstance;
extern const TemplateRow PlayerBulletInstance;
extern const TemplateRow PlayerBulletExplodeInstance;
extern const TemplateRow ComboCircle1;
extern const TemplateRow ComboCircle2;
extern const TemplateRow FBExplodeInstance;
extern const TemplateRow PlayerDeathInstance;
extern const TemplateRow CardPackInstance;

// Skills; the second stage's steam has no body.
extern const TemplateRow BlackHoleInstance;
extern const TemplateRow FlameInstance;
extern const TemplateRow WaterInstance;
extern const TemplateRow TornadoInstance;
extern const TemplateRow ShieldInstance;
extern const TemplateRow MeteorInstance;
extern const TemplateRow IceInstance;
extern const TemplateRow SteamInstance;
extern const TemplateRow SteamInstanceWithoutBody;
extern const TemplateRow HealInstance;

// The first enemies, the first boss and the blasts.
extern const TemplateRow Enemy1Instance;
extern const TemplateRow Enemy1EliteInstance;
extern const TemplateRow Enemy2Instance;
extern const TemplateRow TerroristInstance;
extern const TemplateRow LeoNormalInstance;
extern const TemplateRow LeoNormal2Instance;
extern const TemplateRow LeoEliteInstance;
extern const TemplateRow BossAeriesInstance;
extern const TemplateRow TerroristExplosionInstance;
extern const TemplateRow BBYExplosionInstance;
extern const TemplateRow AriesDeathInstance;

// Coloured bullets.
extern const TemplateRow BulletRedSmallInstance;
extern const TemplateRow BulletRedBigInstance;
extern const TemplateRow BulletYellowSmallInstance;
extern const TemplateRow BulletBlueSmallInstance;
extern const TemplateRow BulletYellowBigInstance;
extern const TemplateRow BulletBlueBigInstance;

// HUD, texts and result screens; the score text starts as "0" in the first
// stage and "Score:" in the others.
extern const TemplateRow BossHPBar;
extern const TemplateRow HpLow;
extern const TemplateRow PlayerHpBot;
extern const TemplateRow SideBorder;
extern const TemplateRow BossIncomingText;
extern const TemplateRow PlayerHpTop;
extern const TemplateRow ScoreLoseScreen;
extern const TemplateRow ScoreWinScreen;
extern const TemplateRow ScoreWinBtnMenu;
extern const TemplateRow ScoreWinBtnNext;
extern const TemplateRow ScoreLoseBtnReplay;
extern const TemplateRow ScoreLoseBtnMenu;
extern const TemplateRow SkillText;
extern const TemplateRow TextScoreFirstStage;
extern const TemplateRow TextScoreLaterStages;
extern const TemplateRow TextScoreValue;

// Each stage's background; the third stage also has a mist over it.
extern const TemplateRow GrasslandBackground;
extern const TemplateRow ArenalandBackground;
extern const TemplateRow VolcanolandBackground;
extern const TemplateRow MistInstance;

// Arrows of the later stages and the third boss's own bullets: its yellow
// bullets and arrow are the coloured ones again under names of their own.
extern const TemplateRow BulletArrowGreenInstance;
extern const TemplateRow BulletArrowRedInstance;
extern const TemplateRow BulletArrowBlueInstance;
extern const TemplateRow BulletArrowYellowInstance;
extern const TemplateRow BulletBossArrowInstance;
extern const TemplateRow GemeniBulletYellowBigInstance;
extern const TemplateRow GemeniBulletYellowSmallInstance;
extern const TemplateRow GemeniBulletArrowYellowInstance;
extern const TemplateRow ExplodingBigBulletInstance;
extern const TemplateRow ExplodingArrowInstance;

// Enemies of the later stages and their deaths; the Sagi death has a body
// in the third stage only.
extern const TemplateRow ScorpioInstance;
extern const TemplateRow ScorpioEliteInstance;
extern const TemplateRow SagiInstance;
extern const TemplateRow Sagi2Instance;
extern const TemplateRow SagiEliteInstance;
extern const TemplateRow Pisces1Instance;
extern const TemplateRow Pisces2Instance;
extern const TemplateRow PiscesEliteInstance;
extern const TemplateRow SagiDeathInstance;
extern const TemplateRow SagiDeathInstanceWithoutBody;
extern const TemplateRow SagiEliteDeathInstance;
extern const TemplateRow ScorpioDeathInstance;
extern const TemplateRow ScorpioEliteDeathInstance;
extern const TemplateRow Pisces1DeathInstance;
extern const TemplateRow Pisces2DeathInstance;
extern const TemplateRow PiscesEliteDeathInstance;

// The later bosses, the third boss's clone and their deaths.
extern const TemplateRow BossTaurusInstance;
extern const TemplateRow TaurusDeathInstance;
extern const TemplateRow BossGemeniInstance;
extern const TemplateRow CloneGemeniInstance;
extern const TemplateRow GemeniDeathInstance;

}  // namespace Catalogue
