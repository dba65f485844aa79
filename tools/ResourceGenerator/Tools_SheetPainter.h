#pragma once
// Draws a sprite sheet of the table: every used cell, row by row from the
// top-left, in the sheet's flat colour and the shape of its kind, with the
// frame index in the corner of animated sheets.

#include <cstddef>

#include "Tools_Canvas.h"
#include "Tools_ResourceTables.h"

namespace Tools {

class SheetPainter {
public:
    explicit SheetPainter(LabelFonts& labelFonts) : fonts(labelFonts) {}

    // Paints sheet number sheetIndex of Sheets() onto a new canvas of
    // columns x cellWidth by rows x cellHeight.
    void Paint(size_t sheetIndex, Canvas& canvas);

private:
    struct Cell {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        int32_t frame;
        int32_t frames;
        // Frame position from 0 (first) to 1 (last).
        float progress;
        Rgba color;
        // The collision circle in canvas pixels.
        float circleX;
        float circleY;
        float radius;
    };

    void PaintCell(const SheetEntry& sheet, const Cell& cell, Canvas& canvas);
    void PaintBackground(const SheetEntry& sheet, const Cell& cell, Canvas& canvas);
    void PaintMist(const Cell& cell, Canvas& canvas);
    void PaintScreen(const SheetEntry& sheet, const Cell& cell, Canvas& canvas);
    void PaintHpLow(const Cell& cell, Canvas& canvas);
    void PaintShip(const Cell& cell, Canvas& canvas);
    void PaintEnemy(const Cell& cell, Canvas& canvas);
    void PaintArrow(const Cell& cell, Canvas& canvas);
    void PaintBurst(const Cell& cell, Canvas& canvas);
    void PaintIce(const Cell& cell, Canvas& canvas);
    void PaintShield(const Cell& cell, Canvas& canvas);
    void PaintMeteor(const Cell& cell, Canvas& canvas);
    void PaintWave(const Cell& cell, Canvas& canvas);
    void PaintButton(const SheetEntry& sheet, const Cell& cell, Canvas& canvas);

    LabelFonts& fonts;
};

// A card of the kind as the game shows it: its colour with its digit, a box
// for a card pack, a disc for a held card's circle.
void PaintCardFace(int32_t kind, bool round, int32_t x, int32_t y, int32_t width, int32_t height, LabelFonts& fonts,
                   Canvas& canvas);

}  // namespace Tools
