#pragma once
// A texture loaded from a picture file. It reports the size of its source
// picture, not of the uploaded texture, so that sprite and font code can work
// in picture pixels.

#include <cstdint>

#include "Core_Object.h"

namespace Renderer {

// Texture types: the 2D target; the renderer binds any other type to the 1D
// target.
enum TextureType : int32_t {
    kTextureType2D = 1,
};

class ITexture : public Core::Object {
public:
    // Fields rather than calls: every sprite drawn checks its sheet's size.
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    virtual int32_t GetFormat() const = 0;
    virtual int32_t GetType() const = 0;
    // The OpenGL texture object.
    virtual uint32_t GetHandle() const = 0;
    // Loads the file again after Unload.
    virtual void Reload() = 0;
    // Deletes the OpenGL texture object; the texture keeps its file name.
    virtual void Unload() = 0;
    virtual bool HasMipmaps() const = 0;
    virtual const char* GetFileName() const = 0;

protected:
    // Kept by each kind of texture as its picture changes.
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace Renderer
