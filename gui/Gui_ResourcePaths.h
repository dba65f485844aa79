#pragma once
// Where the GUI finds its pictures and fonts: folders below the executable's
// directory. Paths keep the backslashes of the resource layout; the file
// layer resolves them. Nothing is cached and nothing checks that a file
// exists.

#include "Core_Memory.h"

namespace GUI {

const char* GetResourcesFolderName();
Core::String GetSkinsFolder();
Core::String GetOverlaysFolder();
Core::String GetFontsFolder();
Core::String GetCursorsFolder();
// Base path (no extension) of a skin kept in a folder of its own.
Core::String GetSkinPath(const Core::String& name);
// A single picture directly in the skins folder.
Core::String GetSkinFile(const Core::String& file);
Core::String GetOverlayFile(const Core::String& file);
Core::String GetCursorFile(const Core::String& file);
// Base path of a bitmap font, as the font cache takes it.
Core::String GetFontPath(const Core::String& name);

}  // namespace GUI
