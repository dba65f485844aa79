#include "Velmora_TextScore.h"

CORE_DEFINE_CLASS(TextScore, "TextScore", "Velmora_TextScore")

TextScore::TextScore(const std::string& text, const std::string& fontPath) : Text(text, fontPath) {}

TextScore::TextScore(const TextScore& source)
    : Text(source),
      LosePending(source.LosePending),
      Score(source.Score),
      SkillUses(source.SkillUses),
      WinPending(source.WinPending) {}

TextScore* TextScore::Clone() const { return new ("Velmora_TextScore", __LINE__) TextScore(*this); }

void TextScore::AddScore(int points) { Score += points; }

void TextScore::AddSkillUse() { ++SkillUses; }

void TextScore::ShowResult(bool) {}
