// The help pages' words against the game's card and skill tables: every
// skill by the name it shows, what each pair of cards makes, and the keys
// that make the cards.

#include <gtest/gtest.h>

#include <string>

#include "Tools_HelpPages.h"
#include "Velmora_CardRules.h"

namespace {

TEST(HelpPages, TheWordsComeFromTheGamesCardAndSkillTables) {
    const Tools::HelpText& text = Tools::GetHelpText();
    ASSERT_EQ(text.skills.size(), size_t(CardRules::SkillCount));
    for (int id = CardRules::FirstSkill; id <= CardRules::LastSkill; ++id) {
        const Tools::HelpRow& skill = text.skills[size_t(id - CardRules::FirstSkill)];
        EXPECT_EQ(skill.name, CardRules::SkillName(id)) << id;
        EXPECT_FALSE(skill.meaning.empty()) << skill.name << " says nothing of what it does";
    }
    for (int kind = 0; kind < CardRules::KindCount; ++kind) {
        EXPECT_EQ(text.cardKeys[size_t(kind)], std::string(1, CardRules::CardKeys[kind])) << kind;
        for (int other = 0; other < CardRules::KindCount; ++other)
            EXPECT_EQ(text.combinations[size_t(kind)][size_t(other)],
                      CardRules::SkillName(CardRules::ComboSkill(kind, other)))
                << kind << " + " << other;
    }
}

}  // namespace
