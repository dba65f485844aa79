// Each level's templates in creation order, at their places. The stages'
// compositions hold the most rows; the start-up level and the main menu
// are short.

#include "Velmora_MyLevelFactory.h"
#include "Velmora_TemplateCatalogue.h"
#include "Velmora_TemplateRows.h"

namespace {

using namespace Catalogue;

// A row's position here is its index in the factory's templates: CreateTemplates walks the list
// once and stores row i at templates[0][i], so SkillText is entry 0 and GrasslandBackground entry
// 3, and a row inserted higher up shifts every later entry. The camera stands at the origin and
// shows x from -512 to 512 on layer 1, so a position such as x = 550 or x = -1071 lies beyond the
// edge of the opening view. Rows with only two numbers leave the last member of Placement at its
// default.
std::vector<Placement> Level1Composition() {
    return {
        {SkillText, 550, 347},
        {TextScoreFirstStage, 550, 401},
        {TextScoreValue, 600, 401},
        {GrasslandBackground, 0, 0},
        {BlackHoleInstance, 889, -366},
        {Enemy1EliteInstance, 786, 116},
        {TerroristInstance, 875, 115},
        {Enemy1Instance, 699, 118},
        {BulletRedSmallInstance, 709, 13},
        {BulletRedBigInstance, 814, 16},
        {BulletYellowSmallInstance, 710, -21},
        {BulletBlueSmallInstance, 709, -52},
        {BulletYellowBigInstance, 813, -37},
        {BulletBlueBigInstance, 813, -89},
        {LeoNormalInstance, 785, -173},
        {LeoEliteInstance, 858, -174},
        {PlayerInstance, 586, 249},
        {Enemy2Instance, 1017, 254},
        {LeoNormal2Instance, 1090, 262},
        {BossAeriesInstance, 787, 258},
        {FlameInstance, 1086, -345},
        {FireBombInstance, 586, 0},
        {PlayerBulletInstance, 585, 132},
        {TerroristExplosionInstance, 918, 114},
        {PlayerBulletExplodeInstance, 605, 134},
        {BBYExplosionInstance, 866, -36},
        {ComboCircle1, 571, 324},
        {ComboCircle2, 606, 324},
        {AriesDeathInstance, 790, 451},
        {FBExplodeInstance, 665, -193},
        {WaterInstance, 1431, 130},
        {TornadoInstance, 978, -61},
        {ShieldInstance, 607, -96},
        {MeteorInstance, 662, -310},
        {IceInstance, 1044, 128},
        {SteamInstance, 1258, 199},
        {HealInstance, 1299, 44},
        {PlayerDeathInstance, 611, 249},
        {CardPackInstance, 582, 79},
        {BossHPBar, 1, 376},
        {HpLow, 1, 0},
        {PlayerHpBot, 1, -376},
        {SideBorder, 1, 0},
        {BossIncomingText, 14, 449},
        {PlayerHpTop, 1, -376},
        {PauseMenu, 0, 0},
        {PauseBtnResume, 0, -9},
        {PauseBtnMenu, 0, -121},
        {PauseBtnOption, 0, -66},
        {OptionScreen, 0, 0, 2.2f},
        {RadioDspWin, -214, -153, 2.3f},
        {RadioDspFull, 40, -153, 2.3f},
        {BtnOk, 256, -215, 2.3f},
        {RadioBgmOn, -214, 100, 2.3f},
        {RadioBgmOff, 40, 100, 2.3f},
        {RadioSfxOn, -214, -23, 2.3f},
        {RadioSfxOff, 40, -23, 2.3f},
        {ScoreLoseScreen, -1071, -2},
        {ScoreWinScreen, -1044, -27},
        {ScoreWinBtnMenu, 0, -300},
        {ScoreWinBtnNext, 335, -300},
        {ScoreLoseBtnReplay, -325, -302},
        {ScoreLoseBtnMenu, 0, -300},
        {BlackScreen, -564, 339, 4.0f},
        {LoadingScreen, 3, -773, 4.1f},
    };
}

// The three logos share the origin, so only their order and their own template rows tell them
// apart.
std::vector<Placement> LevelIntroComposition() {
    return {
        {QvLogo, 0, 0},
        {KzLogo, 0, 0},
        {XjLogo, 0, 0},
        {BlackScreen, -528, 179, 2.9f},
        {LoadingScreen, 0, 0, 3.0f},
    };
}

// BlackScreen is listed twice on purpose of place and value: each row makes a template of its own,
// here entries 6 and 21. The option rows stand in another order than in Level1Composition, so an
// index found for one level does not carry over to the other.
std::vector<Placement> LevelMainMenuComposition() {
    return {
        {BackgroundLogo, 0, 0},
        {BtnStart, 0, -159},
        {BtnExit, 0, -350},
        {BtnHelp, 0, -259},
        {BtnOptions, 0, -206},
        {BtnCredits, 1, -304},
        {BlackScreen, -596, 25, 0.0f},
        {CreditsPage, 0, 0},
        {HelpPage, 0, 0},
        {BtnPrevious, -448, -352},
        {BtnMainMenu, -1, -352},
        {BtnBack, -462, -352},
        {BtnNext, 462, -352},
        {OptionScreen, 0, 0, 0.3f},
        {RadioBgmOn, -212, 100, 0.4f},
        {RadioBgmOff, 42, 100, 0.4f},
        {RadioSfxOn, -212, -23, 0.4f},
        {RadioSfxOff, 42, -23, 0.4f},
        {RadioDspWin, -212, -153, 0.4f},
        {RadioDspFull, 42, -153, 0.4f},
        {BtnOk, 258, -215, 0.4f},
        {BlackScreen, -562, 303, 2.9f},
        {LoadingScreen, 0, 0, 3.0f},
    };
}

}  // namespace

// The reference stays valid until the program ends, because both possible results are static.
const std::vector<Placement>& MyLevelFactory::Composition(uint32_t index) {
    // Returning a temporary empty list instead would leave the caller with a dangling reference.
    static const std::vector<Placement> kEmpty;
    // Entries follow LevelIndex, which puts the intro last, at 4. Being local, the table is filled
    // on the first call, after the catalogue's namespace-scope rows have been constructed,
    // provided no static initializer calls this.
    static const std::vector<Placement> kLevels[kLevelCount] = {
        Level1Composition(),
        LevelMainMenuComposition(),
        {},
        {},
        LevelIntroComposition(),
    };
    // The index is unsigned, so one comparison covers the range: 4 gives the intro's list, 5 gives
    // kEmpty.
    return index < kLevelCount ? kLevels[index] : kEmpty;
}
