#pragma once
// Textures shared by file name. The cache holds no references: a texture
// stays cached exactly as long as someone holds it, and its destruction takes
// it out. The renderer makes the one cache at the end of its construction and
// destroys it first when it goes; every texture must be released before.

#include <cstddef>
#include <list>
#include <map>

#include "Core_Memory.h"
#include "Core_Object.h"

namespace Renderer {

class ITexture;
class TextureOGL;

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The renderer's cache; null while no renderer exists.
    static TextureCache* GetInstance();

    // The live texture of that name, whatever mipmaps flag it was made with,
    // else a new one loaded from the file. Never null: an unreadable file
    // gives the grey test pattern.
    Core::SmartPointer<ITexture> GetTexture(const char* fileName, bool mipmaps);

    // Called by textures as they are made and destroyed.
    void Add(TextureOGL* texture);
    void Remove(TextureOGL* texture);

    size_t GetTextureCount() const { return textures.size(); }

private:
    // Every live texture in order of creation.
    std::list<TextureOGL*> textures;
    std::map<Core::String, TextureOGL*> byName;
};

}  // namespace Renderer
