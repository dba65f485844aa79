// The OpenGL renderer's client arrays and the draws made from them or from
// vertex and index buffers. Arrays are only recorded; a draw sends those that
// differ from what the driver has. A draw the held run can take joins it
// instead (Internal_OGLRendererHeldDraws.cpp).

#include "Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "Internal_GLCodes.h"
#include "Internal_OGLRendererHelpers.h"

namespace Renderer {

namespace {

// Each element of the secondary-colour array is a 4-float colour of which
// red, green and blue are read.
constexpr GLsizei kSecondaryColorStride = 4 * sizeof(float);

// GL_TEXTURE_COORD_ARRAY switches for the active client unit only, so callers choose that unit
// beforehand.
void SetClientArray(GLenum array, bool enabled) {
    if (enabled)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

}  // namespace

// Recording needs no submit: held draws already have their corners worked into the renderer's own
// storage. The caller's array must stay readable until the draws that use it have been called.
void OGLRenderer::SetVertexArray(const float* positions) { positionArray = positions; }

void OGLRenderer::SetNormalArray(const float* normals) { normalArray = normals; }

void OGLRenderer::SetColorArray(const float* colors) { colorArray = colors; }

void OGLRenderer::SetSecondaryColorArray(const float* colors) { secondaryColorArray = colors; }

// Without multitexturing every unit's coordinates are unit 0's.
void OGLRenderer::SetTexCoordArray(int32_t unit, const float* coordinates) {
    if (!multitexture)
        unit = 0;
    // The limit keeps the unit inside the units sent by SendClientArrays; a unit outside it is
    // ignored.
    if (unit < 0 || unit >= std::min<int32_t>(textureUnitCount, kTextureMatrices))
        return;
    texCoordArrays[unit] = coordinates;
    // One bit per unit above 0 that has coordinates: unit 2 sets bit value 4. CanHoldArrays needs
    // the mask to be 0, because held vertices carry only unit 0's coordinates.
    if (unit != 0) {
        if (coordinates)
            otherTexCoordUnits |= 1u << unit;
        else
            otherTexCoordUnits &= ~(1u << unit);
    }
}

void OGLRenderer::SetIndexArray32(const uint32_t* indices) {
    // Both index widths share this pointer, so the flag must change with it: it alone tells a draw
    // how to read the indices. Null makes draws unindexed.
    indexArray = indices;
    indices16Bit = false;
}

void OGLRenderer::SetIndexArray16(const uint16_t* indices) {
    indexArray = indices;
    indices16Bit = true;
}

void OGLRenderer::SendClientArray(DriverArray& driver, uint32_t array, const float* pointer, int32_t size) {
    // Only the pointer and size are compared. New values written at the same address need no call,
    // since the driver reads client arrays at the draw. An array that is off has no size to
    // compare.
    if (driver.known && driver.pointer == pointer && (!pointer || driver.size == size))
        return;
    // The array is switched only when it goes between null and non-null, or when the driver's
    // state is unknown.
    if (!driver.known || (driver.pointer != nullptr) != (pointer != nullptr))
        SetClientArray(array, pointer != nullptr);
    if (pointer) {
        switch (array) {
            case GL_VERTEX_ARRAY:
                glVertexPointer(size, GL_FLOAT, 0, pointer);
                break;
            case GL_NORMAL_ARRAY:
                glNormalPointer(GL_FLOAT, 0, pointer);
                break;
            case GL_COLOR_ARRAY:
                glColorPointer(size, GL_FLOAT, 0, pointer);
                break;
            case GL_SECONDARY_COLOR_ARRAY_EXT:
                GetExtensionEntryPoints().secondaryColorPointerEXT(3, GL_FLOAT, kSecondaryColorStride, pointer);
                break;
            // Whatever is not named above is taken as texture coordinates.
            default:
                glTexCoordPointer(size, GL_FLOAT, 0, pointer);
                break;
        }
    }
    // Null is recorded too, so an array that is already off costs no further calls.
    driver.pointer = pointer;
    driver.size = size;
    driver.known = true;
}

void OGLRenderer::SendClientArrays(const ArraySet& arrays) {
    SendClientArray(driverVertices, GL_VERTEX_ARRAY, arrays.vertices, arrays.vertexSize);
    SendClientArray(driverNormals, GL_NORMAL_ARRAY, arrays.normals, 3);
    SendClientArray(driverColors, GL_COLOR_ARRAY, arrays.colors, 4);
    // Without the entry point the array stays off.
    if (GetExtensionEntryPoints().secondaryColorPointerEXT)
        SendClientArray(driverSecondaryColors, GL_SECONDARY_COLOR_ARRAY_EXT, arrays.secondaryColors, 3);
    const int32_t units = multitexture ? std::min<int32_t>(textureUnitCount, kTextureMatrices) : 1;
    for (int32_t unit = 0; unit < units; ++unit) {
        DriverArray& driver = driverTexCoords[unit];
        const float* pointer = arrays.texCoords[unit];
        // The same test as in SendClientArray, made early so that an unchanged unit does not cause
        // a client unit switch.
        if (driver.known && driver.pointer == pointer && (!pointer || driver.size == arrays.texCoordSize))
            continue;
        UseDriverClientUnit(unit);
        SendClientArray(driver, GL_TEXTURE_COORD_ARRAY, pointer, arrays.texCoordSize);
    }
}

// Sizes stay at the defaults of ArraySet; a held run, whose corners have four components, sets its
// own vertex size.
void OGLRenderer::SendRecordedArrays() {
    ArraySet arrays;
    arrays.vertices = positionArray;
    arrays.normals = normalArray;
    arrays.colors = colorArray;
    arrays.secondaryColors = secondaryColorArray;
    arrays.texCoords = texCoordArrays;
    SendClientArrays(arrays);
}

// The old pointers stay but no longer count: the next send switches each array on or off and gives
// its pointer again.
void OGLRenderer::ForgetDriverArrays() {
    driverVertices.known = false;
    driverNormals.known = false;
    driverColors.known = false;
    driverSecondaryColors.known = false;
    for (DriverArray& driver : driverTexCoords)
        driver.known = false;
}

void OGLRenderer::Draw(int32_t elementCount) {
    // CanHoldDraw and DrawArrays read the count from this member. The first element is not set
    // here; the methods that change it put it back to 0.
    count = elementCount;
    if (positionArray && count > 0)
        DrawArrays();
    count = 0;
}

// Both ends are included: elements 6 to 11 make a count of 6. With an index array the range counts
// indices, otherwise vertices.
void OGLRenderer::DrawRange(int32_t firstElement, int32_t lastElement) {
    first = firstElement;
    last = lastElement;
    count = last - first + 1;
    if (positionArray && count > 0)
        DrawArrays();
    count = 0;
    first = 0;
    last = 0;
}

void OGLRenderer::DrawArrays() {
    // Only triangles are held.
    if (CanHoldDraw()) {
        // Waiting changes other than those the vertices carry end the run.
        if (heldChanges & ~kHeldInVertices)
            SubmitHeldDraws();
        else if (heldVertexCount >= kHeldRunVertices)
            DrawHeldVertices();
        // World, texture matrix and colour are passed as they are now, even if the driver has yet
        // to receive them, because the held vertices carry their effect.
        HoldDraw(world, textureMatrices[0], textureMatrix0IsIdentity, currentColor);
        return;
    }
    GLenum mode = GL_TRIANGLES;
    // A type that has no GL mode returns here, before the held run is touched.
    if (!ToGLPrimitive(primitiveType, mode))
        return;
    // The order matters: submitting a held run points the driver at the run's arrays, so the
    // recorded ones must be sent after it.
    SubmitHeldDraws();
    SendRecordedArrays();
    if (!indexArray) {
        glDrawArrays(mode, first, count);
    } else if (indices16Bit) {
        // The first element moves the pointer by whole indices: 6 skips 12 bytes here and 24 bytes
        // for 32-bit indices.
        glDrawElements(mode, count, GL_UNSIGNED_SHORT, static_cast<const uint16_t*>(indexArray) + first);
    } else {
        glDrawElements(mode, count, GL_UNSIGNED_INT, static_cast<const uint32_t*>(indexArray) + first);
    }
}

// Vertex buffers bind their own arrays; without them the recorded ones are
// drawn.
bool OGLRenderer::HasVertexBuffers() const { return vertexBufferCount > 0; }

void OGLRenderer::DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) {
    SubmitHeldDraws();
    // With a vertex buffer set, sending the recorded arrays would replace the pointers that the
    // buffer bound.
    if (!HasVertexBuffers())
        SendRecordedArrays();
    GLenum mode = GL_TRIANGLES;
    if (ToGLPrimitive(type, mode))
        glDrawArrays(mode, firstVertex, GetVertexCount(type, primitiveCount));
}

void OGLRenderer::DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) {
    SubmitHeldDraws();
    if (!HasVertexBuffers())
        SendRecordedArrays();
    GLenum mode = GL_TRIANGLES;
    // Without an index buffer nothing is drawn; a recorded index array is not used instead.
    if (!indexBuffer || !ToGLPrimitive(type, mode))
        return;
    const bool wide = indexBuffer->Is32Bit();
    const size_t indexSize = wide ? sizeof(uint32_t) : sizeof(uint16_t);
    // The byte pointer makes the offset count bytes: index 6 starts at byte 12 with 16-bit
    // indices.
    const auto* start = static_cast<const uint8_t*>(indexBuffer->GetData()) + size_t(firstIndex) * indexSize;
    glDrawElements(mode, GetVertexCount(type, primitiveCount), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, start);
}

