#pragma once
// The three help pages of the main menu: the controls, the card table and
// the skills. Their words come from the game's own card and skill tables
// wherever the game has one, so that the pages cannot tell a player
// something the game does not do.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Tools_Canvas.h"
#include "Velmora_CardRules.h"

namespace Tools {

constexpr int32_t kHelpPageCount = 3;

// One line of a two-column list: what is pressed or named, and what it does.
struct HelpRow {
    std::string name;
    std::string meaning;
};

struct HelpText {
    // Page 1: the input and what it does, in a stage and on the main menu.
    std::vector<HelpRow> stageControls;
    std::vector<HelpRow> menuControls;
    // Page 2: the key that makes a card of each kind, and the name of the
    // skill each pair of kinds makes (row and column are the two kinds).
    std::array<std::string, CardRules::KindCount> cardKeys;
    std::array<std::array<std::string, CardRules::KindCount>, CardRules::KindCount> combinations;
    // Page 3: every skill by the name it shows, in the order of its id.
    std::vector<HelpRow> skills;
};

const HelpText& GetHelpText();

// Draws the words and cards of help page number page (0 to 2) over the
// page's background, whose top-left corner is at (x, y).
void PaintHelpPage(int32_t page, int32_t x, int32_t y, int32_t width, Rgba baseColor, LabelFonts& fonts,
                   Canvas& canvas);

}  // namespace Tools
