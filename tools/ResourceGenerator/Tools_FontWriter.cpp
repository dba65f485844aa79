/*
 * Turns a TrueType face into a bitmap font: a square PNG page of white glyphs in a grid of ten
 * columns, and a .fbf file with their metrics. WriteBitmapFont measures and renders each glyph,
 * and CopyInk places its visible pixels in the cell. The target folder must already exist.
 */
#include "Tools_FontWriter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "Tools_Canvas.h"

namespace Tools {
namespace {

// Room left of the pen, so that glyphs reaching back past it (negative minX) can stay in their
// cell; xOffset records the same distance.
constexpr int32_t kPenX = 4;
constexpr int32_t kColumns = 10;

// Copies the inked part of a rendered glyph into the page with its top-left
// corner at (x, y).
void CopyInk(SDL_Surface* glyph, Canvas& page, int32_t x, int32_t y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return;
    // Starts as an inverted box. A glyph without ink leaves it so, and the copy loop then runs
    // zero times.
    int32_t left = rgba->w, top = rgba->h, right = -1, bottom = -1;
    const auto alphaAt = [rgba](int32_t column, int32_t row) {
        return static_cast<const uint8_t*>(rgba->pixels)[size_t(row) * rgba->pitch + size_t(column) * 4 + 3];
    };
    for (int32_t row = 0; row < rgba->h; ++row)
        for (int32_t column = 0; column < rgba->w; ++column)
            if (alphaAt(column, row) != 0) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    for (int32_t row = top; row <= bottom; ++row)
        for (int32_t column = left; column <= right; ++column)
            page.Pixel(x + column - left, y + row - top, Rgba{255, 255, 255, alphaAt(column, row)});
    SDL_FreeSurface(rgba);
}

}  // namespace

bool WriteBitmapFont(const FontEntry& entry, const std::string& ttfDirectory, const std::string& folder) {
    TTF_Font* face = TTF_OpenFont((ttfDirectory + "/" + entry.ttfFile).c_str(), entry.pointSize);
    if (!face)
        return false;
    Canvas page(entry.pageSide, entry.pageSide);
    Engine::FontMetrics metrics;
    const int32_t cell = entry.cellSize;
    const int32_t baseline = std::min(TTF_FontAscent(face), cell);
    metrics.cellSize = cell;
    metrics.lineHeight = std::min(TTF_FontLineSkip(face), cell);
    metrics.topOffset = 0;
    metrics.glyphTopOffset = cell;
    for (int32_t i = 0; i < Engine::FontMetrics::kGlyphCount; ++i) {
        const uint16_t code = uint16_t(Engine::FontMetrics::kFirstCode + i);
        Engine::Glyph& glyph = metrics.glyphs[i];
        glyph.code = int16_t(code);
        glyph.xOffset = float(kPenX);
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        // A code the face lacks keeps its place in the table with just its code and xOffset set.
        if (!TTF_GlyphIsProvided(face, code) || TTF_GlyphMetrics(face, code, &minX, &maxX, &minY, &maxY, &advance) != 0)
            continue;
        glyph.advance = advance;
        glyph.width = std::max(maxX - minX, 0);
        glyph.height = std::max(maxY - minY, 0);
        // Distance from the cell's top to the ink's top: with the baseline at 24 and maxY 18, the
        // ink starts 6 rows down.
        glyph.yOffset = baseline - maxY;
        if (glyph.width == 0 || glyph.height == 0)
            continue;
        SDL_Surface* rendered = TTF_RenderGlyph_Blended(face, code, SDL_Color{255, 255, 255, 255});
        if (!rendered)
            continue;
        const int32_t cellX = (i % kColumns) * cell;
        const int32_t cellY = (i / kColumns) * cell;
        // Ink larger than the cell is cut off here instead of spilling into a neighbouring glyph.
        page.SetClip(cellX, cellY, cell, cell);
        // The rendered surface can have empty margins, so CopyInk crops to the ink and the metrics
        // alone decide the position.
        CopyInk(rendered, page, cellX + kPenX + minX, cellY + glyph.yOffset);
        SDL_FreeSurface(rendered);
    }
    TTF_CloseFont(face);

    const std::string base = folder + "/" + entry.name;
    Core::DiskFile file((base + ".fbf").c_str(), Core::DiskFile::kWrite);
    metrics.Write(file);
    const bool metricsWritten = !file.HasFailed();
    file.Close();
    return metricsWritten && page.Valid() && IMG_SavePNG(page.Surface(), (base + ".png").c_str()) == 0;
}

}  // namespace Tools
