#pragma once
// The name of the skill the held cards make, floating beside the ship. A
// newly formed skill's name shows at full opacity and size, then fades and
// grows a little every frame, also while the game is paused; without a skill
// (or without a ship) it reads "blank" and is hidden.

#include <string>

#include "Quarrow_Text.h"

class skill_text : public Quarrow::Text {
    CORE_DECLARE_CLASS(skill_text)
public:
    // The registry's factory: no text, the default font.
    skill_text() = default;
    // The text the level content builds.
    skill_text(const std::string& text, const std::string& fontPath);
    // A copy, keeping the name of its source.
    skill_text(const skill_text& source);

    skill_text* Clone() const override;
    void Update(float dt) override;

    // The name a skill id shows; "blank" for any id that is not a skill.
    static const std::string& SkillName(int skillId);

    // Offset from the ship before a frame's fade step moves the text.
    static constexpr float ShipOffsetX = -100.0f;
    static constexpr float ShipOffsetY = 10.0f;
    // Per frame while a skill is ready.
    static constexpr float FadeStepOpacity = 0.01f;
    static constexpr float FadeStepScale = 0.001f;
    static constexpr float FadeStepX = -3.0f;

private:
    // One frame of a ready skill's name: shown, fainter, larger, a little left.
    void FadeStep();
    // Hidden "blank" at full opacity and size, so that the next name starts fresh.
    void ShowNoSkill();
};