// A buffer binds its own arrays: the driver's are no longer known.
void OGLRenderer::SetVertexBuffer(int32_t stream, IBuffer* buffer) {
    if (stream < 0 || stream >= kVertexStreams)
        return;
    SubmitHeldDraws();
    // The old buffer is unbound before the new one is bound, so setting the same buffer again
    // leaves it bound and the count unchanged.
    if (vertexBuffers[stream]) {
        vertexBuffers[stream]->Unbind();
        --vertexBufferCount;
    }
    vertexBuffers[stream] = buffer;
    if (buffer) {
        ++vertexBufferCount;
        buffer->Bind();
    }
    ForgetDriverArrays();
}

// While an index buffer is set CanHoldArrays refuses draws, so nothing is held until it is set to
// null.
void OGLRenderer::SetIndexBuffer(IBuffer* buffer) {
    SubmitHeldDraws();
    if (indexBuffer)
        indexBuffer->Unbind();
    indexBuffer = buffer;
    if (buffer)
        buffer->Bind();
    ForgetDriverArrays();
}

void OGLRenderer::DrawRect(float x1, float y1, float x2, float y2) {
    // A held run leaves identity matrices in the driver; the submit also loads the caller's again,
    // which the rectangle needs.
    SubmitHeldDraws();
    glRectf(x1, y1, x2, y2);
}

}  // namespace Renderer
