#pragma once
// A stage's score and skill count, and the win and lose screens that end it.
// During play the screens, texts and buttons are hidden; a result screen
// fades in behind buttons that take clicks at once, and the two numbers are
// written when the screen has become opaque.

#include <cstdint>
#include <string>

#include "Quarrow_Sprite.h"
#include "Quarrow_Text.h"

class MenuButton;

class TextScore : public Quarrow::Text {
    CORE_DECLARE_CLASS(TextScore)
public:
    // The registry's factory: no text, the default font.
    TextScore() = default;
    // The text the level content builds.
    TextScore(const std::string& text, const std::string& fontPath);
    // A copy of the text, keeping the name of its source; it starts at 0 with
    // no screens found.
    TextScore(const TextScore& source);

    TextScore* Clone() const override;
    // Finds and hides the screens, the value text and the buttons.
    void OnStart() override;
    // Fades the pending screen in and writes the numbers once it is opaque.
    void Update(float dt) override;

    void AddScore(int points);
    void AddSkillUse();
    // Shows the win screen (true) or the lose screen (false); a later call
    // decides over an earlier one.
    void ShowResult(bool won);

    // Found by OnStart; null when the stage lacks it.
    Quarrow::Sprite* LoseScreen = nullptr;
    // The lose screen is fading in; its numbers are not written yet.
    uint8_t LosePending = 0;
    // The stage's score.
    int Score = 0;
    // Skills used in the stage.
    int SkillUses = 0;
    Quarrow::Text* ValueText = nullptr;
    Quarrow::Sprite* WinScreen = nullptr;
    // The win screen is fading in; its numbers are not written yet.
    uint8_t WinPending = 0;
    MenuButton* WinMenuButton = nullptr;
    MenuButton* LoseMenuButton = nullptr;
    MenuButton* LoseReplayButton = nullptr;
    MenuButton* WinNextButton = nullptr;

private:
    // Fades the screen in by one step; true once it is opaque.
    static bool FadeIn(Quarrow::Sprite* screen);
    void WriteNumbers();
};
