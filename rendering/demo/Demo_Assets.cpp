// The demo's assets. Pictures are written as PNG through SDL2_image, the
// font metrics through the engine's own writer.

#include "Demo_Assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Core_File.h"
#include "Engine_BitmapFont.h"

namespace Demo {

namespace {

// The frames lie side by side, which makes the sheet 4 × 64 = 256 pixels wide and 64 high.
constexpr int32_t kFrameSide = 64;
constexpr int32_t kFrameCount = 4;
constexpr uint8_t kFrameColors[kFrameCount][3] = {{230, 40, 40}, {40, 210, 60}, {50, 90, 240}, {250, 220, 30}};

constexpr int32_t kPageSide = 256;
constexpr int32_t kCellSize = 16;
constexpr int32_t kGridColumns = 10;
// Each dot of a 5 x 7 pattern is 2 x 2 pixels, 3 pixels in from the cell's
// left edge and 1 down from its top.
constexpr int32_t kDot = 2;
// A glyph ends at 3 + 5 × 2 = 13 across and 1 + 7 × 2 = 15 down, inside its 16-pixel cell, so it
// never touches the next one.
constexpr int32_t kGlyphLeft = 3;
constexpr int32_t kGlyphTop = 1;

// Seven strings of five characters, top row first; '#' marks a dot and any other character leaves
// the page transparent.
struct GlyphPattern {
    char code;
    const char* rows[7];
};

// The capitals the demo's line uses.
constexpr GlyphPattern kPatterns[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
};

// RGBA bytes, top row first.
struct Pixels {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> bytes;

    // Starts out as transparent black, so whatever is not drawn stays invisible.
    Pixels(int32_t width, int32_t height) : width(width), height(height), bytes(size_t(width) * height * 4, 0) {}

    // Sets an opaque pixel. The position must lie inside the picture, as the index is used without
    // a test.
    void Set(int32_t x, int32_t y, const uint8_t color[3]) {
        uint8_t* pixel = &bytes[(size_t(y) * width + x) * 4];
        pixel[0] = color[0];
        pixel[1] = color[1];
        pixel[2] = color[2];
        pixel[3] = 255;
    }
};

bool SavePng(const Pixels& pixels, const std::string& path) {
    // SDL borrows the bytes here instead of copying them, so `pixels` must outlive the surface,
    // and freeing the surface leaves them alone. The cast is needed because SDL takes a non-const
    // pointer. RGBA32 means the byte order R, G, B, A on any machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.bytes.data()), pixels.width,
                                                              pixels.height, 32, pixels.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

bool WriteSpriteSheet(const std::string& path) {
    Pixels sheet(kFrameCount * kFrameSide, kFrameSide);
    // 64 / 2 - 4 = 28, which leaves a transparent margin of 4 pixels around each disc and keeps
    // neighbouring frames apart.
    const float radius = kFrameSide / 2.0f - 4.0f;
    for (int32_t frame = 0; frame < kFrameCount; ++frame) {
        for (int32_t y = 0; y < kFrameSide; ++y) {
            for (int32_t x = 0; x < kFrameSide; ++x) {
                // Measured from the pixel's centre, so the disc is symmetrical: near the middle
                // row, x = 4 lies 27.5 from the centre and is drawn, while x = 3 lies 28.5 away
                // and is not.
                const float dx = float(x) + 0.5f - kFrameSide / 2.0f;
                const float dy = float(y) + 0.5f - kFrameSide / 2.0f;
                if (dx * dx + dy * dy <= radius * radius)
                    sheet.Set(frame * kFrameSide + x, y, kFrameColors[frame]);
            }
        }
    }
    return SavePng(sheet, path);
}

bool WriteFont(const std::string& base) {
    const uint8_t white[3] = {255, 255, 255};
    Pixels page(kPageSide, kPageSide);
    for (const GlyphPattern& pattern : kPatterns) {
        // The cell follows from the character code, not from the order of kPatterns. Cell 33, for
        // example, is column 3 of row 3, so its glyph starts at 3 × 16 + 3 = 51 across and 3 × 16
        // + 1 = 49 down.
        const int32_t cell = pattern.code - Engine::FontMetrics::kFirstCode;
        const int32_t left = (cell % kGridColumns) * kCellSize + kGlyphLeft;
        const int32_t top = (cell / kGridColumns) * kCellSize + kGlyphTop;
        for (int32_t row = 0; row < 7; ++row)
            for (int32_t column = 0; column < 5; ++column)
                if (pattern.rows[row][column] == '#')
                    for (int32_t y = 0; y < kDot; ++y)
                        for (int32_t x = 0; x < kDot; ++x)
                            page.Set(left + column * kDot + x, top + row * kDot + y, white);
    }
    if (!SavePng(page, base + ".png"))
        return false;

    Engine::FontMetrics metrics;
    metrics.cellSize = kCellSize;
    metrics.lineHeight = 18;
    // Every code gets the same metrics, whether or not kPatterns draws it.
    for (int32_t i = 0; i < Engine::FontMetrics::kGlyphCount; ++i) {
        Engine::Glyph& glyph = metrics.glyphs[i];
        glyph.code = int16_t(Engine::FontMetrics::kFirstCode + i);
        glyph.width = 5 * kDot;
        glyph.height = 7 * kDot;
        // The glyph is 10 pixels wide and the advance is 12, leaving 2 pixels between letters.
        glyph.advance = 5 * kDot + 2;
        glyph.xOffset = float(kGlyphLeft);
    }
    Core::DiskFile file((base + ".fbf").c_str(), Core::DiskFile::kWrite);
    metrics.Write(file);
    const bool written = !file.HasFailed();
    file.Close();
    return written;
}

}  // namespace

bool WriteAssets(AssetPaths& paths) {
    // mkdtemp writes the folder's final name over the X characters, so this has to be a writable
    // array.
    char pattern[] = "/tmp/quarrow_rendering_demo_XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    const std::string folder = pattern;
    // The paths are set before anything is written, so RemoveAssets can also clear away the folder
    // after a failed write. If no folder could be made, they stay as the caller passed them.
    paths.spriteSheet = folder + "/Disc.png";
    paths.font = folder + "/Capitals";
    // The font is not attempted when the sheet fails. paths.font is a base name, to which
    // WriteFont adds .png and .fbf.
    return WriteSpriteSheet(paths.spriteSheet) && WriteFont(paths.font);
}

void RemoveAssets(const AssetPaths& paths) {
    // An empty font path means there is no folder to remove.
    if (paths.font.empty())
        return;
    std::error_code ignored;
    // Deletes the whole folder that holds the font, so `paths` must be as WriteAssets filled it.
    // The error code keeps a file system failure from throwing.
    std::filesystem::remove_all(std::filesystem::path(paths.font).parent_path(), ignored);
}

}  // namespace Demo
