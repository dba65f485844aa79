/*
 * Shows the name of the skill that the ship's two cards form. Update follows the ship, asks
 * CardPack for the combined skill, and either runs one fade step or returns to the hidden blank
 * state. Only that blank state resets opacity and scale, so a fade is counted from the last frame
 * without a skill.
 */
#include "Velmora_skill_text.h"

#include <iterator>
#include <vector>

#include "Velmora_CardPack.h"
#include "Velmora_CardRules.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(skill_text, "skill_text", "Velmora_skill_text")

namespace {

const std::string kBlank = "blank";

}  // namespace

skill_text::skill_text(const std::string& text, const std::string& fontPath) : Text(text, fontPath) {}

skill_text::skill_text(const skill_text& source) : Text(source) {}

skill_text* skill_text::Clone() const { return new ("Velmora_skill_text", __LINE__) skill_text(*this); }

const std::string& skill_text::SkillName(int skillId) {
    // Made once: the text compares its own with the name every frame.
    static const std::vector<std::string> kNames(std::begin(CardRules::SkillNames), std::end(CardRules::SkillNames));
    // Turns away ids without a name before the subtraction below, which would otherwise index
    // outside the list.
    if (!CardRules::SkillName(skillId))
        return kBlank;
    return kNames[static_cast<size_t>(skillId - CardRules::FirstSkill)];
}

void skill_text::Update(float) {
    if (IsDestroyRequested())
        return;
    // Runs while paused too: no gate applies to a text.
    const Player* ship = FindGameObjectInLevel<Player>(ID_Player);
    if (!ship) {
        ShowNoSkill();
        return;
    }
    SetPositionXY(ship->GetPositionX() + ShipOffsetX, ship->GetPositionY() + ShipOffsetY);
    const int skill = CardPack::GetComboSkill(ship->Card1, ship->Card2);
    if (skill >= CardPack::FirstSkill && skill <= CardPack::LastSkill) {
        const std::string& name = SkillName(skill);
        // Sets the text only when it differs, not on every frame.
        if (GetText() != name)
            SetText(name);
        FadeStep();
    } else {
        ShowNoSkill();
    }
}

void skill_text::FadeStep() {
    SetVisible(true);
    SetOpacity(GetOpacity() - FadeStepOpacity);
    const float scale = GetScaleX() + FadeStepScale;
    SetScale(scale, scale);
    // Does not add up over frames: Update first puts the text back at the ship's offset, so it is
    // drawn 103 units left of the ship each time.
    SetPositionX(GetPositionX() + FadeStepX);
}

void skill_text::ShowNoSkill() {
    if (GetText() != kBlank)
        SetText(kBlank);
    SetOpacity(1.0f);
    SetVisible(false);
    SetScale(1.0f, 1.0f);
}
