/*
 * Finds textures by file name through plain pointers that the textures themselves enter and
 * remove, and passes prepared mip chains on to them. GetTexture returns a live texture or makes
 * one; PrepareTextures may run ahead of it, so that a new texture can fetch its chain through
 * TakePrepared instead of decoding.
 */
#include "Renderer_TextureCache.h"

#include "Internal_TextureOGL.h"
#include "Renderer_Platform.h"
#include "Renderer_TexturePreparation.h"

namespace Renderer {

namespace {

TextureCache* g_cache = nullptr;

}  // namespace

TextureCache::TextureCache() {
    g_cache = this;
    Platform::KeepFreedTextureMemory();
}

TextureCache::~TextureCache() {
    FinishPreparation();
    // Clears the pointer only if it is still this cache's, so a cache made later stays reachable.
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
    // The map's pointer holds no reference; the smart pointer returned is what keeps the new
    // texture alive for the caller.
    byName[name] = texture;
    return texture;
}

void TextureCache::Add(TextureOGL* texture) { textures.push_back(texture); }

void TextureCache::Remove(TextureOGL* texture) {
    textures.remove(texture);
    const auto found = byName.find(texture->GetFileName());
    // Another texture may be listed under the same name, so the entry goes only if it is this
    // one's.
    if (found != byName.end() && found->second == texture)
        byName.erase(found);
}

void TextureCache::PrepareTextures(const std::vector<std::string>& fileNames, bool mipmaps) {
    FinishPreparation();
    std::vector<std::string> toDecode;
    for (const std::string& fileName : fileNames) {
        if (byName.find(fileName.c_str()) == byName.end())
            toDecode.push_back(fileName);
    }
    if (toDecode.empty())
        return;
    // The driver's limits are read here, on the OpenGL thread.
    preparation = std::make_unique<TexturePreparation>(toDecode, QueryMipChainSettings(mipmaps),
                                                       TexturePreparation::DefaultWorkerCount());
}

void TextureCache::FinishPreparation() { preparation.reset(); }

bool TextureCache::TakePrepared(const char* fileName, const MipChainSettings& settings, bool& decoded,
                                MipChainPixels& chain) {
    // Without a preparation or a name the answer is false and both outputs stay untouched.
    return preparation && fileName && preparation->Take(fileName, settings, decoded, chain);
}

}  // namespace Renderer
