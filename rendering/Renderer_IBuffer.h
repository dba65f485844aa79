#pragma once
// A buffer object the renderer binds for a vertex stream or as the index
// buffer. The renderer only calls these four operations.

#include "Core_Object.h"

namespace Renderer {

class IBuffer : public Core::Object {
public:
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    // True for 32-bit indices, false for 16-bit ones.
    virtual bool Is32Bit() const = 0;
    // Base address that index offsets are added to.
    virtual const void* GetData() const = 0;
};

}  // namespace Renderer
