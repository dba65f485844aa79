#pragma once
// The pictures and the font the rendering demo shows, made at start-up in a
// folder of their own: the demo ships no files.

#include <string>

namespace Demo {

// The names of what WriteAssets made.
struct AssetPaths {
    // A sheet of four 64 x 64 frames side by side: a disc that turns from
    // red to green, blue and yellow.
    std::string spriteSheet;
    // A bitmap font (".fbf" metrics and ".png" page, path without
    // extension) with block capitals in 16-pixel cells, each glyph 10
    // pixels wide with an advance of 12.
    std::string font;
};

// Writes the assets into a new folder under /tmp; false when it cannot.
bool WriteAssets(AssetPaths& paths);
// Removes the folder and everything in it.
void RemoveAssets(const AssetPaths& paths);

}  // namespace Demo
