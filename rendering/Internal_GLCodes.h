#pragma once
// The OpenGL values the renderer sends for the codes render states carry.
// A code outside its table falls back to the table's first row.

#include <GL/gl.h>

#include <cstdint>

namespace Renderer {

GLenum ToGLCompareFunction(int32_t code);
GLenum ToGLBlendFactor(int32_t code);
GLenum ToGLStencilOperation(int32_t code);
GLenum ToGLShadeModel(int32_t code);
GLenum ToGLPolygonMode(int32_t code);
GLenum ToGLFogMode(int32_t code);
GLenum ToGLCullFace(int32_t code);
GLenum ToGLTextureEnvironment(int32_t code);
GLenum ToGLWrap(int32_t code);
GLenum ToGLMagnificationFilter(int32_t code);
GLenum ToGLMinificationFilter(int32_t code, bool hasMipmaps);
// False for a type that draws nothing.
bool ToGLPrimitive(int32_t type, GLenum& primitive);

}  // namespace Renderer
