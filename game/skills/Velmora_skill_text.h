#pragma once
// The name of the skill the held cards make, shown on the HUD.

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
};
