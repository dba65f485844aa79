/*
 * Holds the tables that describe the game's sprite sheets, sounds, fonts and collision files, and
 * derives colours for sheets and cards. The three tables are built on first use and handed out by
 * reference, so all callers read the same rows. SheetColor ties its result to a sheet's position
 * in the sheet table, apart from a few sheets it finds by file name. The order of that table is
 * therefore part of the data: inserting or moving a row recolours the sheets whose index changes.
 */
#include "Tools_ResourceTables.h"

#include <cmath>

namespace Tools {

// Grids, frame counts and cells of the game's sprite sheets. Cells follow the
// sprites' bounding rectangles (the larger one where frames differ by a
// pixel); circles are the sprites' collision circles.
const std::vector<SheetEntry>& Sheets() {
    // Each row gives file, columns, rows, frames, cell width and height, kind, circle x, y and
    // radius, and label. Frames may be fewer than the grid holds but must not be more:
    // BLACKHOLE2.png has 6 by 6 cells of 300 pixels, an image 1800 square, and its 31 frames fill
    // five rows and one cell of the sixth. Circles count from the cell's centre with y up, so
    // TAURUS.png with y -45 and radius 30 has its circle 45 pixels below the centre, reaching 75
    // below it, inside the 125 that half a cell allows.
    static const std::vector<SheetEntry> sheets = {
    {"BG_GRASSLAND.png", 1, 1, 1, 1024, 768, SheetKind::Background, 0, 0, 0, "GRASSLAND"},
    {"BLACKHOLE2.png", 6, 6, 31, 300, 300, SheetKind::Burst, 0, 0, 0, ""},
    {"ELITE1.png", 1, 1, 1, 80, 80, SheetKind::Enemy, 0, 2, 18, ""},
    {"TERRORIST.png", 1, 1, 1, 80, 80, SheetKind::Enemy, 0, 2, 18, ""},
    {"ENEMY1.png", 1, 1, 1, 80, 80, SheetKind::Enemy, -1, 2, 18, ""},
    {"BULLET_RED_SMALL.png", 1, 1, 1, 100, 100, SheetKind::Bullet, 0, 0, 7, ""},
    {"BULLET_RED_BIG.png", 1, 1, 1, 350, 350, SheetKind::Bullet, 0, 2, 24, ""},
    {"BULLET_YELLOW_SMALL.png", 1, 1, 1, 100, 100, SheetKind::Bullet, 0, 0, 7, ""},
    {"BULLET_BLUE_SMALL.png", 1, 1, 1, 100, 100, SheetKind::Bullet, 0, 0, 7, ""},
    {"BULLET_YELLOW_BIG.png", 1, 1, 1, 350, 350, SheetKind::Bullet, 0, 2, 24, ""},
    {"BULLET_BLUE_BIG.png", 1, 1, 1, 350, 350, SheetKind::Bullet, 0, 2, 24, ""},
    {"LEO_NORMAL.png", 8, 8, 59, 80, 80, SheetKind::Enemy, 0, -7, 19, ""},
    {"LEO_ELITE.png", 8, 8, 60, 80, 80, SheetKind::Enemy, 0, -6, 19, ""},
    {"PLAYER.png", 5, 4, 20, 110, 110, SheetKind::Ship, -1, -5, 10, ""},
    {"ARIES_BOSS.png", 4, 4, 15, 250, 250, SheetKind::Enemy, 1, -26, 33, ""},
    {"FLAME.png", 1, 1, 1, 100, 100, SheetKind::Flame, 0, 0, 8, ""},
    {"FIREBOMB.png", 1, 1, 1, 60, 60, SheetKind::Enemy, 2, 0, 11, ""},
    {"PLAYER_BULLET.png", 1, 1, 1, 100, 100, SheetKind::Bullet, -1, 2, 10, ""},
    {"TERRORIST_EXPLODE.png", 6, 6, 36, 80, 80, SheetKind::Burst, 0, 0, 0, ""},
    {"PLAYER_BULLET_EXPLODE.png", 3, 3, 9, 20, 20, SheetKind::Burst, 0, 0, 0, ""},
    {"BBY_EXPLOSION.png", 3, 2, 6, 350, 350, SheetKind::Burst, 0, 0, 0, ""},
    {"COMBOCIRCLE.png", 2, 2, 4, 110, 110, SheetKind::Card, 0, 0, 0, ""},
    {"ARIES_DEATH.png", 8, 8, 61, 250, 250, SheetKind::Burst, 0, 0, 0, ""},
    {"FB_EXPLODE.png", 4, 4, 14, 300, 300, SheetKind::Burst, 0, 0, 0, ""},
    {"WATERWAVE.png", 6, 6, 35, 300, 300, SheetKind::Wave, -2, -19, 40, ""},
    {"TORNADO.png", 6, 6, 36, 300, 300, SheetKind::Burst, 0, 0, 0, ""},
    {"SHIELD.png", 2, 2, 3, 110, 110, SheetKind::Shield, 1, 4, 50, ""},
    {"METEOR.png", 6, 6, 36, 300, 300, SheetKind::Meteor, -4, -17, 62, ""},
    {"ICE.png", 5, 5, 22, 300, 300, SheetKind::Ice, 0, 0, 0, ""},
    {"STEAM.png", 6, 5, 30, 300, 300, SheetKind::Burst, 0, 0, 0, ""},
    {"HEAL.png", 6, 6, 35, 300, 300, SheetKind::Burst, 0, 0, 0, ""},
    {"PLAYER_DEATH.png", 5, 5, 21, 110, 110, SheetKind::Burst, 0, 0, 0, ""},
    {"CARD_PACK.png", 2, 2, 4, 24, 32, SheetKind::Card, 0, 0, 0, ""},
    {"BOSS_HP_BAR.png", 2, 1, 2, 700, 16, SheetKind::Bar, 0, 0, 0, ""},
    {"HPLOW.png", 1, 1, 1, 1024, 768, SheetKind::HpLowOverlay, 0, 0, 0, ""},
    {"PLAYER_HP_BOT.png", 1, 1, 1, 700, 16, SheetKind::Bar, 0, 0, 0, ""},
    {"UI_BORDER.png", 1, 1, 1, 1024, 768, SheetKind::BorderOverlay, 0, 0, 0, ""},
    {"BOSS_INCOMING_TEXT.png", 1, 1, 1, 534, 96, SheetKind::Banner, 0, 0, 0, "WARNING"},
    {"PLAYER_HP_TOP.png", 1, 1, 1, 700, 16, SheetKind::Bar, 0, 0, 0, ""},
    {"PauseMenu.png", 1, 1, 1, 1024, 768, SheetKind::PauseOverlay, 0, 0, 0, ""},
    {"ResumeBtn.png", 2, 1, 2, 143, 59, SheetKind::Button, 0, 0, 0, "RESUME"},
    {"menuback.png", 2, 1, 2, 220, 64, SheetKind::Button, 0, 0, 0, "MENU"},
    {"Option.png", 2, 1, 2, 134, 66, SheetKind::Button, 0, 0, 0, "OPTION"},
    {"OptionPage.png", 1, 1, 1, 1024, 768, SheetKind::Screen, 0, 0, 0, "OPTIONS"},
    {"Selection1.png", 2, 1, 2, 73, 60, SheetKind::Radio, 0, 0, 0, ""},
    {"OKBtn.png", 2, 1, 2, 76, 63, SheetKind::Button, 0, 0, 0, "OK"},
    {"LOSE_SCREEN.png", 1, 1, 1, 1024, 768, SheetKind::Screen, 0, 0, 0, "YOU LOSE"},
    {"WIN_SCREEN.png", 1, 1, 1, 1024, 768, SheetKind::Screen, 0, 0, 0, "YOU WIN"},
    {"BUTTON_MENU.png", 2, 1, 2, 262, 73, SheetKind::Button, 0, 0, 0, "MENU"},
    {"BUTTON_NEXT_LEVEL.png", 2, 1, 2, 265, 85, SheetKind::Button, 0, 0, 0, "NEXT LEVEL"},
    {"BUTTON_REPLAY.png", 2, 1, 2, 291, 83, SheetKind::Button, 0, 0, 0, "REPLAY"},
    {"BLACK_PIXEL.png", 1, 1, 1, 1, 1, SheetKind::BlackPixel, 0, 0, 0, ""},
    {"LOADING_SCREEN.png", 1, 1, 1, 1024, 768, SheetKind::Screen, 0, 0, 0, "LOADING"},
    {"MAINMENU.png", 1, 1, 1, 1024, 768, SheetKind::Screen, 0, 0, 0, "VELMORA"},
    {"MENU_START.png", 2, 1, 2, 96, 58, SheetKind::Button, 0, 0, 0, "START"},
    {"MENU_EXIT.png", 2, 1, 2, 88, 61, SheetKind::Button, 0, 0, 0, "EXIT"},
    {"MENU_HELP.png", 2, 1, 2, 189, 66, SheetKind::Button, 0, 0, 0, "HELP"},
    {"MENU_OPTION.png", 2, 1, 2, 126, 58, SheetKind::Button, 0, 0, 0, "OPTIONS"},
    {"MENU_CREDITS.png", 2, 1, 2, 124, 56, SheetKind::Button, 0, 0, 0, "CREDITS"},
    {"Credits.png", 1, 1, 1, 1024, 768, SheetKind::Screen, 0, 0, 0, "CREDITS"},
    {"page.png", 2, 2, 3, 1024, 766, SheetKind::Screen, 0, 0, 0, "HELP"},
    {"BackBtn.png", 2, 1, 2, 120, 52, SheetKind::Button, 0, 0, 0, "PREVIOUS"},
    {"MainMenuBtn.png", 2, 1, 2, 181, 56, SheetKind::Button, 0, 0, 0, "MAIN MENU"},
    {"CreditsBackBtn.png", 2, 1, 2, 101, 62, SheetKind::Button, 0, 0, 0, "BACK"},
    {"NextBtn.png", 2, 1, 2, 72, 40, SheetKind::Button, 0, 0, 0, "NEXT"},
    {"BG_ARENALAND.png", 1, 1, 1, 1024, 768, SheetKind::Background, 0, 0, 0, "ARENALAND"},
    {"TAURUS_DEATH.png", 8, 8, 61, 250, 250, SheetKind::Burst, 0, 0, 0, ""},
    {"SCORPIO.png", 5, 5, 21, 80, 80, SheetKind::Enemy, 0, -12, 25, ""},
    {"SCORPIOELITE.png", 5, 5, 21, 80, 80, SheetKind::Enemy, 1, -15, 22, ""},
    {"SAGI.png", 7, 6, 41, 80, 80, SheetKind::Enemy, 0, -7, 20, ""},
    {"SAGI_DEATH.png", 6, 5, 27, 80, 80, SheetKind::Burst, 0, 0, 0, ""},
    {"SCROPIO_NORMAL_DEATH.png", 5, 4, 18, 80, 80, SheetKind::Burst, 0, 0, 0, ""},
    {"SCORPIO_ELITE_DEATH.png", 5, 4, 18, 80, 80, SheetKind::Burst, 0, 0, 0, ""},
    {"SAGI_ELITE_DEATH.png", 6, 5, 28, 80, 80, SheetKind::Burst, 0, 0, 0, ""},
    {"SAGIELITE.png", 7, 6, 41, 80, 80, SheetKind::Enemy, 0, -7, 19, ""},
    {"TAURUS.png", 7, 7, 45, 250, 250, SheetKind::Enemy, 1, -45, 30, ""},
    {"TAURUSMAD.png", 7, 7, 45, 250, 250, SheetKind::Enemy, 1, -30, 35, ""},
    {"ARROWGREEN.png", 1, 1, 1, 80, 80, SheetKind::Arrow, -1, -5, 8, ""},
    {"ARROWRED.png", 1, 1, 1, 80, 80, SheetKind::Arrow, 0, -6, 9, ""},
    {"ARROWBLUE.png", 1, 1, 1, 80, 80, SheetKind::Arrow, 0, -7, 9, ""},
    {"ARROWYELLOW.png", 1, 1, 1, 80, 80, SheetKind::Arrow, 0, -6, 9, ""},
    {"BG_VOLCANOLAND.png", 2, 1, 2, 1024, 768, SheetKind::Background, 0, 0, 0, "VOLCANOLAND"},
    {"GEMENI_DEATH.png", 8, 8, 61, 250, 250, SheetKind::Burst, 0, 0, 0, ""},
    {"BG_MIST.png", 1, 1, 1, 1024, 768, SheetKind::Mist, 0, 0, 0, ""},
    {"PISCESELITE.png", 7, 6, 41, 134, 134, SheetKind::Enemy, 1, 0, 50, ""},
    {"PISCESELITEDEATH.png", 5, 5, 25, 135, 135, SheetKind::Burst, 0, 0, 0, ""},
    {"PISCES2.png", 7, 6, 41, 90, 90, SheetKind::Enemy, 0, 0, 35, ""},
    {"PISCES2DEATH.png", 5, 5, 23, 90, 90, SheetKind::Burst, 0, 0, 0, ""},
    {"PISCES1.png", 7, 6, 41, 80, 80, SheetKind::Enemy, 0, -10, 19, ""},
    {"PISCES1DEATH.png", 5, 5, 23, 80, 80, SheetKind::Burst, 0, 0, 0, ""},
    {"BOSS_GEMENI.png", 1, 1, 1, 250, 250, SheetKind::Enemy, 0, 0, 110, ""},
    {"QV_LOGO.png", 1, 1, 1, 1100, 800, SheetKind::Logo, 0, 0, 0, "QV"},
    {"KZ_LOGO.png", 1, 1, 1, 1024, 768, SheetKind::Logo, 0, 0, 0, "KZ"},
    {"XJ_LOGO.png", 1, 1, 1, 762, 222, SheetKind::Logo, 0, 0, 0, "XJ"},
    };
    // The vector lives until the program ends, so references to its rows and the index of a row
    // stay valid throughout.
    return sheets;
}

// Music carries a dominant pitch of its own per track so that a captured
// stream tells them apart; every effect stays short enough to load whole.
const std::vector<SoundEntry>& Sounds() {
    // Each row gives file, music flag, recipe, seconds, start and end pitch. Length and channels
    // decide on which side of kStreamingThreshold a sound falls. Counted at 16 bits a sample, a
    // second of mono takes 88200 bytes: the longest effect, blackhole.ogg with 2.5 seconds, comes
    // to 220500 and stays below 262144, while 3 seconds of mono would be 264600 and cross it. The
    // shortest music, 3 seconds in stereo, comes to 529200 and is well above. Noise recipes have
    // no pitch and carry zeros; recipes with a single pitch leave the end at zero.
    static const std::vector<SoundEntry> sounds = {
        {"menu.ogg", true, SoundRecipe::Music, 4.0f, 220.0f, 0.0f},
        {"level1.ogg", true, SoundRecipe::Music, 4.0f, 262.0f, 0.0f},
        {"level1boss.ogg", true, SoundRecipe::Music, 3.0f, 330.0f, 0.0f},
        {"level2.ogg", true, SoundRecipe::Music, 4.0f, 294.0f, 0.0f},
        {"level2boss.ogg", true, SoundRecipe::Music, 3.0f, 370.0f, 0.0f},
        {"level3.ogg", true, SoundRecipe::Music, 4.0f, 196.0f, 0.0f},
        {"level3boss.ogg", true, SoundRecipe::Music, 3.0f, 415.0f, 0.0f},
        {"player_bullet.ogg", false, SoundRecipe::Pop, 0.1f, 880.0f, 660.0f},
        {"player_death.ogg", false, SoundRecipe::NoiseBurst, 1.2f, 0.0f, 0.0f},
        {"heartbeat.ogg", false, SoundRecipe::Thumps, 0.8f, 60.0f, 0.0f},
        {"monster_bullet.ogg", false, SoundRecipe::Blip, 0.1f, 1200.0f, 700.0f},
        {"monster_bullet_big.ogg", false, SoundRecipe::Blip, 0.25f, 400.0f, 200.0f},
        {"aries_pattern_change.ogg", false, SoundRecipe::Roar, 0.5f, 90.0f, 60.0f},
        {"terrorist_explode.ogg", false, SoundRecipe::NoiseBurst, 0.8f, 0.0f, 0.0f},
        {"taurus_charge.ogg", false, SoundRecipe::Roar, 0.3f, 70.0f, 140.0f},
        {"taurus_crash.ogg", false, SoundRecipe::NoiseBurst, 0.7f, 0.0f, 0.0f},
        {"scorpio.ogg", false, SoundRecipe::Blip, 0.15f, 1500.0f, 900.0f},
        {"scorpio_elite.ogg", false, SoundRecipe::Blip, 0.2f, 1000.0f, 500.0f},
        {"sagi.ogg", false, SoundRecipe::Sweep, 0.2f, 600.0f, 1400.0f},
        {"monster_death.ogg", false, SoundRecipe::Sweep, 0.4f, 500.0f, 120.0f},
        {"blackhole.ogg", false, SoundRecipe::Roar, 2.5f, 40.0f, 110.0f},
        {"firebomb.ogg", false, SoundRecipe::NoiseBurst, 0.8f, 0.0f, 0.0f},
        {"firebomb_throw.ogg", false, SoundRecipe::Sweep, 1.0f, 300.0f, 1600.0f},
        {"freeze_up.ogg", false, SoundRecipe::Chime, 1.0f, 1320.0f, 0.0f},
        {"freeze_crack.ogg", false, SoundRecipe::NoiseBurst, 0.4f, 0.0f, 0.0f},
        {"heal.ogg", false, SoundRecipe::Chime, 1.0f, 660.0f, 0.0f},
        {"meteorfall.ogg", false, SoundRecipe::Sweep, 0.8f, 1800.0f, 400.0f},
        {"meteorland.ogg", false, SoundRecipe::NoiseBurst, 0.6f, 0.0f, 0.0f},
        {"mist.ogg", false, SoundRecipe::NoiseLoop, 2.0f, 0.0f, 0.0f},
        {"tornado.ogg", false, SoundRecipe::Roar, 1.5f, 55.0f, 85.0f},
        {"waterwave.ogg", false, SoundRecipe::NoiseBurst, 0.8f, 0.0f, 0.0f},
    };
    return sounds;
}

const std::vector<FontEntry>& Fonts() {
    // Each row gives name, face, point size, cell side and page side. Ten cells of 32 pixels take
    // 320 of the page's 512 in width, and 16 rows fit its height. A larger cell must still leave
    // ten columns within the page.
    static const std::vector<FontEntry> fonts = {
        {"DefaultFont", "DejaVuSans-Bold.ttf", 22, 32, 512},
        {"DefaultFont0", "DejaVuSans.ttf", 18, 32, 512},
    };
    return fonts;
}

std::vector<std::string> StaticCollisionFiles() {
    // Layers per level, by level index: Level1 has a fourth layer.
    static const int32_t kLayerCounts[] = {4, 3, 3, 3, 3};
    // Gives 4 + 3 + 3 + 3 + 3 = 16 names, from level0_layer0 to level4_layer2. Levels and layers
    // both count from 0, so the level with the fourth layer appears as level0. The loop's 5 is the
    // length of kLayerCounts; a further level needs both changed.
    std::vector<std::string> files;
    for (int32_t level = 0; level < 5; ++level)
        for (int32_t layer = 0; layer < kLayerCounts[level]; ++layer)
            files.push_back("Layers Collisions/level" + std::to_string(level) + "_layer" + std::to_string(layer) +
                            ".txt");
    return files;
}

Rgb SheetColor(size_t sheetIndex) {
    // Sheets whose colour carries a meaning.
    static const struct {
        // Matched by name and not by index, so these colours survive a reordering of the sheet
        // table. A renamed file has to be renamed here too, or its sheet falls back to a computed
        // hue.
        const char* file;
        Rgb color;
    } kFixed[] = {
        {"PLAYER.png", {40, 220, 230}},        {"TAURUS.png", {160, 110, 70}},
        {"TAURUSMAD.png", {255, 70, 20}},      {"PLAYER_HP_TOP.png", {40, 200, 60}},
        {"PLAYER_HP_BOT.png", {110, 20, 20}},  {"BOSS_HP_BAR.png", {220, 30, 30}},
        {"HPLOW.png", {220, 0, 0}},            {"BLACK_PIXEL.png", {0, 0, 0}},
    };
    // The range test comes before the lookup, so an index past the table reads nothing and still
    // gets a computed colour. Wrapping one side in std::string makes the comparison go by
    // characters instead of by pointer.
    for (const auto& fixed : kFixed)
        if (sheetIndex < Sheets().size() && std::string(Sheets()[sheetIndex].file) == fixed.file)
            return fixed.color;
    // Hues spread by the golden ratio stay apart for neighbouring rows;
    // saturation and value alternate so that close hues still differ.
    const double hue = std::fmod(0.11 + double(sheetIndex) * 0.6180339887, 1.0) * 6.0;
    // This repeats every 2 rows and the value below every 3, so six rows in succession have six
    // different pairs of the two.
    const double saturation = sheetIndex % 2 ? 0.85 : 0.65;
    const double value = sheetIndex % 3 == 0 ? 0.95 : (sheetIndex % 3 == 1 ? 0.8 : 0.65);
    // The hue lies from 0 up to but not including 6, so cutting off the fraction gives a sector
    // from 0 to 5, and f is how far into that sector the hue lies.
    const int sector = int(hue);
    const double f = hue - sector;
    // p is the level of the weakest channel. Across a sector q falls from value to p while t rises
    // from p to value, so colours join without a jump where sectors meet.
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    // These are the channels of sector 0, which is why the switch has no case for it and its
    // default changes nothing.
    double r = value, g = t, b = p;
    switch (sector) {
    case 1: r = q; g = value; b = p; break;
    case 2: r = p; g = value; b = t; break;
    case 3: r = p; g = q; b = value; break;
    // Row 1 of the table ends up here: its hue is 0.728 * 6 = 4.368, so f is 0.368. Saturation
    // 0.85 and value 0.8 give p = 0.12 and t = 0.370, and the colour becomes 94, 31, 204.
    case 4: r = t; g = p; b = value; break;
    case 5: r = value; g = p; b = q; break;
    default: break;
    }
    // No channel exceeds value, which is at most 0.95, so the largest result is 242 and fits a
    // byte. Rounding to the nearest step matters: 0.12 * 255 = 30.6 becomes 31, where a bare cast
    // would give 30. The explicit casts are needed because braces refuse to narrow a long.
    return {uint8_t(std::lround(r * 255)), uint8_t(std::lround(g * 255)), uint8_t(std::lround(b * 255))};
}

Rgb CardColor(int32_t kind) {
    // Indexed by card kind: red, green, blue, yellow. The help pages tint their table with these
    // through CardRgba, so a change here shows there as well.
    static const Rgb kColors[4] = {{230, 60, 60}, {60, 200, 80}, {70, 110, 240}, {240, 210, 50}};
    // Keeping the two lowest bits confines any kind to the four entries: 5 wraps to 1 and -1 to 3.
    // The mask works only because the table's length is a power of two; a fifth colour would never
    // be reached.
    return kColors[kind & 3];
}

}  // namespace Tools
