#pragma once
// A level's black screen: every level change fades out through it and the next
// level fades in from it.

#include <cstdint>
#include <string>
#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

class UI_LoadingScreen : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(UI_LoadingScreen)
public:
    // What the screen is doing; one fade at a time.
    enum class Phase : uint8_t {
        kIdle,             // hidden
        kFadingIn,         // the black becomes transparent, uncovering the level
        kFadingOut,        // the black becomes opaque over the level
        kPictureFadingIn,  // the loading picture becomes opaque over the black
        kSwitchPending,    // the level change is asked for on the next update
    };

    // Per-update opacity steps and the thresholds that end a fade.
    static constexpr float kBlackStep = 0.05f;
    static constexpr float kPictureStep = 0.025f;
    static constexpr float kOpaque = 0.99f;
    static constexpr float kTransparent = 0.01f;

    // The registry's factory: no animations until loaded, no target level.
    UI_LoadingScreen();
    // The object the level content builds.
    explicit UI_LoadingScreen(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy of the picture only: it starts idle, without a target level.
    UI_LoadingScreen(const UI_LoadingScreen& source);

    UI_LoadingScreen* Clone() const override;
    void OnStart() override;
    void Update(float dt) override;

    // Darkens the screen, shows the loading picture and then switches the
    // game to the named level.
    void FadeTo(std::string levelName);
    // Fades the black screen out, showing the level.
    void FadeIn();

    Phase CurrentPhase = Phase::kIdle;
    // The level to go to once the picture is opaque.
    std::string TargetLevel;
    // The loading picture "UI_LoadingScreen" of the same layer; null when the
    // level has none.
    Core::SmartPointer<Quarrow::Sprite> Picture;
    // A fade-in was asked for and has not begun yet.
    uint8_t FadeInRequested = 0;

private:
    void StepPictureFadingIn();
    void StepFadingOut();
    void StepFadeIn();
};
