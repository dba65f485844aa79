// The screen templates: fade screens, logos, the main menu, the pause menu
// and the option page. Every frame of these lasts 1 s; buttons have two
// cells, the normal look and the highlighted (or selected) one.

#include "Velmora_TemplateCatalogue.h"

namespace Catalogue {

namespace {

// A one-frame picture, playing and looping.
TemplateRow Picture(const char* name, const char* className, const char* animation, int32_t actor) {
    return TemplateRow::Sheet(name, className, animation, 1, 1, {{1, 1.0f}}, actor);
}

// A two-cell button, stopped on its first cell.
TemplateRow Button(const char* name, const char* className, const char* animation, int32_t actor) {
    return TemplateRow::Sheet(name, className, animation, 2, 1, {{2, 1.0f}}, actor).Stopped().NoLoop();
}

// A radio button of the option page, with its rectangle body.
TemplateRow Radio(const char* name, uint32_t frame) {
    return Button(name, "OptionButton", "Selection1", 44).Body(44, 0, 4.0f, 0).Frame(frame);
}

}  // namespace

const TemplateRow BlackScreen = Picture("UI_BlackScreen", "UI_LoadingScreen", "BLACK_PIXEL", 51).Stopped().NoLoop();
const TemplateRow LoadingScreen = Picture("UI_LoadingScreen", "Quarrow::Sprite", "LOADING_SCREEN", 52);

const TemplateRow QvLogo = Picture("qv_logo", "Logo", "QV_LOGO", 90).Z(0.0f);
const TemplateRow KzLogo = Picture("kz_logo", "Logo", "KZ_LOGO", 91).Z(0.1f);
const TemplateRow XjLogo = Picture("xj_logo", "Logo", "XJ_LOGO", 92).Z(0.2f);

const TemplateRow BackgroundLogo = Picture("BackgroundLogo", "Quarrow::Sprite", "MAINMENU", 53).Z(0.0f);
const TemplateRow BtnStart = Button("BtnStart", "MenuButton", "MENU_START", 54).Scale(0.9f, 0.9f).Z(0.0f);
const TemplateRow BtnExit = Button("BtnExit", "MenuButton", "MENU_EXIT", 55).Scale(0.9f, 0.9f).Z(0.0f);
const TemplateRow BtnHelp = Button("BtnHelp", "MenuButton", "MENU_HELP", 56).Scale(0.9f, 0.9f).Z(0.0f);
const TemplateRow BtnOptions = Button("BtnOptions", "MenuButton", "MENU_OPTION", 57).Scale(0.9f, 0.9f).Z(0.0f);
const TemplateRow BtnCredits = Button("BtnCredits", "MenuButton", "MENU_CREDITS", 58).Scale(0.9f, 0.9f).Z(0.0f);
const TemplateRow CreditsPage = Picture("CreditsPage", "Quarrow::Sprite", "Credits", 59).Z(0.1f);
const TemplateRow HelpPage = TemplateRow::Sheet("HelpPage", "Quarrow::Sprite", "page", 2, 2, {{3, 1.0f}}, 60)
                                 .Stopped()
                                 .NoLoop()
                                 .Z(0.1f);
const TemplateRow BtnPrevious = Button("BtnPrevious", "MenuButton", "BackBtn", 61).Z(0.2f);
const TemplateRow BtnMainMenu = Button("BtnMainMenu", "MenuButton", "MainMenuBtn", 62).Z(0.2f);
const TemplateRow BtnBack = Button("BtnBack", "MenuButton", "CreditsBackBtn", 63).Z(0.2f);
const TemplateRow BtnNext = Button("BtnNext", "MenuButton", "NextBtn", 64).Z(0.2f);

const TemplateRow PauseMenu = Picture("UI_PauseMenu", "UI_PauseMenu", "PauseMenu", 39).Stopped().NoLoop().Z(2.0f);
const TemplateRow PauseBtnResume = Button("PauseBtnResume", "MenuButton", "ResumeBtn", 40).Z(2.1f);
const TemplateRow PauseBtnOption = Button("PauseBtnOption", "MenuButton", "Option", 42).Z(2.1f);
const TemplateRow PauseBtnMenu = Button("PauseBtnMenu", "MenuButton", "menuback", 41).Z(2.1f);
const TemplateRow PauseBtnMenuWithBody = Button("PauseBtnMenu", "MenuButton", "menuback", 41).Body(41, 0, 4.0f, 0).Z(2.1f);

// The option page lies over the pause menu in the stages (z 2.2 and 2.3) and
// at 0.3 and 0.4 in the main menu: the levels place it at their own.
const TemplateRow OptionScreen = Picture("OptionScreen", "UI_OptionMenu", "OptionPage", 43);
const TemplateRow RadioBgmOn = Radio("Radio_BGM_ON", 1);
const TemplateRow RadioBgmOff = Radio("Radio_BGM_OFF", 0);
const TemplateRow RadioSfxOn = Radio("Radio_SFX_ON", 1);
const TemplateRow RadioSfxOff = Radio("Radio_SFX_OFF", 0);
const TemplateRow RadioDspWin = Radio("Radio_DSP_WIN", 0);
const TemplateRow RadioDspFull = Radio("Radio_DSP_FULL", 1);
const TemplateRow BtnOk = Button("BtnOk", "MenuButton", "OKBtn", 45);

}  // namespace Catalogue
