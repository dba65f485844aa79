#pragma once
// Resources the widget tests write beside the test program: plain pictures,
// skins of square frames side by side and a bitmap font of fixed advance.
// Test processes run side by side and write the same files, so each file is
// written under a name of this process and then renamed into place: a reader
// sees the old file or the new one, never half of one.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Engine_BitmapFont.h"
#include "Gui_ResourcePaths.h"
#include "PAL_Platform.h"

namespace GuiTest {

inline std::string Resolved(const Core::String& path) { return PAL::ResolvePath(std::string(path.c_str())); }

// The name this process writes a file under before renaming it into place.
inline std::string ProcessOwnName(const std::string& path) { return path + "." + std::to_string(getpid()); }

inline bool MoveIntoPlace(const std::string& written, const std::string& path) {
    return std::rename(written.c_str(), path.c_str()) == 0;
}

inline void EnsureFolderOf(const Core::String& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(Resolved(path)).parent_path(), ignored);
}

// A picture of one colour.
inline bool WritePicture(const Core::String& path, int32_t width, int32_t height, uint32_t rgba = 0xFFFFFFFFu) {
    EnsureFolderOf(path);
    std::vector<uint32_t> pixels(size_t(width) * height, rgba);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    const std::string written = ProcessOwnName(Resolved(path));
    const bool saved = IMG_SavePNG(surface, written.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved && MoveIntoPlace(written, Resolved(path));
}

// The skin "name": frameCount frames of side x side texels side by side,
// each with the border on every side.
inline bool WriteTestSkin(const char* name, int32_t frameCount, float side = 16.0f, float border = 4.0f) {
    const Core::String base = GUI::GetSkinPath(name);
    EnsureFolderOf(base);
    const std::string skin = Resolved(base + ".gui");
    {
        Core::DiskFile file(ProcessOwnName(skin).c_str(), Core::DiskFile::kWrite);
        file << frameCount;
        for (int32_t k = 0; k < frameCount; ++k)
            file << side * float(k) << 0.0f << side << side << border << side - border << border << side - border;
        if (file.HasFailed())
            return false;
    }
    if (!MoveIntoPlace(ProcessOwnName(skin), skin))
        return false;
    return WritePicture(base + ".png", int32_t(side) * (frameCount > 0 ? frameCount : 1), int32_t(side));
}

// The font "name": every glyph advances by the same width.
inline bool WriteTestFont(const char* name, int32_t lineHeight, int32_t advance) {
    const Core::String base = GUI::GetFontPath(name);
    EnsureFolderOf(base);
    Engine::FontMetrics metrics;
    metrics.cellSize = 16;
    metrics.lineHeight = lineHeight;
    for (int32_t i = 0; i < Engine::FontMetrics::kGlyphCount; ++i) {
        Engine::Glyph& glyph = metrics.glyphs[i];
        glyph.code = int16_t(Engine::FontMetrics::kFirstCode + i);
        glyph.width = advance;
        glyph.advance = advance;
        glyph.height = 16;
    }
    const std::string metricsPath = Resolved(base + ".fbf");
    {
        Core::DiskFile file(ProcessOwnName(metricsPath).c_str(), Core::DiskFile::kWrite);
        metrics.Write(file);
        if (file.HasFailed())
            return false;
    }
    if (!MoveIntoPlace(ProcessOwnName(metricsPath), metricsPath))
        return false;
    return WritePicture(base + ".png", 160, 160);
}

}  // namespace GuiTest
