#pragma once
// A stage's score and skill count, and the win and lose screens that end it.

#include <cstdint>
#include <string>

#include "Quarrow_Text.h"

class TextScore : public Quarrow::Text {
    CORE_DECLARE_CLASS(TextScore)
public:
    // The registry's factory: no text, the default font.
    TextScore() = default;
    // The text the level content builds.
    TextScore(const std::string& text, const std::string& fontPath);
    // A copy, keeping the name of its source.
    TextScore(const TextScore& source);

    TextScore* Clone() const override;

    void AddScore(int points);
    void AddSkillUse();
    // Shows the win screen (true) or the lose screen (false).
    void ShowResult(bool won);

    // The lose screen is fading in; its numbers are not written yet.
    uint8_t LosePending = 0;
    // The stage's score.
    int Score = 0;
    // Skills used in the stage.
    int SkillUses = 0;
    // The win screen is fading in; its numbers are not written yet.
    uint8_t WinPending = 0;
};
