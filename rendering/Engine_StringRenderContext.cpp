/*
 * Builds the vertex, texture coordinate and index arrays of a text item, one quad at a time.
 * ClearGeometry empties the three together and AddQuad extends them together, so the quad count
 * can be taken from the vertices alone.
 */
#include "Engine_StringRenderContext.h"

#include <algorithm>

namespace Engine {

static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float), "vertices are read as packed floats");

void StringRenderContext::Reset() {
    ClearGeometry();
    effect = nullptr;
    texture = nullptr;
    z = 0.0f;
    worldMatrix.SetIdentity();
    textureMatrix.SetIdentity();
    color = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    visible = true;
}

void StringRenderContext::ClearGeometry() {
    // Clearing a vector keeps its capacity, so a refill of the same length needs no allocation.
    vertices.clear();
    texCoords.clear();
    indices.clear();
}

void StringRenderContext::Reserve(size_t quadCount) {
    quadCount = std::min(quadCount, static_cast<size_t>(kMaxQuads));
    vertices.reserve(4 * quadCount);
    texCoords.reserve(8 * quadCount);
    indices.reserve(6 * quadCount);
}

bool StringRenderContext::AddQuad(float left, float bottom, float right, float top, const float texCoords8[8]) {
    const int32_t quad = GetQuadCount();
    if (quad >= kMaxQuads)
        return false;
    vertices.emplace_back(left, bottom, 0.0f);
    vertices.emplace_back(right, bottom, 0.0f);
    vertices.emplace_back(right, top, 0.0f);
    vertices.emplace_back(left, top, 0.0f);
    texCoords.insert(texCoords.end(), texCoords8, texCoords8 + 8);
    // The last quad, 16383, starts at 65532 and ends at 65535, the highest 16-bit index.
    const uint16_t first = static_cast<uint16_t>(4 * quad);
    const uint16_t quadIndices[6] = {first, uint16_t(first + 1), uint16_t(first + 2),
                                     first, uint16_t(first + 2), uint16_t(first + 3)};
    indices.insert(indices.end(), quadIndices, quadIndices + 6);
    return true;
}

}  // namespace Engine
