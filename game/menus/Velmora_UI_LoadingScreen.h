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
    // The registry's factory: no animations until loaded.
    UI_LoadingScreen() = default;
    // The object the level content builds.
    explicit UI_LoadingScreen(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A copy, keeping the name of its source.
    UI_LoadingScreen(const UI_LoadingScreen& source);

    UI_LoadingScreen* Clone() const override;

    // Darkens the screen, shows the loading picture and then switches the
    // game to the named level.
    void FadeTo(const std::string& levelName);
    // Fades the black screen out, showing the level.
    void FadeIn();

    // The black screen is becoming opaque.
    uint8_t FadingOut = 0;
    // The level to go to once the screen is black.
    std::string TargetLevel = "LevelMainMenu";
    // The level change is asked for on the next frame.
    uint8_t SwitchPending = 0;
    // The loading picture is becoming opaque over the black.
    uint8_t PictureFadingIn = 0;
    // A fade-in was asked for and has not begun yet.
    uint8_t FadeInRequested = 0;
    // The black screen is becoming transparent.
    uint8_t FadingIn = 0;
};
