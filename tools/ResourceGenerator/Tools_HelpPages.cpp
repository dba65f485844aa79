/*
 * Builds the words of the three help pages and draws them on a canvas. PaintHelpPage is the way
 * in: it paints the title, bundles position, colours, fonts and canvas into a PageArea and hands
 * that with the shared HelpText to one painter per page. Keys, skill names and card combinations
 * are read from CardRules, while the control lines and skill effects are typed here and must be
 * kept in step by hand. Positions are offsets in pixels from the page's corner, so a page can be
 * painted anywhere on the canvas.
 */
#include "Tools_HelpPages.h"

#include <string>

#include "Tools_SheetPainter.h"

namespace Tools {
namespace {

// Headings, names and keys stand out in white.
const Rgba kHeadingColor = Opaque(255, 255, 255);

// What each skill does, by its id; one line each, as the skill's class plays it.
const struct {
    // Matched against the ids that MakeHelpText walks, so the order of the rows is free.
    int id;
    const char* effect;
} kSkillEffects[] = {
    {21, "A rising bomb explodes among the enemies"},
    {22, "Three meteors crash down ahead of the ship"},
    {23, "A black hole pulls enemies in and hurts them"},
    {24, "Tornadoes sweep up-left, up and up-right"},
    {25, "Stops all damage until ten hits break it"},
    {26, "Two flames join each of the next 100 shots"},
    {27, "Heals the ship by 30 of its 100 HP"},
    {28, "Keeps the ship from all harm for 5 seconds"},
    {29, "Freezes every enemy but the bosses in ice"},
    {30, "Water columns erupt and climb the screen"},
};

// An id without a row gets an empty text, so its skill is still listed, only without an effect.
std::string SkillEffect(int id) {
    for (const auto& row : kSkillEffects)
        if (row.id == id)
            return row.effect;
    return "";
}

HelpText MakeHelpText() {
    HelpText text;
    text.stageControls = {
        {"Mouse", "Steers the ship, which fires by itself"},
        {"Left click", "Uses the skill your two cards make"},
        {"Right click", "Throws the first card away"},
        {"Escape", "Pauses the game, and resumes it"},
    };
    text.menuControls = {
        {"2", "Starts the second stage"},
        {"3", "Starts the third stage"},
    };
    // Both orders of a pair are asked for, so the table is filled on both sides of its diagonal.
    for (int kind = 0; kind < CardRules::KindCount; ++kind) {
        text.cardKeys[size_t(kind)] = std::string(1, CardRules::CardKeys[kind]);
        for (int other = 0; other < CardRules::KindCount; ++other)
            text.combinations[size_t(kind)][size_t(other)] = CardRules::SkillName(CardRules::ComboSkill(kind, other));
    }
    // Both ends are included and no id is skipped, so entry i is skill FirstSkill + i; PaintSkills
    // relies on that to get from a row back to its id.
    for (int id = CardRules::FirstSkill; id <= CardRules::LastSkill; ++id)
        text.skills.push_back({CardRules::SkillName(id), SkillEffect(id)});
    return text;
}

Rgba CardRgba(int32_t kind) {
    const Rgb rgb = CardColor(kind);
    return Opaque(rgb.r, rgb.g, rgb.b);
}

// The lowest pair of kinds that makes the skill.
void KindsOf(int skillId, int& kindA, int& kindB) {
    // The results serve as the loop counters, so returning at the first match leaves the pair in
    // them. kindB starts at kindA, which tries 0-1 but never 1-0.
    for (kindA = 0; kindA < CardRules::KindCount; ++kindA)
        for (kindB = kindA; kindB < CardRules::KindCount; ++kindB)
            if (CardRules::ComboSkill(kindA, kindB) == skillId)
                return;
    // After a fruitless search kindA equals KindCount, which is no kind; falling back to 0 and 0
    // keeps both usable as cards.
    kindA = kindB = 0;
}

// Where a page is drawn, in the canvas's pixels, and its colours.
struct PageArea {
    // Filled by position in PaintHelpPage, so the order of the fields matters. Fonts and canvas
    // are references and must outlive the struct.
    int32_t x;
    int32_t y;
    int32_t width;
    Rgba ink;
    Rgba panel;
    LabelFonts& fonts;
    Canvas& canvas;
};

// A key or button name in a box, then what it does.
void PaintControl(const PageArea& page, const HelpRow& row, float centreY) {
    // The box spans x + 150 to x + 370, which puts its middle at the label's x + 260; starting 24
    // above centreY centres its height of 48.
    page.canvas.Fill(page.x + 150, int32_t(centreY) - 24, 220, 48, page.panel);
    page.canvas.Label(page.fonts, row.name, float(page.x + 260), centreY, 30, 200, kHeadingColor);
    page.canvas.LabelLeft(page.fonts, row.meaning, float(page.x + 400), centreY, 30, 560, page.ink);
}

void PaintControls(const PageArea& page, const HelpText& text) {
    // Runs down the page as the centre of the current line: heading at 160, four rows at 224 to
    // 416, second heading at 512, its two rows at 576 and 640.
    float rowY = float(page.y + 160);
    page.canvas.LabelLeft(page.fonts, "IN A STAGE", float(page.x + 150), rowY, 34, 700, kHeadingColor);
    for (const HelpRow& row : text.stageControls) {
        rowY += 64.0f;
        PaintControl(page, row, rowY);
    }
    rowY += 96.0f;
    page.canvas.LabelLeft(page.fonts, "ON THE MAIN MENU", float(page.x + 150), rowY, 34, 700, kHeadingColor);
    for (const HelpRow& row : text.menuControls) {
        rowY += 64.0f;
        PaintControl(page, row, rowY);
    }
}

// Rows and columns of the table are the card kinds, each shown as its card
// pack with the key that makes it.
void PaintCardTable(const PageArea& page, const HelpText& text) {
    page.canvas.Label(page.fonts, "Fly over a card to take it: the two cards you hold make a skill.",
                      page.x + page.width / 2.0f, float(page.y + 130), 28, 940, page.ink);
    std::string keys;
    // The first key gets no separator and the last gets " or ", so four keys read "1, 2, 3 or 4"
    // if those were their names.
    for (size_t kind = 0; kind < text.cardKeys.size(); ++kind)
        keys += (kind == 0 ? "" : kind + 1 == text.cardKeys.size() ? " or " : ", ") + text.cardKeys[kind];
    page.canvas.Label(page.fonts, "Press " + keys + " in a stage to make the card shown with that key.",
                      page.x + page.width / 2.0f, float(page.y + 172), 28, 940, page.ink);
    constexpr int32_t kHeaderWidth = 110;
    constexpr int32_t kHeaderHeight = 112;
    constexpr int32_t kColumnWidth = 215;
    constexpr int32_t kRowHeight = 88;
    constexpr int32_t kCardWidth = 48;
    constexpr int32_t kCardHeight = 64;
    // Centres header column and card columns together: with four kinds they take 110 + 4 * 215 =
    // 970 pixels, leaving 27 on either side of a page 1024 wide.
    const int32_t left = page.x + (page.width - kHeaderWidth - CardRules::KindCount * kColumnWidth) / 2;
    const int32_t top = page.y + 204;
    for (int32_t kind = 0; kind < CardRules::KindCount; ++kind) {
        const std::string& key = text.cardKeys[size_t(kind)];
        // Above each column its card, the key below it.
        const int32_t columnX = left + kHeaderWidth + kind * kColumnWidth;
        const int32_t columnCentre = columnX + kColumnWidth / 2;
        // The card ends 68 pixels below top and the key is centred at 90, so both fit in the
        // header's 112.
        PaintCardFace(kind, false, columnCentre - kCardWidth / 2, top + 4, kCardWidth, kCardHeight, page.fonts,
                      page.canvas);
        page.canvas.Label(page.fonts, key, float(columnCentre), float(top + kCardHeight + 26), 30, 60, kHeadingColor);
        // Left of each row its card, the key beside it.
        const int32_t rowY = top + kHeaderHeight + kind * kRowHeight;
        PaintCardFace(kind, false, left + 8, rowY + (kRowHeight - kCardHeight) / 2, kCardWidth, kCardHeight,
                      page.fonts, page.canvas);
        page.canvas.Label(page.fonts, key, float(left + 8 + kCardWidth + 26), float(rowY + kRowHeight / 2), 30, 40,
                          kHeadingColor);
    }
    for (int32_t row = 0; row < CardRules::KindCount; ++row)
        for (int32_t column = 0; column < CardRules::KindCount; ++column) {
            // Each cell is tinted by the two cards that make it.
            const Rgba tint = Scaled(Toward(CardRgba(row), CardRgba(column), 0.5f), 0.45f);
            const int32_t cellX = left + kHeaderWidth + column * kColumnWidth;
            const int32_t cellY = top + kHeaderHeight + row * kRowHeight;
            // Four pixels are left free on each side, so neighbouring cells stand 8 apart.
            page.canvas.Fill(cellX + 4, cellY + 4, kColumnWidth - 8, kRowHeight - 8, tint);
            page.canvas.Label(page.fonts, text.combinations[size_t(row)][size_t(column)],
                              float(cellX + kColumnWidth / 2), float(cellY + kRowHeight / 2), 24, kColumnWidth - 12,
                              kHeadingColor);
        }
}

// Each skill with the two cards that make it, its name and what it does.
void PaintSkills(const PageArea& page, const HelpText& text) {
    constexpr int32_t kRowHeight = 56;
    constexpr int32_t kCardWidth = 30;
    constexpr int32_t kCardHeight = 40;
    const int32_t top = page.y + 112;
    for (size_t index = 0; index < text.skills.size(); ++index) {
        // With ten skills the rows run from 112 to 672 pixels below the page's top.
        const int32_t rowY = top + int32_t(index) * kRowHeight;
        const float centreY = float(rowY + kRowHeight / 2);
        // Every other row gets a band, so the eye can follow a line across the page.
        if (index % 2 == 0)
            page.canvas.Fill(page.x + 40, rowY, page.width - 80, kRowHeight, page.panel);
        int kindA = 0;
        int kindB = 0;
        KindsOf(CardRules::FirstSkill + int(index), kindA, kindB);
        const int32_t cardY = rowY + (kRowHeight - kCardHeight) / 2;
        PaintCardFace(kindA, false, page.x + 56, cardY, kCardWidth, kCardHeight, page.fonts, page.canvas);
        PaintCardFace(kindB, false, page.x + 94, cardY, kCardWidth, kCardHeight, page.fonts, page.canvas);
        // The name has 240 pixels from 146 and so ends at 386, just before the effect begins at
        // 392; widening one column means moving the other.
        page.canvas.LabelLeft(page.fonts, text.skills[index].name, float(page.x + 146), centreY, 27, 240,
                              kHeadingColor);
        page.canvas.LabelLeft(page.fonts, text.skills[index].meaning, float(page.x + 392), centreY, 23, 584,
                              page.ink);
    }
}

}  // namespace

const HelpText& GetHelpText() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const HelpText text = MakeHelpText();
    return text;
}

void PaintHelpPage(int32_t page, int32_t x, int32_t y, int32_t width, Rgba baseColor, LabelFonts& fonts,
                   Canvas& canvas) {
    static const char* const kTitles[kHelpPageCount] = {"CONTROLS", "CARDS", "SKILLS"};
    // page counts from 0 and the title from 1: page 1 gives "HELP 2/3: CARDS". It indexes kTitles
    // unchecked, so it must be 0 to 2.
    canvas.Label(fonts, "HELP " + std::to_string(page + 1) + "/3: " + kTitles[page], x + width / 2.0f, y + 62.0f, 52,
                 900, kHeadingColor);
    const PageArea area{x, y, width, Toward(baseColor, kHeadingColor, 0.8f), Scaled(baseColor, 0.55f), fonts, canvas};
    const HelpText& text = GetHelpText();
    if (page == 0)
        PaintControls(area, text);
    else if (page == 1)
        PaintCardTable(area, text);
    else
        PaintSkills(area, text);
}

}  // namespace Tools
