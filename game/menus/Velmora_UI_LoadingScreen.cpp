#include "Velmora_UI_LoadingScreen.h"

#include <utility>

#include "Gui_HUD.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(UI_LoadingScreen, "UI_LoadingScreen", "Velmora_UI_LoadingScreen")

namespace {

// The screen covers the whole 1024 x 768 view whatever the resolution.
constexpr float kCoverWidth = 1024.0f;
constexpr float kCoverHeight = 768.0f;

}  // namespace

UI_LoadingScreen::UI_LoadingScreen() = default;

UI_LoadingScreen::UI_LoadingScreen(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Sprite(animations), TargetLevel("LevelMainMenu") {}

UI_LoadingScreen::UI_LoadingScreen(const UI_LoadingScreen& source) : Sprite(source) {}

UI_LoadingScreen* UI_LoadingScreen::Clone() const {
    return new ("Velmora_UI_LoadingScreen", __LINE__) UI_LoadingScreen(*this);
}

void UI_LoadingScreen::OnStart() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Quarrow::Layer* objectLayer = level ? level->GetLayer(1) : nullptr;
    Picture = objectLayer ? objectLayer->FindGameObject<Quarrow::Sprite>("UI_LoadingScreen") : nullptr;
    if (Picture) {
        Picture->SetVisible(false);
        Picture->SetOpacity(0.0f);
        Picture->SetPositionXY(0.0f, 0.0f);
    }
    // A fade-in asked for before the level's objects started survives this.
    SetVisible(false);
    SetOpacity(0.0f);
    SetPositionXY(0.0f, 0.0f);
    SetScale(kCoverWidth, kCoverHeight);
}

void UI_LoadingScreen::Update(float) {
    // The level change goes one phase at a time; the fade-in follows its own
    // request.
    switch (CurrentPhase) {
    case Phase::kSwitchPending:
        CurrentPhase = Phase::kIdle;
        if (Velmora* game = Velmora::GetGame())
            game->GoToLevel(TargetLevel);
        break;
    case Phase::kPictureFadingIn:
        StepPictureFadingIn();
        break;
    case Phase::kFadingOut:
        StepFadingOut();
        break;
    case Phase::kIdle:
    case Phase::kFadingIn:
        break;
    }
    StepFadeIn();
}

void UI_LoadingScreen::StepPictureFadingIn() {
    if (!Picture || Picture->GetOpacity() > kOpaque) {
        CurrentPhase = Phase::kSwitchPending;
        if (Picture)
            Picture->SetOpacity(1.0f);
        return;
    }
    Picture->SetOpacity(Picture->GetOpacity() + kPictureStep);
}

void UI_LoadingScreen::StepFadingOut() {
    if (GetOpacity() <= kOpaque) {
        SetOpacity(GetOpacity() + kBlackStep);
        return;
    }
    SetOpacity(1.0f);
    // Without a loading picture the black alone covers the change.
    if (!Picture) {
        CurrentPhase = Phase::kSwitchPending;
        return;
    }
    CurrentPhase = Phase::kPictureFadingIn;
    Picture->SetVisible(true);
}

void UI_LoadingScreen::StepFadeIn() {
    if (FadeInRequested) {
        // A visible screen that is already nearly clear keeps the request waiting.
        if (GetVisible() && GetOpacity() <= kTransparent)
            return;
        FadeInRequested = 0;
        // A level change under way goes on: the screen is leaving the level.
        if (CurrentPhase != Phase::kIdle && CurrentPhase != Phase::kFadingIn)
            return;
        SetVisible(true);
        SetOpacity(1.0f);
        CurrentPhase = Phase::kFadingIn;
        return;
    }
    if (CurrentPhase != Phase::kFadingIn)
        return;
    if (GetOpacity() < kTransparent) {
        CurrentPhase = Phase::kIdle;
        SetVisible(false);
        return;
    }
    SetOpacity(GetOpacity() - kBlackStep);
}

void UI_LoadingScreen::FadeTo(std::string levelName) {
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(false);
    SetVisible(true);
    SetOpacity(0.0f);
    TargetLevel = std::move(levelName);
    // A running fade-in gives way: both fades at once would hold the black
    // near 0.05 and the change would never come.
    FadeInRequested = 0;
    // Once the picture fades in, the change goes on to the newest name.
    if (CurrentPhase != Phase::kPictureFadingIn && CurrentPhase != Phase::kSwitchPending)
        CurrentPhase = Phase::kFadingOut;
}

void UI_LoadingScreen::FadeIn() {
    FadeInRequested = 1;
    SetVisible(true);
    SetOpacity(1.0f);
}
