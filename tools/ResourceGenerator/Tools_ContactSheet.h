#pragma once
// One picture for a person to look over: every sprite sheet scaled down on
// a checkerboard (so that transparency shows) with its file name below.

#include <string>

#include "Tools_Canvas.h"

namespace Tools {

class ContactSheet {
public:
    ContactSheet(int32_t count, LabelFonts& labelFonts);

    // Places the sheet in tile number index.
    void Add(int32_t index, const std::string& name, SDL_Surface* sheet);
    bool Save(const std::string& path) const;

private:
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kTileWidth = 190;
    static constexpr int32_t kTileHeight = 160;
    static constexpr int32_t kThumbWidth = 176;
    static constexpr int32_t kThumbHeight = 128;

    LabelFonts& fonts;
    Canvas canvas;
};

}  // namespace Tools
