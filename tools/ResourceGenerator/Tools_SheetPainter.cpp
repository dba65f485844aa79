/*
 * Draws placeholder art for one sheet, frame by frame. Paint seeds the shared random generator,
 * turns each frame into a Cell with its pixel box, progress, colour and collision circle, sets the
 * clip to that box and hands it to PaintCell, which picks the painter by kind. The painters keep
 * no state between calls, so a frame's look follows from its Cell, its sheet entry and, for mist,
 * the random numbers drawn so far. Some shapes reach past their cell on purpose and rely on the
 * clip.
 */
#include "Tools_SheetPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Core_Random.h"
#include "Tools_HelpPages.h"

namespace Tools {
namespace {

const Rgba kWhite = Opaque(255, 255, 255);
const Rgba kBlack = Opaque(0, 0, 0);
const Rgba kClear = {0, 0, 0, 0};
constexpr float kPi = 3.14159265f;

// Game coordinates of a full-screen picture (origin at the centre, y up)
// in pixels of the cell.
float ScreenX(const int32_t cellX, const int32_t cellWidth, float x) { return float(cellX) + cellWidth / 2.0f + x; }
// Canvas y grows downwards, so the game's y is subtracted: in a cell 768 high at y 0, a game y of
// 100 lands on 384 - 100 = 284.
float ScreenY(const int32_t cellY, const int32_t cellHeight, float y) { return float(cellY) + cellHeight / 2.0f - y; }

// Decides whether Paint writes the frame number over the art. The kinds listed never get one,
// since their frames are variants of a picture and not steps of an animation. A kind not listed
// gets one as soon as it has more than one frame.
bool IsAnimated(const SheetEntry& sheet) {
    switch (sheet.kind) {
    case SheetKind::Button:
    case SheetKind::Radio:
    case SheetKind::Bar:
    case SheetKind::Card:
    case SheetKind::Screen:
    case SheetKind::Background:
        return false;
    default:
        return sheet.frames > 1;
    }
}

}  // namespace

// sheetIndex must be a valid index into Sheets(), as it is used here unchecked. One random
// sequence runs through all frames of the sheet, so an extra random draw in one frame changes the
// random art of the frames after it.
void SheetPainter::Paint(size_t sheetIndex, Canvas& canvas) {
    const SheetEntry& sheet = Sheets()[sheetIndex];
    const Rgb rgb = SheetColor(sheetIndex);
    // Noise in the art (mist wisps, shards) repeats from run to run.
    Core::SeedRand(uint32_t(1000 + sheetIndex));
    for (int32_t frame = 0; frame < sheet.frames; ++frame) {
        Cell cell;
        // The engine counts a sheet's rows from the picture's bottom (its
        // surfaces keep the bottom row first): frame 0 is the bottom-left cell.
        cell.x = (frame % sheet.columns) * sheet.cellWidth;
        // With 4 columns and 2 rows, frame 5 gets column 5 % 4 = 1 and row 2 - 1 - 5 / 4 = 0, the
        // top row, while frame 1 sits below it in row 1.
        cell.y = (sheet.rows - 1 - frame / sheet.columns) * sheet.cellHeight;
        cell.width = sheet.cellWidth;
        cell.height = sheet.cellHeight;
        cell.frame = frame;
        cell.frames = sheet.frames;
        // With 5 frames, frame 2 gives 2 / 4 = 0.5. A single frame gets 0, which also avoids a
        // division by zero.
        cell.progress = sheet.frames > 1 ? float(frame) / float(sheet.frames - 1) : 0.0f;
        cell.color = Opaque(rgb.r, rgb.g, rgb.b);
        cell.circleX = ScreenX(cell.x, cell.width, sheet.circleX);
        cell.circleY = ScreenY(cell.y, cell.height, sheet.circleY);
        cell.radius = sheet.circleRadius;
        // Must be set before PaintCell: a falling meteor or the crest of a wave reaches past its
        // cell and would otherwise spill into the neighbouring frames.
        canvas.SetClip(cell.x, cell.y, cell.width, cell.height);
        PaintCell(sheet, cell, canvas);
        if (IsAnimated(sheet)) {
            // A sixth of the shorter side, held between 8 and 28: a side of 120 gives 20, 32 gives
            // 8 and 256 gives 28.
            const int32_t size = std::clamp(std::min(cell.width, cell.height) / 6, 8, 28);
            canvas.Label(fonts, std::to_string(frame), cell.x + size * 0.8f, cell.y + size * 0.7f, size, size * 2,
                         kWhite);
        }
    }
    canvas.ClearClip();
}

// The switch has no default, so a kind without a case leaves its cell as it was.
void SheetPainter::PaintCell(const SheetEntry& sheet, const Cell& cell, Canvas& canvas) {
    const float cx = cell.x + cell.width / 2.0f;
    const float cy = cell.y + cell.height / 2.0f;
    switch (sheet.kind) {
    case SheetKind::Background:
        PaintBackground(sheet, cell, canvas);
        break;
    case SheetKind::Mist:
        PaintMist(cell, canvas);
        break;
    case SheetKind::Screen:
    case SheetKind::Logo:
        PaintScreen(sheet, cell, canvas);
        break;
    // The fixed offsets centre the panel only in a cell of 1024 x 768: 312 + 400 + 312 = 1024 and
    // 184 + 400 + 184 = 768.
    case SheetKind::PauseOverlay:
        // Only the panel behind the three buttons; the page below stays seen.
        canvas.Fill(cell.x + 312, cell.y + 184, 400, 400, WithAlpha(Scaled(cell.color, 0.5f), 230));
        canvas.Fill(cell.x + 312, cell.y + 184, 400, 6, cell.color);
        canvas.Label(fonts, "PAUSED", cx, cell.y + 230, 40, 380, kWhite);
        break;
    case SheetKind::HpLowOverlay:
        PaintHpLow(cell, canvas);
        break;
    // Also measured for a cell 1024 wide: 512 - 350 = 162 and 512 + 350 = 862. The darker strips
    // along the inner edges lie on top of the side fills, so they must come after them.
    case SheetKind::BorderOverlay:
        // Opaque where |x| > 350, open in the middle.
        canvas.Fill(cell.x, cell.y, 162, cell.height, cell.color);
        canvas.Fill(cell.x + 862, cell.y, 162, cell.height, cell.color);
        canvas.Fill(cell.x + 156, cell.y, 6, cell.height, Scaled(cell.color, 0.6f));
        canvas.Fill(cell.x + 862, cell.y, 6, cell.height, Scaled(cell.color, 0.6f));
        break;
    case SheetKind::BlackPixel:
        canvas.Fill(cell.x, cell.y, 1, 1, kBlack);
        break;
    case SheetKind::Ship:
        PaintShip(cell, canvas);
        break;
    case SheetKind::Enemy:
        PaintEnemy(cell, canvas);
        break;
    case SheetKind::Bullet:
        canvas.Disc(cell.circleX, cell.circleY, cell.radius, cell.color);
        break;
    case SheetKind::Arrow:
        PaintArrow(cell, canvas);
        break;
    case SheetKind::Flame: {
        // Points down here; the game flips it to point up.
        const float r = cell.radius;
        canvas.Triangle(cx - r * 1.6f, cy - r * 2.5f, cx + r * 1.6f, cy - r * 2.5f, cx, cy + r * 2.5f, cell.color);
        canvas.Disc(cx, cy, r, Toward(cell.color, kWhite, 0.5f));
        break;
    }
    case SheetKind::Burst:
        PaintBurst(cell, canvas);
        break;
    case SheetKind::Ice:
        PaintIce(cell, canvas);
        break;
    case SheetKind::Shield:
        PaintShield(cell, canvas);
        break;
    case SheetKind::Meteor:
        PaintMeteor(cell, canvas);
        break;
    case SheetKind::Wave:
        PaintWave(cell, canvas);
        break;
    case SheetKind::Card:
        // The frame number doubles as the card kind, so the order of the cells must match the
        // numbering that CardColor uses.
        PaintCardFace(cell.frame, std::string(sheet.file) == "COMBOCIRCLE.png", cell.x, cell.y, cell.width,
                      cell.height, fonts, canvas);
        break;
    case SheetKind::Button:
        PaintButton(sheet, cell, canvas);
        break;
    case SheetKind::Radio: {
        // Frame 1 adds a disc that leaves a gap of 4 pixels inside the ring: with r = 14 the ring
        // covers 10 to 14 and the disc 0 to 6.
        const float r = std::min(cell.width, cell.height) * 0.35f;
        canvas.Ring(cx, cy, r - 4.0f, r, cell.color);
        if (cell.frame == 1)
            canvas.Disc(cx, cy, r - 8.0f, cell.color);
        break;
    }
    case SheetKind::Bar:
        canvas.Fill(cell.x, cell.y, cell.width, cell.height, cell.frame == 1 ? kWhite : cell.color);
        canvas.Fill(cell.x, cell.y, cell.width, 2, Toward(cell.frame == 1 ? kWhite : cell.color, kWhite, 0.4f));
        break;
    case SheetKind::Banner:
        canvas.Fill(cell.x, cell.y + 8, cell.width, cell.height - 16, WithAlpha(cell.color, 200));
        canvas.Label(fonts, sheet.label, cx, cy, cell.height - 24, cell.width - 20, kWhite);
        break;
    }
}

void SheetPainter::PaintBackground(const SheetEntry& sheet, const Cell& cell, Canvas& canvas) {
    // Bands whose period divides the height, so that two copies scrolled end
    // to end join; a second frame shifts them half a band.
    canvas.Fill(cell.x, cell.y, cell.width, cell.height, cell.color);
    const Rgba band = Scaled(cell.color, 0.8f);
    // The copies join only if the cell height is a multiple of 96, and an even multiple such as
    // 768 = 8 x 96 also keeps the staggered rows of discs alternating across the join.
    const int32_t period = 96;
    const int32_t shift = cell.frame * period / 2;
    for (int32_t y = shift; y < cell.height; y += period)
        canvas.Fill(cell.x, cell.y + y, cell.width, period / 3, band);
    for (int32_t y = 0; y < cell.height; y += period)
        for (int32_t x = 64; x < cell.width; x += 128)
            canvas.Disc(float(cell.x + x + (y / period % 2) * 64), float(cell.y + y + shift + period * 2 / 3), 10.0f,
                        Scaled(cell.color, 1.15f));
    canvas.Label(fonts, sheet.label, cell.x + cell.width / 2.0f, cell.y + 40.0f, 24, 400, Scaled(cell.color, 0.55f));
}

void SheetPainter::PaintMist(const Cell& cell, Canvas& canvas) {
    // Wisps drawn again one height up and down, so that the picture tiles.
    for (int32_t i = 0; i < 24; ++i) {
        const float x = float(cell.x + Core::Rand() % cell.width);
        const float y = float(Core::Rand() % cell.height);
        const float rx = 60.0f + float(Core::Rand() % 120);
        const float ry = 12.0f + float(Core::Rand() % 30);
        const Rgba wisp = WithAlpha(Toward(cell.color, kWhite, 0.6f), uint8_t(40 + Core::Rand() % 50));
        // A wisp cut by one edge is completed at the other: centred at y 5 in a cell 600 high, it
        // is drawn at 605 too, where its upper part shows at the bottom. One copy each way is
        // enough because ry is at most 41. Nothing is repeated sideways, so the picture tiles only
        // vertically.
        for (const int32_t offset : {-cell.height, 0, cell.height})
            canvas.Ellipse(x, float(cell.y) + y + float(offset), rx, ry, wisp);
    }
}

void SheetPainter::PaintScreen(const SheetEntry& sheet, const Cell& cell, Canvas& canvas) {
    // Held as a std::string so that the == tests below compare characters and not pointers.
    const std::string file = sheet.file;
    const float cx = cell.x + cell.width / 2.0f;
    const Rgba page = Scaled(cell.color, 0.35f);
    canvas.Fill(cell.x, cell.y, cell.width, cell.height, page);
    canvas.Fill(cell.x + 8, cell.y + 8, cell.width - 16, 6, cell.color);
    canvas.Fill(cell.x + 8, cell.y + cell.height - 14, cell.width - 16, 6, cell.color);
    if (sheet.kind == SheetKind::Logo) {
        canvas.Fill(cell.x, cell.y, cell.width, cell.height, cell.color);
        canvas.Label(fonts, sheet.label, cx, cell.y + cell.height / 2.0f, std::min(cell.height / 2, 200),
                     cell.width - 40, kWhite);
        return;
    }
    const auto x = [&](float gameX) { return ScreenX(cell.x, cell.width, gameX); };
    const auto y = [&](float gameY) { return ScreenY(cell.y, cell.height, gameY); };
    const Rgba text = Toward(cell.color, kWhite, 0.7f);
    // In a cell of 1024 x 768 the box spans y 504 to 764, and the buttons' -159 to -350 become 543
    // to 734, inside it.
    if (file == "MAINMENU.png") {
        canvas.Label(fonts, sheet.label, cx, cell.y + 190.0f, 120, 900, text);
        // The five buttons stand at x 0 between y -159 and -350.
        canvas.Fill(int32_t(x(-150)), int32_t(y(-120)), 300, 260, Scaled(cell.color, 0.55f));
    } else if (file == "page.png") {
        PaintHelpPage(cell.frame, cell.x, cell.y, cell.width, cell.color, fonts, canvas);
    } else if (file == "OptionPage.png") {
        canvas.Label(fonts, sheet.label, cx, cell.y + 110.0f, 64, 900, text);
        static const struct {
            const char* name;
            float gameY;
            const char* left;
            const char* right;
        } kRows[] = {{"MUSIC", 100, "ON", "OFF"}, {"SFX", -23, "ON", "OFF"}, {"DISPLAY", -153, "WINDOW", "FULL"}};
        // Radio buttons stand at x -212 and 42 on each row; labels beside them.
        for (const auto& row : kRows) {
            // Each choice is placed 100 to the right of its radio button. In a cell of 1024 x 768
            // the ON of MUSIC lands at x 512 - 112 = 400, y 384 - 100 = 284.
            canvas.Label(fonts, row.name, x(-380), y(row.gameY), 36, 220, text);
            canvas.Label(fonts, row.left, x(-212 + 100), y(row.gameY), 30, 140, text);
            canvas.Label(fonts, row.right, x(42 + 100), y(row.gameY), 30, 140, text);
        }
    } else if (file == "LOSE_SCREEN.png" || file == "WIN_SCREEN.png") {
        canvas.Label(fonts, sheet.label, cx, cell.y + 120.0f, 96, 900, text);
        // The score goes to (0, 35), the count of skills used to (0, -150),
        // the buttons to y -300.
        canvas.Label(fonts, "SCORE", cx, y(35 + 60), 32, 400, text);
        // Both captions stand 60 above the number they name, so they have to move along if the
        // game's positions change.
        canvas.Label(fonts, "SKILLS USED", cx, y(-150 + 60), 32, 400, text);
    } else if (file == "Credits.png") {
        canvas.Label(fonts, sheet.label, cx, cell.y + 120.0f, 80, 900, text);
        static const char* const kLines[] = {"Velmora", "Placeholder art and sound", "made by the resource generator"};
        for (int32_t line = 0; line < 3; ++line)
            canvas.Label(fonts, kLines[line], cx, cell.y + 300.0f + 70.0f * line, 36, 900, text);
    } else {
        // A screen whose file name matches none of the above gets just its label in the middle, so
        // a renamed file ends up here without any error.
        canvas.Label(fonts, sheet.label, cx, cell.y + cell.height / 2.0f, 96, 900, text);
    }
}

void SheetPainter::PaintHpLow(const Cell& cell, Canvas& canvas) {
    // Red towards the edges, clear in the middle.
    const float cx = cell.width / 2.0f;
    const float cy = cell.height / 2.0f;
    for (int32_t y = 0; y < cell.height; ++y)
        for (int32_t x = 0; x < cell.width; ++x) {
            // Dividing by the half width and half height makes the distance 1 at the middle of
            // each edge and about 1.41 in the corners, whatever the cell's proportions. The 0.5
            // measures from pixel centres, which keeps the picture symmetric.
            const float dx = (float(x) + 0.5f - cx) / cx;
            const float dy = (float(y) + 0.5f - cy) / cy;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Starts at distance 0.6 and is full from 1.2. The middle of an edge gives 0.4 / 0.6 =
            // 0.67 and alpha 133; a corner is clamped to 1 and gets alpha 200.
            const float strength = std::clamp((distance - 0.6f) / 0.6f, 0.0f, 1.0f);
            if (strength > 0.0f)
                canvas.Pixel(cell.x + x, cell.y + y, WithAlpha(cell.color, uint8_t(std::lround(strength * 200.0f))));
        }
}

void SheetPainter::PaintShip(const Cell& cell, Canvas& canvas) {
    // Pointing up, about 60% of the cell; the engine flame flickers.
    const float cx = cell.x + cell.width / 2.0f;
    const float top = cell.y + cell.height * 0.2f;
    const float bottom = cell.y + cell.height * 0.8f;
    const float half = cell.width * 0.3f;
    // The factor 7 shuffles the lengths: frames 0 to 4 give 0, 2, 4, 1, 3, so flames of 5, 10, 15,
    // 7.5 and 12.5% of the cell height, and then the pattern repeats. The longest ends at 95% of
    // the cell, still inside it.
    const float flame = cell.height * (0.05f + 0.1f * float((cell.frame * 7) % 5) / 4.0f);
    // Drawn before the hull and started 2 pixels above its lower edge, so that the hull covers the
    // seam.
    canvas.Triangle(cx - half * 0.35f, bottom - 2.0f, cx + half * 0.35f, bottom - 2.0f, cx, bottom + flame,
                    Opaque(255, 160, 40));
    canvas.Triangle(cx, top, cx + half, bottom, cx - half, bottom, cell.color);
    canvas.Disc(cx, cell.y + cell.height * 0.45f, cell.width * 0.05f, Scaled(cell.color, 0.5f));
}

void SheetPainter::PaintEnemy(const Cell& cell, Canvas& canvas) {
    // Body on the collision circle, a nose pointing down, and a marker going
    // round the body as the animation plays.
    const float r = cell.radius;
    const Rgba nose = Scaled(cell.color, 0.6f);
    canvas.Triangle(cell.circleX - r * 0.6f, cell.circleY + r * 0.5f, cell.circleX + r * 0.6f,
                    cell.circleY + r * 0.5f, cell.circleX, cell.circleY + r * 1.6f, nose);
    canvas.Disc(cell.circleX, cell.circleY, r, cell.color);
    // Subtracting the sine sends the marker anticlockwise, as canvas y grows downwards. Progress 0
    // and 1 give the same spot, so the first and last frames look alike. At 0.7 r with a radius of
    // 0.15 r the marker stays within the body.
    const float angle = 2.0f * kPi * cell.progress;
    canvas.Disc(cell.circleX + std::cos(angle) * r * 0.7f, cell.circleY - std::sin(angle) * r * 0.7f, r * 0.15f,
                Toward(cell.color, kWhite, 0.6f));
}

void SheetPainter::PaintArrow(const Cell& cell, Canvas& canvas) {
    // Shaft above, head pointing down over the collision circle.
    const float cx = cell.circleX;
    const float r = cell.radius;
    const float headTop = cell.circleY - r;
    // The shaft runs from 10 pixels below the cell's top to the top of the circle, so the circle
    // has to lie lower than that for the height to be positive.
    canvas.Fill(int32_t(cx - 2.0f), cell.y + 10, 4, int32_t(headTop - cell.y - 10.0f), Scaled(cell.color, 0.7f));
    canvas.Triangle(cx - 8.0f, float(cell.y + 6), cx + 8.0f, float(cell.y + 6), cx, float(cell.y + 16),
                    Scaled(cell.color, 0.7f));
    canvas.Triangle(cx - r * 1.3f, headTop, cx + r * 1.3f, headTop, cx, cell.circleY + r * 1.6f, cell.color);
}

void SheetPainter::PaintBurst(const Cell& cell, Canvas& canvas) {
    // Grows over the first 60%, then fades.
    const float cx = cell.x + cell.width / 2.0f;
    const float cy = cell.y + cell.height / 2.0f;
    const float maxRadius = std::min(cell.width, cell.height) * 0.45f;
    const float radius = maxRadius * (0.2f + 0.8f * std::min(cell.progress / 0.6f, 1.0f));
    // Falls from 1 at progress 0.6 to 0.2 in the last frame, which therefore still shows faintly.
    // Progress 0.8 gives 1 - 0.5 x 0.8 = 0.6 and alpha 153.
    const float fade = cell.progress <= 0.6f ? 1.0f : 1.0f - (cell.progress - 0.6f) / 0.4f * 0.8f;
    const uint8_t alpha = uint8_t(std::lround(255.0f * fade));
    canvas.Disc(cx, cy, radius * 0.55f, WithAlpha(Toward(cell.color, kWhite, 0.4f), alpha));
    canvas.Ring(cx, cy, radius * 0.7f, radius, WithAlpha(cell.color, alpha));
}

void SheetPainter::PaintIce(const Cell& cell, Canvas& canvas) {
    const float cx = cell.x + cell.width / 2.0f;
    const float cy = cell.y + cell.height / 2.0f;
    const int32_t side = cell.width * 6 / 10;
    // Frame 0 is the whole block and the later frames are its break-up, so a sheet with one frame
    // shows only the block.
    if (cell.frame == 0) {
        canvas.Fill(int32_t(cx) - side / 2, int32_t(cy) - side / 2, side, side, cell.color);
        canvas.Fill(int32_t(cx) - side / 2 + 12, int32_t(cy) - side / 2 + 12, side / 4, side / 4,
                    Toward(cell.color, kWhite, 0.6f));
        return;
    }
    // Shards fly out and fade.
    const uint8_t alpha = uint8_t(std::lround(255.0f * (1.0f - 0.8f * cell.progress)));
    for (int32_t shard = 0; shard < 8; ++shard) {
        // The shards stand 45 degrees apart, turned by 0.3 radians off the axes. Their distance
        // grows from 0.2 towards 0.8 of the side: progress 0.5 puts them at half the side with
        // alpha 153.
        const float angle = 2.0f * kPi * float(shard) / 8.0f + 0.3f;
        const float distance = side * 0.2f + side * 0.6f * cell.progress;
        const float sx = cx + std::cos(angle) * distance;
        const float sy = cy + std::sin(angle) * distance;
        canvas.Triangle(sx - 14.0f, sy - 10.0f, sx + 14.0f, sy - 4.0f, sx, sy + 16.0f, WithAlpha(cell.color, alpha));
    }
}

void SheetPainter::PaintShield(const Cell& cell, Canvas& canvas) {
    // Whole, cracked, badly cracked: each frame cuts more gaps in the ring.
    canvas.Ring(cell.circleX, cell.circleY, cell.radius - 7.0f, cell.radius, cell.color);
    // In frame 0 the loop does not run, so the division by frame * 3 never meets a zero. Frame 1
    // makes 3 cracks 120 degrees apart, frame 2 makes 6 at 60 degrees.
    for (int32_t crack = 0; crack < cell.frame * 3; ++crack) {
        const float angle = 2.0f * kPi * float(crack) / float(cell.frame * 3) + 0.5f;
        // Walks a thin rectangle turned to the crack's angle. It runs from 2 pixels inside the
        // ring to 1 pixel outside, so that the cut goes right through, and the half pixel steps
        // keep the turned rectangle from leaving pixels out.
        for (float along = cell.radius - 9.0f; along <= cell.radius + 1.0f; along += 0.5f)
            for (float across = -1.5f; across <= 1.5f; across += 0.5f)
                canvas.Pixel(int32_t(cell.circleX + std::cos(angle) * along - std::sin(angle) * across),
                             int32_t(cell.circleY + std::sin(angle) * along + std::cos(angle) * across), kClear);
    }
}

void SheetPainter::PaintMeteor(const Cell& cell, Canvas& canvas) {
    // Falls from above the cell and lands on the circle at frame 20; the
    // impact spreads afterwards.
    constexpr int32_t kLandingFrame = 20;
    const float r = cell.radius * 0.6f;
    const float startY = float(cell.y) - r;
    if (cell.frame <= kLandingFrame) {
        const float t = float(cell.frame) / float(kLandingFrame);
        // At t 0 the disc sits just above the cell and at t 1 exactly on the circle. The tail is
        // drawn before the disc, which hides its base.
        const float y = startY + (cell.circleY - startY) * t;
        canvas.Triangle(cell.circleX - r * 0.8f, y - r * 0.3f, cell.circleX + r * 0.8f, y - r * 0.3f, cell.circleX,
                        y - r * 2.5f, Opaque(255, 170, 60));
        canvas.Disc(cell.circleX, y, r, cell.color);
        return;
    }
    // The max keeps the divisor at 1 or more in sheets that end soon after the landing. With 41
    // frames, frame 30 gives 10 / 20 = 0.5, so alpha 153 and a ring from 1.0 to 1.25 times the
    // radius.
    const float t = float(cell.frame - kLandingFrame) / float(std::max(cell.frames - 1 - kLandingFrame, 1));
    const uint8_t alpha = uint8_t(std::lround(255.0f * (1.0f - 0.8f * t)));
    canvas.Ring(cell.circleX, cell.circleY, cell.radius * (0.6f + 0.8f * t), cell.radius * (0.8f + 0.9f * t),
                WithAlpha(Opaque(255, 170, 60), alpha));
    canvas.Disc(cell.circleX, cell.circleY, r, WithAlpha(cell.color, alpha));
}

void SheetPainter::PaintWave(const Cell& cell, Canvas& canvas) {
    // A column over the collision circle, highest and solid in frames 15
    // to 25, the frames that do damage.
    float strength;
    // Both slopes meet the plateau at 1, so the column does not jump at frames 15 and 25. With 41
    // frames, frame 33 gives 1 - 0.8 x 8 / 15 = 0.57. The max guards the division in short sheets.
    if (cell.frame < 15)
        strength = 0.2f + 0.8f * float(cell.frame) / 15.0f;
    else if (cell.frame <= 25)
        strength = 1.0f;
    else
        strength = 1.0f - 0.8f * float(cell.frame - 25) / float(std::max(cell.frames - 1 - 25, 1));
    // The foot stays on the lowest point of the circle and only the top moves. At full strength
    // the column reaches the cell's top edge, where the clip cuts off the upper half of the crest.
    const float bottom = cell.circleY + cell.radius;
    const float height = (bottom - float(cell.y)) * strength;
    const uint8_t alpha = uint8_t(std::lround(255.0f * strength));
    canvas.Fill(int32_t(cell.circleX - cell.radius), int32_t(bottom - height), int32_t(cell.radius * 2.0f),
                int32_t(height), WithAlpha(cell.color, alpha));
    canvas.Ellipse(cell.circleX, bottom - height, cell.radius * 1.3f, cell.radius * 0.4f,
                   WithAlpha(Toward(cell.color, kWhite, 0.6f), alpha));
}

void SheetPainter::PaintButton(const SheetEntry& sheet, const Cell& cell, Canvas& canvas) {
    // Frame 0 a dark box, frame 1 (highlighted) the bright body colour.
    const bool highlighted = cell.frame == 1;
    const Rgba box = highlighted ? cell.color : Scaled(cell.color, 0.4f);
    const Rgba edge = highlighted ? Toward(cell.color, kWhite, 0.6f) : Scaled(cell.color, 0.7f);
    // The edge colour fills the whole cell and the box then covers all but 3 pixels on each side,
    // so this order is what leaves a border.
    canvas.Fill(cell.x, cell.y, cell.width, cell.height, edge);
    canvas.Fill(cell.x + 3, cell.y + 3, cell.width - 6, cell.height - 6, box);
    canvas.Label(fonts, sheet.label, cell.x + cell.width / 2.0f, cell.y + cell.height / 2.0f, cell.height * 6 / 10,
                 cell.width - 12, highlighted ? kBlack : kWhite);
}

void PaintCardFace(int32_t kind, bool round, int32_t x, int32_t y, int32_t width, int32_t height, LabelFonts& fonts,
                   Canvas& canvas) {
    const Rgb rgb = CardColor(kind);
    const Rgba color = Opaque(rgb.r, rgb.g, rgb.b);
    const float cx = x + width / 2.0f;
    const float cy = y + height / 2.0f;
    // The disc is sized by the width alone, so a round card needs a height of at least 90% of its
    // width to fit.
    if (round)
        canvas.Disc(cx, cy, width * 0.45f, color);
    else
        canvas.Fill(x + 1, y + 1, width - 2, height - 2, color);
    canvas.Label(fonts, std::to_string(kind), cx, cy, height * 3 / 4, width - 2, kWhite);
}

}  // namespace Tools
