/*
 * Builds a grid of labelled thumbnails on one canvas sized at construction for the given number of
 * sheets. Add scales a sheet into its tile and Save writes the picture as PNG; without a canvas,
 * Add does nothing and Save returns false.
 */
#include "Tools_ContactSheet.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace Tools {

ContactSheet::ContactSheet(int32_t count, LabelFonts& labelFonts)
    : fonts(labelFonts), canvas(kColumns * kTileWidth, (count + kColumns - 1) / kColumns * kTileHeight) {
    if (canvas.Valid())
        canvas.Fill(0, 0, canvas.Width(), canvas.Height(), Opaque(40, 40, 40));
}

void ContactSheet::Add(int32_t index, const std::string& name, SDL_Surface* sheet) {
    if (!canvas.Valid() || !sheet)
        return;
    const int32_t left = (index % kColumns) * kTileWidth + (kTileWidth - kThumbWidth) / 2;
    const int32_t top = (index / kColumns) * kTileHeight + 4;
    const float scale = std::min(float(kThumbWidth) / float(sheet->w), float(kThumbHeight) / float(sheet->h));
    // At least one pixel, since a very long, thin sheet could round to nothing.
    const int32_t width = std::max(int32_t(std::lround(sheet->w * scale)), 1);
    const int32_t height = std::max(int32_t(std::lround(sheet->h * scale)), 1);
    const int32_t x = left + (kThumbWidth - width) / 2;
    const int32_t y = top + (kThumbHeight - height) / 2;
    for (int32_t row = 0; row < height; row += 8)
        for (int32_t column = 0; column < width; column += 8)
            canvas.Fill(x + column, y + row, std::min(8, width - column), std::min(8, height - row),
                        (row / 8 + column / 8) % 2 ? Opaque(150, 150, 150) : Opaque(100, 100, 100));
    SDL_Rect target{x, y, width, height};
    // Blending lets the checkerboard show through. Add needs the sheet alive, so main calls it
    // before handing the surface to the pool.
    SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_BLEND);
    SDL_BlitScaled(sheet, nullptr, canvas.Surface(), &target);
    SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
    canvas.Label(fonts, name, float(left + kThumbWidth / 2), float(top + kThumbHeight + 14), 13, kTileWidth - 4,
                 Opaque(255, 255, 255));
}

bool ContactSheet::Save(const std::string& path) const {
    return canvas.Valid() && IMG_SavePNG(canvas.Surface(), path.c_str()) == 0;
}

}  // namespace Tools
