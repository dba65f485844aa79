/*
 * Turns a picture file into an OpenGL texture object in two stages: decoding fills a
 * MipChainPixels in plain memory, then uploading hands its levels to the driver. Create asks the
 * driver for its limits, tries that route first and falls back to a Surface, which GLU scales
 * where needed. Both routes bind a new object and keep its name in textureName, where zero means
 * that nothing is loaded. Loading and deleting need a current OpenGL context.
 */
#include "Internal_TextureOGL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "Internal_OGLRenderer.h"
#include "Renderer_Picture.h"
#include "Renderer_PowerOfTwo.h"
#include "Renderer_Surface.h"
#include "Renderer_TextureCache.h"

namespace Renderer {

namespace {

// Rows of RGBA bytes are packed without padding.
class ScopedUnpackAlignment {
public:
    // The alignment is state of the whole context, so the old value is read before it is changed,
    // and the destructor puts it back on every return path of an upload.
    ScopedUnpackAlignment() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~ScopedUnpackAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved); }

private:
    GLint saved = 4;
};

// The renderer is told first: the new object is bound behind its back.
GLuint GenerateBoundTexture() {
    BeforeTextureObjectChange();
    GLuint name = 0;
    glGenTextures(1, &name);
    // glGenTextures only reserves the name; the first bind creates the object. It stays bound, and
    // the upload calls that follow rely on that.
    glBindTexture(GL_TEXTURE_2D, name);
    return name;
}

}  // namespace

// Each side is clamped on its own, so the proportions can change. With a largest side of 128, a
// 300 × 100 picture becomes 256 × 128 and then 128 × 128 under the power-of-two rule, but 128 ×
// 100 without it.
TextureSize ComputeTextureSize(int32_t width, int32_t height, bool nonPowerOfTwo, int32_t largestSide) {
    TextureSize size{width, height};
    if (!nonPowerOfTwo) {
        // A negative side is raised to 0 first, as the unsigned conversion would make it huge.
        size.width = int32_t(NearestPowerOfTwo(uint32_t(std::max(width, 0))));
        size.height = int32_t(NearestPowerOfTwo(uint32_t(std::max(height, 0))));
    }
    size.width = std::min(size.width, largestSide);
    size.height = std::min(size.height, largestSide);
    return size;
}

std::vector<TextureSize> ComputeMipLevelSizes(const TextureSize& size, bool mipmaps) {
    std::vector<TextureSize> levels;
    for (int level = 0;; ++level) {
        const float scale = std::pow(2.0f, float(level));
        // The floor of 1 keeps the shorter side valid while the longer one still shrinks: 6 × 3
        // gives 6 × 3, 3 × 1 and 1 × 1. A side of 0 also becomes 1.
        const TextureSize levelSize{std::max(1, int32_t(std::floor(float(size.width) / scale))),
                                    std::max(1, int32_t(std::floor(float(size.height) / scale)))};
        levels.push_back(levelSize);
        if (!mipmaps || (levelSize.width == 1 && levelSize.height == 1))
            return levels;
    }
}

TextureOGL::TextureOGL(const char* file, bool mipmaps) : fileName(file ? file : "") {
    Create(fileName.c_str(), mipmaps);
    if (TextureCache* cache = TextureCache::GetInstance())
        cache->Add(this);
}

TextureOGL::~TextureOGL() {
    if (TextureCache* cache = TextureCache::GetInstance())
        cache->Remove(this);
    Unload();
}

// The new object may get another name, so a handle fetched before the reload must be fetched
// again.
void TextureOGL::Reload() {
    // The old texture object would be lost otherwise.
    Unload();
    Create(fileName.c_str(), mipmapsRequested);
}

void TextureOGL::Unload() {
    if (textureName != 0) {
        // Held draws may still sample it, and the driver unbinds it.
        BeforeTextureObjectChange();
        glDeleteTextures(1, &textureName);
    }
    // With the name at zero, a second Unload or the destructor deletes nothing. The file name and
    // the mipmap request stay for Reload.
    textureName = 0;
}

MipChainSettings QueryMipChainSettings(bool mipmaps) {
    MipChainSettings settings;
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    settings.mipmaps = mipmaps;
    settings.nonPowerOfTwo = IsExtensionSupported("GL_ARB_texture_non_power_of_two");
    settings.largestSide = largestSide;
    return settings;
}

