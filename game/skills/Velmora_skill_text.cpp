#include "Velmora_skill_text.h"

#include "Velmora_CardPack.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(skill_text, "skill_text", "Velmora_skill_text")

namespace {

const std::string kBlank = "blank";

struct SkillNameRow {
    int id;
    std::string name;
};

const SkillNameRow kSkillNames[] = {
    {21, "Solar Bomb"},   {22, "Meteor Blast"}, {23, "Blackhole"},     {24, "Galatic Twister"},
    {25, "Gaia Shield"},  {26, "Star Blaster"}, {27, "Luna Healing"},  {28, "Moon Mist"},
    {29, "Cosmic Freeze"}, {30, "Arctic Eruption"},
};

}  // namespace

skill_text::skill_text(const std::string& text, const std::string& fontPath) : Text(text, fontPath) {}

skill_text::skill_text(const skill_text& source) : Text(source) {}

skill_text* skill_text::Clone() const { return new ("Velmora_skill_text", __LINE__) skill_text(*this); }

const std::string& skill_text::SkillName(int skillId) {
    for (const SkillNameRow& row : kSkillNames) {
        if (row.id == skillId)
            return row.name;
    }
    return kBlank;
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
    SetPositionX(GetPositionX() + FadeStepX);
}

void skill_text::ShowNoSkill() {
    if (GetText() != kBlank)
        SetText(kBlank);
    SetOpacity(1.0f);
    SetVisible(false);
    SetScale(1.0f, 1.0f);
}
