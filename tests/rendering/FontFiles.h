#pragma once
// Bitmap-font fixtures written by the tests themselves: a metrics file
// through the engine's own writer and a page picture of glyph blocks.

#include <cstdint>
#include <string>

#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "PictureFiles.h"

namespace RenderingTest {

// Every glyph the same: advance 10, spacing 2, a box 8 x 12 and an offset
// of 1.5 in a 16-pixel cell; lines 20 pixels apart.
inline Engine::FontMetrics UniformMetrics() {
    Engine::FontMetrics metrics;
    metrics.h0 = 101;
    metrics.topOffset = 2;
    metrics.h2 = 102;
    metrics.cellSize = 16;
    metrics.h4 = 104;
    metrics.glyphTopOffset = 3;
    metrics.lineHeight = 20;
    metrics.h7 = 107;
    for (int32_t i = 0; i < Engine::FontMetrics::kGlyphCount; ++i) {
        Engine::Glyph& glyph = metrics.glyphs[i];
        glyph.code = int16_t(Engine::FontMetrics::kFirstCode + i);
        glyph.width = 8;
        glyph.advance = 10;
        glyph.height = 12;
        glyph.g3 = 3;
        glyph.g4 = 4;
        glyph.xOffset = 1.5f;
        glyph.spacing = 2;
        glyph.yOffset = 1;
    }
    return metrics;
}

// Writes "<base>.fbf".
inline void WriteFontMetrics(const std::string& base, const Engine::FontMetrics& metrics,
                             int32_t leadingValueCount = 0) {
    Core::DiskFile file((base + ".fbf").c_str(), Core::DiskFile::kWrite);
    metrics.Write(file, leadingValueCount);
    file.Close();
}

// Writes "<base>.png": a square transparent page of the given side where the
// cell of each listed code (10 to a row, row 0 at the top) is filled with a
// block of the colour: the glyph, from (x0, y0) to (x0 + w, y0 + h) in the
// cell, counted from the cell's top-left corner.
struct GlyphBlock {
    int32_t x0;
    int32_t y0;
    int32_t width;
    int32_t height;
};

inline bool WriteFontPage(const std::string& base, int32_t side, int32_t cellSize, const std::string& codes,
                          const GlyphBlock& block, uint8_t r, uint8_t g, uint8_t b) {
    PictureData page(side, side);
    page.Fill(0, 0, 0, 0);
    for (const char code : codes) {
        const int32_t index = code - Engine::FontMetrics::kFirstCode;
        const int32_t left = (index % 10) * cellSize;
        const int32_t top = (index / 10) * cellSize;
        for (int32_t y = block.y0; y < block.y0 + block.height; ++y)
            for (int32_t x = block.x0; x < block.x0 + block.width; ++x)
                page.Set(left + x, top + y, r, g, b, 255);
    }
    return WritePicture(base + ".png", page, PictureKind::kPng);
}

}  // namespace RenderingTest
