#include "Velmora_UI_LoadingScreen.h"

CORE_DEFINE_CLASS(UI_LoadingScreen, "UI_LoadingScreen", "Velmora_UI_LoadingScreen")

UI_LoadingScreen::UI_LoadingScreen(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Sprite(animations) {}

UI_LoadingScreen::UI_LoadingScreen(const UI_LoadingScreen& source)
    : Sprite(source),
      FadingOut(source.FadingOut),
      TargetLevel(source.TargetLevel),
      SwitchPending(source.SwitchPending),
      PictureFadingIn(source.PictureFadingIn),
      FadeInRequested(source.FadeInRequested),
      FadingIn(source.FadingIn) {}

void UI_LoadingScreen::FadeTo(const std::string&) {}

void UI_LoadingScreen::FadeIn() {}

UI_LoadingScreen* UI_LoadingScreen::Clone() const {
    return new ("Velmora_UI_LoadingScreen", __LINE__) UI_LoadingScreen(*this);
}
