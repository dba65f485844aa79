#pragma once
// Bitmap fonts shared by name. The rendering application owns the one cache;
// a font is loaded on its first request and kept until the cache is emptied.

#include <cstddef>
#include <map>

#include "Core_Memory.h"
#include "Core_Object.h"
#include "Engine_BitmapFont.h"

namespace Engine {

class FontCache {
public:
    // The font cached under exactly that name, else a new font loaded from
    // it and cached under it (the empty name caches the default font under
    // "").
    void GetFont(Core::SmartPointer<BitmapFont>& out, const Core::String& name);

    size_t GetFontCount() const { return fonts.size(); }
    bool IsEmpty() const { return fonts.empty(); }
    // Releases every font.
    void Clear() { fonts.clear(); }

private:
    std::map<Core::String, Core::SmartPointer<BitmapFont>> fonts;
};

}  // namespace Engine
