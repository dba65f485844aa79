#pragma once
// Extension names and entry points. Extension strings are split into lists
// of names; the entry points the renderer needs beyond OpenGL 1.1 are loaded
// by name from the current context into one process-wide table.

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "Core_Memory.h"

namespace Renderer {

using ExtensionList = std::vector<Core::String>;

// Each run of characters up to the next single space (or the end) is one
// name, at most 255 characters long; two adjacent spaces give an empty name.
// Order and duplicates are kept.
ExtensionList SplitExtensionString(const char* extensions);
// Whole names compare: a name that merely begins with the wanted one does
// not count.
bool HasExtension(const ExtensionList& list, const char* name);

// Whether the window system of a context with that window-system list has
// swap control, and multisampling.
bool OffersSwapControl(const ExtensionList& windowSystem);
bool OffersMultisample(const ExtensionList& windowSystem);

// A missing function is a null entry. The buffer-object entries are loaded
// for buffer implementations; the renderer itself only calls the buffer
// interface.
struct ExtensionEntryPoints {
    PFNGLACTIVETEXTUREARBPROC activeTexture = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture = nullptr;
    PFNGLSECONDARYCOLORPOINTERPROC secondaryColorPointer = nullptr;
    PFNGLFOGCOORDPOINTERPROC fogCoordPointer = nullptr;
    PFNGLSECONDARYCOLORPOINTEREXTPROC secondaryColorPointerEXT = nullptr;
    PFNGLBINDBUFFERARBPROC bindBuffer = nullptr;
    PFNGLBUFFERDATAARBPROC bufferData = nullptr;
    PFNGLBUFFERSUBDATAARBPROC bufferSubData = nullptr;
    PFNGLDELETEBUFFERSARBPROC deleteBuffers = nullptr;
    PFNGLGENBUFFERSARBPROC genBuffers = nullptr;
    PFNGLMAPBUFFERARBPROC mapBuffer = nullptr;
    PFNGLUNMAPBUFFERARBPROC unmapBuffer = nullptr;
};

// Fills the table from the current context.
void LoadExtensionEntryPoints();
const ExtensionEntryPoints& GetExtensionEntryPoints();

// The extensions of a context: its OpenGL list and its window-system list.
struct OpenGLExtensions {
    ExtensionList gl;
    ExtensionList windowSystem;

    // Empties both lists, then fills the window-system list from the current
    // context. The OpenGL list is the renderer's to fill.
    void Fill();
};

}  // namespace Renderer
