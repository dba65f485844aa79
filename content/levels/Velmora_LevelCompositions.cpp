// Each level's templates in creation order, at their places. The stages'
// compositions hold the most rows; the start-up level and the main menu
// are short.

#include "Velmora_MyLevelFactory.h"
#include "Velmora_TemplateCatalogue.h"
#include "Velmora_TemplateRows.h"

namespace {

using namespace Catalogue;

std::vector<Placement> LevelIntroComposition() {
    return {
        {QvLogo, 0, 0},
        {KzLogo, 0, 0},
        {XjLogo, 0, 0},
        {BlackScreen, -528, 179, 2.9f},
        {LoadingScreen, 0, 0, 3.0f},
    };
}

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

const std::vector<Placement>& MyLevelFactory::Composition(uint32_t index) {
    static const std::vector<Placement> kEmpty;
    static const std::vector<Placement> kLevels[kLevelCount] = {
        {},
        LevelMainMenuComposition(),
        {},
        {},
        LevelIntroComposition(),
    };
    return index < kLevelCount ? kLevels[index] : kEmpty;
}
