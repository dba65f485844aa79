// The stages' templates: the ship's side, the skills, the first enemies and
// boss, the coloured bullets, the HUD and the result screens. Each row holds
// in every stage that has the kind; the stages place them.

#include "Velmora_TemplateCatalogue.h"

namespace Catalogue {

namespace {

// The same with a body on its own actor.
TemplateRow Bodied(const char* name, const char* className, const char* animation, int32_t columns, int32_t rows,
                   std::vector<FrameRun> times, int32_t actor, int type, float thickness, int updateOnIdle) {
    // The one actor number goes in twice, as the sprite's actor index and as the index of the
    // body's collision actor, so the two can't drift apart. The frame runs come by value and are
    // moved on, which saves a copy of the vector.
    return TemplateRow::Sheet(name, className, animation, columns, rows, std::move(times), actor)
        .Body(actor, type, thickness, updateOnIdle);
}

// The path must begin with a backslash: CreateText appends it straight to the game directory and
// puts no separator between them.
const char* const kDefaultFont = "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
const char* const kDefaultFont0 = "\\Resources\\Fonts\\DefaultFont0\\DefaultFont0";

}  // namespace

// ---- The ship's side -------------------------------------------------------------------

const TemplateRow PlayerInstance =
    Bodied("PlayerInstance", "Player", "PLAYER", 5, 4, {{20, 0.001f}}, 13, 1, 8.0f, 0).Z(0.2f);
// A single cell shown for 1 s. The last argument ends up in SetUpdateOnIdle: 1 here and for the
// bullet below, 0 for the player.
const TemplateRow FireBombInstance =
    Bodied("FireBombInstance", "FireBomb", "FIREBOMB", 1, 1, {{1, 1.0f}}, 16, 1, 8.0f, 1).Z(0.3f);
const TemplateRow PlayerBulletInstance =
    Bodied("PlayerBulletInstance", "PlayerBullet", "PLAYER_BULLET", 1, 1, {{1, 1.0f}}, 17, 1, 8.0f, 1).Z(0.3f);
// Nine cells of 0.02 s make a blast of 0.18 s. It is created stopped, so it rests on its first
// cell until something plays it, and it then runs once. No body.
const TemplateRow PlayerBulletExplodeInstance =
    TemplateRow::Sheet("PlayerBulletExplodeInstance", "PlayerBulletExplode", "PLAYER_BULLET_EXPLODE", 3, 3, {{9, 0.02f}}, 19)
        .Stopped()
        .NoLoop()
        .Z(0.3f);
// Both circles use the same sheet and actor 21, and differ in name and class alone. A change to
// the sheet's grid has to be made in both rows.
const TemplateRow ComboCircle1 =
    TemplateRow::Sheet("ComboCircle1", "ComboCircle1", "COMBOCIRCLE", 2, 2, {{4, 1.0f}}, 21).Scale(0.3f, 0.3f).Z(0.3f);
const TemplateRow ComboCircle2 =
    TemplateRow::Sheet("ComboCircle2", "ComboCircle2", "COMBOCIRCLE", 2, 2, {{4, 1.0f}}, 21).Scale(0.3f, 0.3f).Z(0.3f);
// The run counts the cells in use, not the grid: 14 of the 16 cells, at 0.02 s each, give 0.28 s.
// Raising it to 16 would also play the last two cells.
const TemplateRow FBExplodeInstance =
    Bodied("FBExplodeInstance", "FBExplosion", "FB_EXPLODE", 4, 4, {{14, 0.02f}}, 23, 1, 8.0f, 1)
        .Stopped()
        .NoLoop()
        .Z(0.4f);
// Flipping both ways amounts to turning the picture by 180 degrees. 21 of the 25 cells play, for
// 0.42 s.
const TemplateRow PlayerDeathInstance =
    TemplateRow::Sheet("PlayerDeathInstance", "PlayerDeath", "PLAYER_DEATH", 5, 5, {{21, 0.02f}}, 31)
        .Stopped()
        .NoLoop()
        .FlipHorizontal()
        .FlipVertical()
        .Z(0.9f);
// Stopped on the first of four cells, so the cell shown changes only when code picks another or
// plays the sheet.
const TemplateRow CardPackInstance =
    Bodied("CardPackInstance", "CardPack", "CARD_PACK", 2, 2, {{4, 1.0f}}, 32, 1, 8.0f, 0).Stopped().NoLoop().Z(0.9f);

// ---- Skills ---------------------------------------------------------------------------

const TemplateRow BlackHoleInstance =
    Bodied("BlackHoleInstance", "BlackHole", "BLACKHOLE2", 6, 6, {{1, 0.2f}, {30, 0.1f}}, 1, 1, 8.0f, 0)
        .NoLoop()
        .Z(0.1f);
// Flipped top to bottom only, unlike the ship's death, which is flipped both ways.
const TemplateRow FlameInstance =
    Bodied("FlameInstance", "Flame", "FLAME", 1, 1, {{1, 1.0f}}, 15, 1, 8.0f, 0).FlipVertical().Z(0.3f);
// Collision type 0 goes with thickness 4 here, where the rows around it have type 1 and 8. 35 of
// 36 cells at 0.02 s last 0.7 s.
const TemplateRow WaterInstance =
    Bodied("WaterInstance", "Water", "WATERWAVE", 6, 6, {{35, 0.02f}}, 24, 0, 4.0f, 0).Stopped().NoLoop().Z(0.4f);
const TemplateRow TornadoInstance =
    Bodied("TornadoInstance", "Tornado", "TORNADO", 6, 6, {{36, 0.05f}}, 25, 1, 8.0f, 0).Z(0.4f);
// Three of the four cells are used, and as the row is stopped they don't advance by themselves.
const TemplateRow ShieldInstance =
    Bodied("ShieldInstance", "Shield", "SHIELD", 2, 2, {{3, 1.0f}}, 26, 1, 8.0f, 0).Stopped().NoLoop().Z(0.4f);
// The full sheet of 36 cells at 0.02 s is one pass of 0.72 s.
const TemplateRow MeteorInstance =
    Bodied("MeteorInstance", "Meteor", "METEOR", 6, 6, {{36, 0.02f}}, 27, 1, 8.0f, 0).Stopped().NoLoop().Z(0.4f);
// Without a body the actor number is still needed: CreateSprite sets it as the sprite's actor
// index whether or not there is a body. 22 cells of 0.05 s last 1.1 s.
const TemplateRow IceInstance =
    TemplateRow::Sheet("IceInstance", "Ice", "ICE", 5, 5, {{22, 0.05f}}, 28).Stopped().NoLoop().Z(0.5f);
const TemplateRow SteamInstance =
    Bodied("SteamInstance", "Steam", "STEAM", 6, 5, {{30, 0.025f}}, 29, 0, 4.0f, 0).Z(0.5f);
// Shares name, class and sheet with the row above and lacks only the body. As both make a template
// called SteamInstance, a level should place one or the other, and a change to the sheet or its
// timing belongs in both.
const TemplateRow SteamInstanceWithoutBody = TemplateRow::Sheet("SteamInstance", "Steam", "STEAM", 6, 5, {{30, 0.025f}}, 29).Z(0.5f);
// 35 of 36 cells at 0.03 s, a single pass of 1.05 s.
const TemplateRow HealInstance =
    TemplateRow::Sheet("HealInstance", "Heal", "HEAL", 6, 6, {{35, 0.03f}}, 30).Stopped().NoLoop().Z(0.5f);

// ---- The first enemies, the first boss and the blasts ------------------------------------

const TemplateRow Enemy1Instance =
    Bodied("Enemy1Instance", "Enemy1", "ENEMY1", 1, 1, {{1, 0.01f}}, 4, 1, 8.0f, 1).Stopped().NoLoop().Z(0.2f);
const TemplateRow Enemy1EliteInstance =
    Bodied("Enemy1EliteInstance", "Enemy1Elite", "ELITE1", 1, 1, {{1, 1.0f}}, 2, 1, 8.0f, 1).Z(0.2f);
// Reuses the sheet and actor 4 of Enemy1Instance under its own class, with a body of thickness 4
// instead of 8.
const TemplateRow Enemy2Instance =
    Bodied("Enemy2Instance", "Enemy2", "ENEMY1", 1, 1, {{1, 0.01f}}, 4, 1, 4.0f, 1).Stopped().NoLoop().Z(0.2f);
const TemplateRow TerroristInstance =
    Bodied("TerroristInstance", "Terrorist", "TERRORIST", 1, 1, {{1, 1.0f}}, 3, 1, 8.0f, 1).Z(0.2f);
// 59 of the 64 cells at 0.01 s loop every 0.59 s.
const TemplateRow LeoNormalInstance =
    Bodied("LeoNormalInstance", "LeoNormal", "LEO_NORMAL", 8, 8, {{59, 0.01f}}, 11, 1, 8.0f, 0).Z(0.2f);
// The same sheet, timing and actor 11 as LeoNormalInstance; the body differs, with thickness 4 for
// 8 and idle updates on.
const TemplateRow LeoNormal2Instance =
    Bodied("LeoNormal2Instance", "LeoNormal2", "LEO_NORMAL", 8, 8, {{59, 0.01f}}, 11, 1, 4.0f, 1).Z(0.2f);
// This sheet has 60 cells in use, one more than the normal Leo's, so the two counts must not be
// made equal.
const TemplateRow LeoEliteInstance =
    Bodied("LeoEliteInstance", "LeoElite", "LEO_ELITE", 8, 8, {{60, 0.01f}}, 12, 1, 8.0f, 0).Z(0.2f);
// The class name has to match the key in the sprite class map letter for letter, so it stays
// "BossAeries" although the sheet is spelled ARIES_BOSS.
const TemplateRow BossAeriesInstance =
    Bodied("BossAeriesInstance", "BossAeries", "ARIES_BOSS", 4, 4, {{15, 0.05f}}, 14, 1, 8.0f, 1)
        .Stopped()
        .NoLoop()
        .Z(0.3f);
// A blast with a body, unlike BBYExplosionInstance below. 36 cells of 0.01 s last 0.36 s.
const TemplateRow TerroristExplosionInstance =
    Bodied("TerroristExplosionInstance", "TerroristExplosion", "TERRORIST_EXPLODE", 6, 6, {{36, 0.01f}}, 18, 1, 8.0f, 1)
        .Stopped()
        .NoLoop()
        .Z(0.3f);
const TemplateRow BBYExplosionInstance =
    TemplateRow::Sheet("BBYExplosionInstance", "BBYExplosion", "BBY_EXPLOSION", 3, 2, {{6, 0.01f}}, 20).Stopped().NoLoop().Z(0.3f);
// 61 of 64 cells at 0.03 s, about 1.83 s, played once when started.
const TemplateRow AriesDeathInstance =
    Bodied("AriesDeathInstance", "Aries_death", "ARIES_DEATH", 8, 8, {{61, 0.03f}}, 22, 0, 4.0f, 0)
        .Stopped()
        .NoLoop()
        .Z(0.3f);

// ---- Coloured bullets -----------------------------------------------------------------

const TemplateRow BulletRedSmallInstance =
    Bodied("BulletRedSmallInstance", "BulletRedSmall", "BULLET_RED_SMALL", 1, 1, {{1, 1.0f}}, 5, 1, 8.0f, 0).Z(0.2f);
// The six bullet rows are alike but for name, class, sheet and actor, which runs from 5 to 10 in
// the order they stand here.
const TemplateRow BulletRedBigInstance =
    Bodied("BulletRedBigInstance", "BulletRedBig", "BULLET_RED_BIG", 1, 1, {{1, 1.0f}}, 6, 1, 8.0f, 0).Z(0.2f);
const TemplateRow BulletYellowSmallInstance =
    Bodied("BulletYellowSmallInstance", "BulletYellowSmall", "BULLET_YELLOW_SMALL", 1, 1, {{1, 1.0f}}, 7, 1, 8.0f, 0)
        .Z(0.2f);
const TemplateRow BulletBlueSmallInstance =
    Bodied("BulletBlueSmallInstance", "BulletBlueSmall", "BULLET_BLUE_SMALL", 1, 1, {{1, 1.0f}}, 8, 1, 8.0f, 0)
        .Z(0.2f);
const TemplateRow BulletYellowBigInstance =
    Bodied("BulletYellowBigInstance", "BulletYellowBig", "BULLET_YELLOW_BIG", 1, 1, {{1, 1.0f}}, 9, 1, 8.0f, 0)
        .Z(0.2f);
const TemplateRow BulletBlueBigInstance =
    Bodied("BulletBlueBigInstance", "BulletBlueBig", "BULLET_BLUE_BIG", 1, 1, {{1, 1.0f}}, 10, 1, 8.0f, 0).Z(0.2f);

// ---- HUD, texts and result screens ------------------------------------------------------

const TemplateRow BossHPBar = TemplateRow::Sheet("UI_BossHPBar", "Quarrow::Sprite", "BOSS_HP_BAR", 2, 1, {{2, 1.0f}}, 33)
                                  .Stopped()
                                  .NoLoop()
                                  .Z(1.0f);
// Created invisible but playing, so making it visible is enough to show it.
const TemplateRow HpLow = TemplateRow::Sheet("UI_HpLow", "Quarrow::Sprite", "HPLOW", 1, 1, {{1, 0.1f}}, 34).Hidden().Z(1.0f);
// The one row of this section with a body, and it is made only where the caller has collision
// authority.
const TemplateRow PlayerHpBot =
    Bodied("UI_PlayerHpBot", "Quarrow::Sprite", "PLAYER_HP_BOT", 1, 1, {{1, 1.0f}}, 35, 0, 4.0f, 0).Z(1.0f);
const TemplateRow SideBorder = TemplateRow::Sheet("SideBorder", "Quarrow::Sprite", "UI_BORDER", 1, 1, {{1, 1.0f}}, 36).Z(1.0f);
const TemplateRow BossIncomingText =
    TemplateRow::Sheet("UI_BossIncomingText", "Quarrow::Sprite", "BOSS_INCOMING_TEXT", 1, 1, {{1, 1.0f}}, 37).Z(1.0f);
// At 1.1 it lies over the bottom part of the bar, which is at 1.0.
const TemplateRow PlayerHpTop =
    TemplateRow::Sheet("UI_PlayerHpTop", "Quarrow::Sprite", "PLAYER_HP_TOP", 1, 1, {{1, 1.0f}}, 38).Z(1.1f);
// The result screens at 2.7 lie over the pause menu and option page, and their buttons and score
// texts at 2.8 lie over them.
const TemplateRow ScoreLoseScreen =
    TemplateRow::Sheet("UI_ScoreLoseScreen", "Quarrow::Sprite", "LOSE_SCREEN", 1, 1, {{1, 1.0f}}, 46).Z(2.7f);
const TemplateRow ScoreWinScreen =
    TemplateRow::Sheet("UI_ScoreWinScreen", "Quarrow::Sprite", "WIN_SCREEN", 1, 1, {{1, 1.0f}}, 47).Z(2.7f);
const TemplateRow ScoreWinBtnMenu =
    TemplateRow::Sheet("UI_ScoreWinBtnMenu", "MenuButton", "BUTTON_MENU", 2, 1, {{2, 1.0f}}, 48).Stopped().NoLoop().Z(2.8f);
const TemplateRow ScoreWinBtnNext =
    TemplateRow::Sheet("UI_ScoreWinBtnNext", "MenuButton", "BUTTON_NEXT_LEVEL", 2, 1, {{2, 1.0f}}, 49).Stopped().NoLoop().Z(2.8f);
const TemplateRow ScoreLoseBtnReplay =
    TemplateRow::Sheet("UI_ScoreLoseBtnReplay", "MenuButton", "BUTTON_REPLAY", 2, 1, {{2, 1.0f}}, 50).Stopped().NoLoop().Z(2.8f);
// Same picture and actor 48 as the win screen's menu button; the name alone tells the two apart.
const TemplateRow ScoreLoseBtnMenu =
    TemplateRow::Sheet("UI_ScoreLoseBtnMenu", "MenuButton", "BUTTON_MENU", 2, 1, {{2, 1.0f}}, 48).Stopped().NoLoop().Z(2.8f);

// The arguments are name, class, font and starting text. This is the one row here that uses the
// second font.
const TemplateRow SkillText = TemplateRow::Text("skill", "skill_text", kDefaultFont0, "MyText").Z(1.0f);
const TemplateRow TextScoreFirstStage = TemplateRow::Text("TextScore", "TextScore", kDefaultFont, "0").Z(2.8f);
// Carries the same name as the first stage's row, so code that looks for "TextScore" finds either
// form. The label here needs TextScoreValue to show the number beside it.
const TemplateRow TextScoreLaterStages = TemplateRow::Text("TextScore", "TextScore", kDefaultFont, "Score:").Z(2.8f);
const TemplateRow TextScoreValue = TemplateRow::Text("TextScoreValue", "Quarrow::Text", kDefaultFont, "0").Z(2.8f);

// ---- The first stage's background ---------------------------------------------------------

const TemplateRow GrasslandBackground =
    TemplateRow::Sheet("BackgroundInstance", "Quarrow::Sprite", "BG_GRASSLAND", 1, 1, {{1, 1.0f}}, 0).Z(0.0f);

}  // namespace Catalogue
