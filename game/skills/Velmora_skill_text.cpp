#include "Velmora_skill_text.h"

CORE_DEFINE_CLASS(skill_text, "skill_text", "Velmora_skill_text")

skill_text::skill_text(const std::string& text, const std::string& fontPath) : Text(text, fontPath) {}

skill_text::skill_text(const skill_text& source) : Text(source) {}

skill_text* skill_text::Clone() const { return new ("Velmora_skill_text", __LINE__) skill_text(*this); }