bool DecodeMipChain(const char* file, const MipChainSettings& settings, MipChainPixels& chain) {
    // Clearing the chain first means that a failed load leaves no levels from an earlier use.
    chain = MipChainPixels();
    Picture picture;
    if (!file || !IsPictureFileName(file) || !picture.Load(file))
        return false;
    chain.width = picture.GetWidth();
    chain.height = picture.GetHeight();

    const TextureSize target =
        ComputeTextureSize(chain.width, chain.height, settings.nonPowerOfTwo, settings.largestSide);
    // Each level is scaled from the full picture, not from the level before,
    // all of them in one pass over it; a level of the picture's own size is
    // the picture itself, uncopied.
    chain.sizes = ComputeMipLevelSizes(target, settings.mipmaps);
    std::vector<PictureSize> scaledSizes;
    for (const TextureSize& size : chain.sizes) {
        if (size.width != chain.width || size.height != chain.height)
            scaledSizes.push_back({size.width, size.height});
    }
    std::vector<Picture> scaled = PictureScaler(picture).ScaledAll(scaledSizes);
    // Each level converts in its own buffer, once nothing more is scaled
    // from the picture.
    size_t nextScaled = 0;
    for (const TextureSize& size : chain.sizes) {
        // The longer side shrinks at every level until 1 × 1 ends the chain, so at most one level
        // has the picture's size and the picture is moved from only once. The other levels take
        // the scaled pictures in the order their sizes were listed: for 256 × 128 kept at its
        // size, level 0 is the picture and level 1 is scaled[0].
        const bool own = size.width == chain.width && size.height == chain.height;
        chain.levels.push_back(ToSurfacePixels(std::move(own ? picture : scaled[nextScaled++])));
    }
    return true;
}

void TextureOGL::Create(const char* file, bool mipmaps) {
    const MipChainSettings settings = QueryMipChainSettings(mipmaps);
    mipmapsRequested = mipmaps;
    hasMipmaps = mipmaps;
    if (CreateMipChain(file, mipmaps, settings.nonPowerOfTwo, settings.largestSide))
        return;
    // The empty name stands for the test pattern and opens no file.
    UploadSurface(new ("Internal_TextureOGL", __LINE__) Surface(file), mipmaps, settings.nonPowerOfTwo,
                  settings.largestSide);
}

bool TextureOGL::CreateMipChain(const char* file, bool mipmaps, bool nonPowerOfTwo, int32_t largestSide) {
    width = 0;
    height = 0;
    format = 0;
    const MipChainSettings settings{mipmaps, nonPowerOfTwo, largestSide};
    MipChainPixels chain;
    bool decoded = false;
    // A build may have had the file decoded ahead on another thread.
    TextureCache* cache = TextureCache::GetInstance();
    // When TakePrepared returns true, its result in decoded stands, even a failure, and the file
    // is not decoded here.
    if (!cache || !file || !cache->TakePrepared(file, settings, decoded, chain))
        decoded = DecodeMipChain(file, settings, chain);
    if (!decoded)
        return false;
    width = chain.width;
    height = chain.height;
    UploadLevels(chain);
    return true;
}

void TextureOGL::UploadLevels(const MipChainPixels& chain) {
    ScopedUnpackAlignment alignment;
    textureName = GenerateBoundTexture();
    for (size_t level = 0; level < chain.levels.size(); ++level) {
        const TextureSize& size = chain.sizes[level];
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     chain.levels[level].data());
    }
}

void TextureOGL::UploadSurface(Surface* surface, bool mipmaps, bool nonPowerOfTwo, int32_t largestSide) {
    // Holds a reference so that the pixels last through the calls below, and drops it on each
    // return.
    const Core::SmartPointer<Surface> held = surface;
    format = 0;
    width = surface->GetWidth();
    height = surface->GetHeight();
    ScopedUnpackAlignment alignment;
    textureName = GenerateBoundTexture();
    hasMipmaps = mipmaps;
    if (mipmaps) {
        // GLU scales to powers of two itself.
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, surface->GetPixels());
        return;
    }
    const bool tooLarge = width > largestSide || height > largestSide;
    const bool needsPowerOfTwo = !nonPowerOfTwo && (!IsPowerOfTwo(uint32_t(width)) || !IsPowerOfTwo(uint32_t(height)));
    if (!tooLarge && !needsPowerOfTwo) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, surface->GetPixels());
        return;
    }
    // Passing false applies the power-of-two rule even when only the size limit was exceeded: 5000
    // × 300 with a limit of 4096 is scaled to 4096 × 256.
    const TextureSize target = ComputeTextureSize(width, height, false, largestSide);
    // Widening the first factor makes the whole product size_t, so a large image does not overflow
    // 32-bit arithmetic where size_t is wider.
    std::vector<uint8_t> scaled(size_t(target.width) * target.height * 4);
    gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, surface->GetPixels(), target.width, target.height,
                  GL_UNSIGNED_BYTE, scaled.data());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, scaled.data());
}

}  // namespace Renderer
