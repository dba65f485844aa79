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

}  // namespace Catalogue
