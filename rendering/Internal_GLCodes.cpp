/*
 * Turns the integer codes of render states into the GLenum values that fixed-function OpenGL calls
 * take. The compare, blend and stencil functions index a constant table through Lookup, so the
 * order of a table is the numbering of its codes. The others test for named codes and give one
 * remaining value to whatever is left. Nothing here calls OpenGL or changes state, so the
 * functions can be called in any order.
 */
#include "Internal_GLCodes.h"

#include <GL/glext.h>

#include "Renderer_IRenderer.h"
#include "Renderer_StateCodes.h"

namespace Renderer {

namespace {

// The table's entry for an in-range code, else its first entry.
template <size_t Count>
GLenum Lookup(const GLenum (&table)[Count], int32_t code) {
    // With the eight compare entries, 7 gives GL_ALWAYS, while 8 and -1 both give GL_NEVER.
    return code >= 0 && size_t(code) < Count ? table[code] : table[0];
}

}  // namespace

GLenum ToGLCompareFunction(int32_t code) {
    static const GLenum table[] = {GL_NEVER,   GL_LESS,   GL_EQUAL,    GL_LEQUAL,
                                   GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS};
    return Lookup(table, code);
}

GLenum ToGLBlendFactor(int32_t code) {
    // Entries are found by position: 6 gives GL_SRC_ALPHA and 11, one past the end, gives GL_ZERO.
    // Inserting a row would shift the meaning of each later code.
    static const GLenum table[] = {GL_ZERO,
                                   GL_ONE,
                                   GL_SRC_COLOR,
                                   GL_ONE_MINUS_SRC_COLOR,
                                   GL_DST_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_SRC_ALPHA_SATURATE};
    return Lookup(table, code);
}

GLenum ToGLStencilOperation(int32_t code) {
    static const GLenum table[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return Lookup(table, code);
}

GLenum ToGLShadeModel(int32_t code) { return code == kShadingSmooth ? GL_SMOOTH : GL_FLAT; }

GLenum ToGLPolygonMode(int32_t code) {
    if (code == kFillPoints)
        return GL_POINT;
    return code == kFillLines ? GL_LINE : GL_FILL;
}

GLenum ToGLFogMode(int32_t code) {
    if (code == kFogLinear)
        return GL_LINEAR;
    return code == kFogExponential ? GL_EXP : GL_EXP2;
}

GLenum ToGLCullFace(int32_t code) { return code == kCullBack ? GL_BACK : GL_FRONT; }

GLenum ToGLTextureEnvironment(int32_t code) {
    switch (code) {
        case kEnvironmentReplace:
            return GL_REPLACE;
        case kEnvironmentDecal:
            return GL_DECAL;
        case kEnvironmentModulate:
            return GL_MODULATE;
        // Unknown codes land here too, not on the first case.
        default:
            return GL_BLEND;
    }
}

GLenum ToGLWrap(int32_t code) {
    switch (code) {
        case kWrapRepeat:
            return GL_REPEAT;
        case kWrapClampToEdge:
            return GL_CLAMP_TO_EDGE;
        case kWrapClampToBorder:
            return GL_CLAMP_TO_BORDER;
        default:
            return GL_CLAMP;
    }
}

GLenum ToGLMagnificationFilter(int32_t code) { return code == kFilterLinear ? GL_LINEAR : GL_NEAREST; }

// A mipmap filter on a texture without its mipmap levels leaves the texture incomplete, and OpenGL
// then draws as if texturing were off; hasMipmaps keeps such filters away from it.
GLenum ToGLMinificationFilter(int32_t code, bool hasMipmaps) {
    if (code == kFilterNearest)
        return hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (code == kFilterLinear)
        return hasMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    // An unknown code samples the base level only, even when mipmaps exist.
    return GL_NEAREST;
}

// On false, primitive keeps its old value, so the result must be checked before it is used.
bool ToGLPrimitive(int32_t type, GLenum& primitive) {
    switch (type) {
        case kPrimitivePoints:
            primitive = GL_POINTS;
            return true;
        case kPrimitiveLines:
            primitive = GL_LINES;
            return true;
        case kPrimitiveLineStrip:
            primitive = GL_LINE_STRIP;
            return true;
        case kPrimitiveTriangles:
            primitive = GL_TRIANGLES;
            return true;
        case kPrimitiveTriangleStrip:
            primitive = GL_TRIANGLE_STRIP;
            return true;
        case kPrimitiveTriangleFan:
            primitive = GL_TRIANGLE_FAN;
            return true;
        default:
            return false;
    }
}

}  // namespace Renderer
