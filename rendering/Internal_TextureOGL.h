#pragma once
// An OpenGL 2D texture loaded from a picture file. Each side is rounded to
// the nearest power of two unless the driver takes other sizes, and clamped
// to the largest side the driver allows; the mipmap levels are scaled from
// the full picture. The texture reports its source picture's size.

#include <cstdint>
#include <vector>

#include "Core_Memory.h"
#include "Renderer_ITexture.h"

namespace Renderer {

class Surface;

struct TextureSize {
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const TextureSize& other) const { return width == other.width && height == other.height; }
};

// The size a picture is uploaded at: its own without the power-of-two rule,
// else the nearest powers of two; each side then clamped to the largest.
TextureSize ComputeTextureSize(int32_t width, int32_t height, bool nonPowerOfTwo, int32_t largestSide);
// Level l is max(1, floor(size / 2^l)) each way, computed in floats; without
// mipmaps only level 0, else every level down to 1 × 1.
std::vector<TextureSize> ComputeMipLevelSizes(const TextureSize& size, bool mipmaps);

// How a texture's levels are sized: whether it has mipmaps, and what sizes
// the driver takes.
struct MipChainSettings {
    bool mipmaps = false;
    bool nonPowerOfTwo = false;
    int32_t largestSide = 0;

    bool operator==(const MipChainSettings& other) const {
        return mipmaps == other.mipmaps && nonPowerOfTwo == other.nonPowerOfTwo && largestSide == other.largestSide;
    }
};
// The current context's settings for a texture with or without mipmaps.
MipChainSettings QueryMipChainSettings(bool mipmaps);

// A picture file decoded, its levels scaled and converted to the surface
// layout, ready to upload: the part of making a texture that needs no
// OpenGL, so that any thread may do it.
struct MipChainPixels {
    // The picture's own size.
    int32_t width = 0;
    int32_t height = 0;
    // Level i's size and pixels, bottom row first.
    std::vector<TextureSize> sizes;
    std::vector<std::vector<uint8_t>> levels;
};
// False when the file is not a picture or cannot be decoded.
bool DecodeMipChain(const char* file, const MipChainSettings& settings, MipChainPixels& chain);

class TextureOGL : public ITexture {
public:
    // Loads the file and enters the texture in the cache's list.
    TextureOGL(const char* fileName, bool mipmaps);
    // Leaves the cache and deletes the OpenGL texture object.
    ~TextureOGL() override;

    int32_t GetFormat() const override { return format; }
    int32_t GetType() const override { return kTextureType2D; }
    uint32_t GetHandle() const override { return textureName; }
    void Reload() override;
    void Unload() override;
    bool HasMipmaps() const override { return hasMipmaps; }
    const char* GetFileName() const override { return fileName.c_str(); }

    // Decodes and uploads the picture: the mip chain when the file is a
    // picture, else the file's surface (possibly the test pattern).
    void Create(const char* file, bool mipmaps);
    // False when the file is not a picture or cannot be decoded.
    bool CreateMipChain(const char* file, bool mipmaps, bool nonPowerOfTwo, int32_t largestSide);
    // Uploads the surface and releases it; GLU scales it where needed.
    void UploadSurface(Surface* surface, bool mipmaps, bool nonPowerOfTwo, int32_t largestSide);

private:
    // Level i of the texture from the chain's level i.
    void UploadLevels(const MipChainPixels& chain);

    uint32_t textureName = 0;
    int32_t format = 0;
    Core::String fileName;
    bool mipmapsRequested = false;
    bool hasMipmaps = false;
};

}  // namespace Renderer
