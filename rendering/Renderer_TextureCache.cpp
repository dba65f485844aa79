#include "Renderer_TextureCache.h"

#include "Internal_TextureOGL.h"

namespace Renderer {

namespace {

TextureCache* g_cache = nullptr;

}  // namespace

TextureCache::TextureCache() { g_cache = this; }

TextureCache::~TextureCache() {
    if (g_cache == this)
        g_cache = nullptr;
}

TextureCache* TextureCache::GetInstance() { return g_cache; }

Core::SmartPointer<ITexture> TextureCache::GetTexture(const char* fileName, bool mipmaps) {
    const Core::String name = fileName ? fileName : "";
    const auto found = byName.find(name);
    if (found != byName.end())
        return found->second;
    TextureOGL* texture = new ("Internal_TextureOGL", __LINE__) TextureOGL(name.c_str(), mipmaps);
    byName[name] = texture;
    return texture;
}

void TextureCache::Add(TextureOGL* texture) { textures.push_back(texture); }

void TextureCache::Remove(TextureOGL* texture) {
    textures.remove(texture);
    const auto found = byName.find(texture->GetFileName());
    if (found != byName.end() && found->second == texture)
        byName.erase(found);
}

}  // namespace Renderer
