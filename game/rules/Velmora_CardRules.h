#pragma once
// The cards and skills as a player learns them: the four card kinds, the key
// that makes a card of each kind, the skill every pair of kinds makes and the
// name each skill shows. Plain data without the engine, so that the resource
// generator draws the help pages from the very tables the game plays by.

namespace CardRules {

// Kinds 0..3, each also the frame that shows its card.
constexpr int KindCount = 4;

// Q, W, E and R place a card of kind 0, 1, 2 and 3 at the ship.
constexpr char CardKeys[KindCount] = {'Q', 'W', 'E', 'R'};

// What two slots that make no skill give.
constexpr int NoCombination = 20;
// The ten skills' ids.
constexpr int FirstSkill = 21;
constexpr int LastSkill = 30;
constexpr int SkillCount = LastSkill - FirstSkill + 1;

// Symmetric: row and column are the two kinds.
constexpr int Combinations[KindCount][KindCount] = {
    {26, 22, 28, 21},
    {22, 25, 27, 23},
    {28, 27, 30, 29},
    {21, 23, 29, 24},
};

// The name each skill shows beside the ship, from FirstSkill on.
constexpr const char* SkillNames[SkillCount] = {
    "Solar Bomb",   "Meteor Blast", "Blackhole", "Galatic Twister", "Gaia Shield",
    "Star Blaster", "Luna Healing", "Moon Mist", "Cosmic Freeze",   "Arctic Eruption",
};

// The skill two card kinds make, whatever their order; NoCombination when
// either kind is not a card (an empty slot).
constexpr int ComboSkill(int kindA, int kindB) {
    if (kindA < 0 || kindA >= KindCount || kindB < 0 || kindB >= KindCount)
        return NoCombination;
    return Combinations[kindA][kindB];
}

// A skill's name; null for any id that is not a skill.
constexpr const char* SkillName(int skillId) {
    return skillId >= FirstSkill && skillId <= LastSkill ? SkillNames[skillId - FirstSkill] : nullptr;
}

}  // namespace CardRules
