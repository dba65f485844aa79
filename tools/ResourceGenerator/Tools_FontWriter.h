#pragma once
// Renders a bitmap font from a TrueType face: the square page of white
// glyphs on transparent cells (10 to a row, code 32 at the top-left) and the
// metrics file through the engine's own writer. Advances, boxes and offsets
// come from the rasteriser.
//
// In a cell of side s every glyph's pen starts kPenX pixels from the left
// and its baseline lies at the face's ascent below the top; the glyph's box
// top (yOffset) is counted from the cell's top, and glyphTopOffset is s so
// that measured boxes start at the line's top.

#include <string>

#include "Tools_ResourceTables.h"

namespace Tools {

// Writes "<folder>/<name>.fbf" and "<folder>/<name>.png". False on failure.
bool WriteBitmapFont(const FontEntry& font, const std::string& ttfDirectory, const std::string& folder);

}  // namespace Tools
