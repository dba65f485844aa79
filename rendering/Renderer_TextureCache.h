#pragma once
// Textures shared by file name. The cache holds no references: a texture
// stays cached exactly as long as someone holds it, and its destruction takes
// it out. The renderer makes the one cache at the end of its construction and
// destroys it first when it goes; every texture must be released before.

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core_Memory.h"
#include "Core_Object.h"

namespace Renderer {

class ITexture;
class TextureOGL;
class TexturePreparation;
struct MipChainPixels;
struct MipChainSettings;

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

    // Starts decoding the picture files and scaling their mip chains on
    // worker threads for the textures about to be made of them, in that
    // order (see TexturePreparation); names already live are left out. A
    // preparation still held is finished first.
    void PrepareTextures(const std::vector<std::string>& fileNames, bool mipmaps);
    // Waits for the preparation's workers and drops what no texture took.
    void FinishPreparation();
    // Called by textures as they decode: the prepared chain of the file, if
    // it was prepared with these settings and not yet taken.
    bool TakePrepared(const char* fileName, const MipChainSettings& settings, bool& decoded, MipChainPixels& chain);

private:
    // Every live texture in order of creation.
    std::list<TextureOGL*> textures;
    std::map<Core::String, TextureOGL*> byName;
    std::unique_ptr<TexturePreparation> preparation;
};

}  // namespace Renderer
