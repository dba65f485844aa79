/*
 * Looks a font up by name and builds it on a miss; the map and the caller then share one object.
 */
#include "Engine_FontCache.h"

namespace Engine {

void FontCache::GetFont(Core::SmartPointer<BitmapFont>& out, const Core::String& name) {
    const auto found = fonts.find(name);
    if (found != fonts.end()) {
        out = found->second;
        return;
    }
    Core::SmartPointer<BitmapFont> font = new ("Engine_BitmapFont", __LINE__) BitmapFont(name);
    fonts.emplace(name, font);
    out = font;
}

}  // namespace Engine
