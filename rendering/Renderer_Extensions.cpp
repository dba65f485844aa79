/*
 * Splits a space-separated extension string into names, looks names up in such a list, and fills
 * one shared table of function pointers. Fill builds the window-system list that OffersSwapControl
 * and OffersMultisample are meant to search. The table is a separate path: its entries stay null
 * until LoadExtensionEntryPoints runs, and GetExtensionEntryPoints returns a reference to the
 * table itself, so a later load shows through it.
 */
#include "Renderer_Extensions.h"

#include <cstring>

#include "Renderer_Platform.h"

namespace Renderer {

namespace {

constexpr size_t kLongestName = 255;

// Window-system extensions that stand for swap control and multisampling.
constexpr const char* kSwapControlExtensions[] = {"GLX_EXT_swap_control", "GLX_MESA_swap_control",
                                                  "GLX_SGI_swap_control"};
constexpr const char* kMultisampleExtension = "GLX_ARB_multisample";

ExtensionEntryPoints g_entryPoints;

template <class Function>
void Load(Function& entry, const char* name) {
    // A failed lookup that yields null overwrites the entry too, so no address from an earlier
    // load remains.
    entry = reinterpret_cast<Function>(Platform::GetProcAddress(name));
}

}  // namespace

ExtensionList SplitExtensionString(const char* extensions) {
    ExtensionList names;
    if (!extensions)
        return names;
    const char* cursor = extensions;
    while (*cursor != '\0') {
        const char* end = std::strchr(cursor, ' ');
        const size_t length = end ? size_t(end - cursor) : std::strlen(cursor);
        // A longer name is cut but the cursor still moves past all of it: 300 characters give one
        // 255-character entry, not a second name from the tail.
        names.emplace_back(cursor, length < kLongestName ? length : kLongestName);
        cursor += length;
        // One separator is skipped, so "A B " gives just "A" and "B", while a leading space gives
        // an empty first name.
        if (*cursor == ' ')
            ++cursor;
    }
    return names;
}

bool HasExtension(const ExtensionList& list, const char* name) {
    for (const Core::String& entry : list)
        if (entry == name)
            return true;
    return false;
}

bool OffersSwapControl(const ExtensionList& windowSystem) {
    if (Platform::HasCoreSwapControl())
        return true;
    for (const char* name : kSwapControlExtensions)
        if (HasExtension(windowSystem, name))
            return true;
    return false;
}

bool OffersMultisample(const ExtensionList& windowSystem) {
    return Platform::HasCoreMultisample() || HasExtension(windowSystem, kMultisampleExtension);
}

void LoadExtensionEntryPoints() {
    Load(g_entryPoints.activeTexture, "glActiveTextureARB");
    Load(g_entryPoints.clientActiveTexture, "glClientActiveTextureARB");
    Load(g_entryPoints.secondaryColorPointer, "glSecondaryColorPointer");
    Load(g_entryPoints.fogCoordPointer, "glFogCoordPointer");
    Load(g_entryPoints.secondaryColorPointerEXT, "glSecondaryColorPointerEXT");
    Load(g_entryPoints.bindBuffer, "glBindBufferARB");
    Load(g_entryPoints.bufferData, "glBufferDataARB");
    Load(g_entryPoints.bufferSubData, "glBufferSubDataARB");
    Load(g_entryPoints.deleteBuffers, "glDeleteBuffersARB");
    Load(g_entryPoints.genBuffers, "glGenBuffersARB");
    Load(g_entryPoints.mapBuffer, "glMapBufferARB");
    Load(g_entryPoints.unmapBuffer, "glUnmapBufferARB");
}

const ExtensionEntryPoints& GetExtensionEntryPoints() { return g_entryPoints; }

void OpenGLExtensions::Fill() {
    // Names from an earlier context must not outlive the refill.
    gl.clear();
    windowSystem = SplitExtensionString(Platform::GetWindowSystemExtensions().c_str());
}

}  // namespace Renderer
