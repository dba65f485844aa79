/*
 * Joins strings afresh on every call, starting from the executable's directory, then the resources
 * folder name and a subfolder; skins, fonts and cursors hang off that base, and overlays sit
 * inside the skins folder.
 */
#include "Gui_ResourcePaths.h"

#include "PAL_Platform.h"

namespace GUI {

namespace {

Core::String ResourceFolder(const char* folder) {
    return Core::String(PAL::GetExecutableDirectory()) + "\\" + GetResourcesFolderName() + folder;
}

}  // namespace

const char* GetResourcesFolderName() { return "Resources"; }

Core::String GetSkinsFolder() { return ResourceFolder("\\Skins"); }

Core::String GetOverlaysFolder() { return GetSkinsFolder() + "\\Overlays"; }

Core::String GetFontsFolder() { return ResourceFolder("\\Fonts"); }

Core::String GetCursorsFolder() { return ResourceFolder("\\Cursors"); }

// The name is used twice, for the folder and for the file in it: "Red" ends in \Skins\Red\Red.
Core::String GetSkinPath(const Core::String& name) { return GetSkinsFolder() + "\\" + name + "\\" + name; }

Core::String GetSkinFile(const Core::String& file) { return GetSkinsFolder() + "\\" + file; }

Core::String GetOverlayFile(const Core::String& file) { return GetOverlaysFolder() + "\\" + file; }

Core::String GetCursorFile(const Core::String& file) { return GetCursorsFolder() + "\\" + file; }

Core::String GetFontPath(const Core::String& name) { return GetFontsFolder() + "\\" + name + "\\" + name; }

}  // namespace GUI
