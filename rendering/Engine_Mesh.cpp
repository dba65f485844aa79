/*
 * Passes a mesh's geometry to the renderer as client arrays or as buffer objects, draws one index
 * range at a time and then detaches what was bound. Both paths find their range through GetPart,
 * and each needs its own bind before drawing and its own unbind afterwards. The client path hands
 * over raw pointers into the vectors, which dangle once an array reallocates or the mesh is
 * destroyed.
 */
#include "Engine_Mesh.h"

#include "Renderer_IRenderer.h"

namespace Engine {

namespace {

// The renderer reads positions and normals as 3 packed floats, colours as 4
// and texture coordinates as 2.
static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float), "packed positions");
static_assert(sizeof(Math::Color) == 4 * sizeof(float), "packed colours");
static_assert(sizeof(TexCoord) == 2 * sizeof(float), "packed texture coordinates");

const float* FloatsOf(const PoolVector<Math::Vector3D>& array) {
    // Calling front() on an empty vector is undefined, so an empty array gives null instead.
    return array.empty() ? nullptr : &array.front().x;
}

const float* FloatsOf(const PoolVector<Math::Color>& array) {
    return array.empty() ? nullptr : &array.front().r;
}

const float* FloatsOf(const PoolVector<TexCoord>& array) {
    return array.empty() ? nullptr : &array.front().u;
}

}  // namespace

Mesh::Mesh(const Mesh& other)
    : Core::Object(other),
      parts(other.parts),
      vertices(other.vertices),
      transformedVertices(other.transformedVertices),
      normals(other.normals),
      transformedNormals(other.transformedNormals),
      colors(other.colors),
      secondaryColors(other.secondaryColors),
      texCoords(other.texCoords),
      indices(other.indices),
      vertexBuffer(other.vertexBuffer),
      indexBuffer(other.indexBuffer),
      primitiveType(other.primitiveType) {
    effects.reserve(other.effects.size());
    // Clones once per entry: an effect attached twice yields two clones.
    for (const Core::SmartPointer<Renderer::Effect>& effect : other.effects)
        effects.emplace_back(effect->Clone());
}

Mesh* Mesh::Clone() const { return new ("Engine_Mesh", __LINE__) Mesh(*this); }

void Mesh::Clear() {
    parts.clear();
    vertices.clear();
    transformedVertices.clear();
    normals.clear();
    transformedNormals.clear();
    colors.clear();
    secondaryColors.clear();
    texCoords.clear();
    indices.clear();
    effects.clear();
}

// The result points into the parts vector, so an AddPart that reallocates, or Clear, invalidates
// it.
const MeshPart* Mesh::GetPart(int32_t index) const {
    // With two parts, 0 and 1 pass, while -1 and 2 give null.
    if (index < 0 || static_cast<size_t>(index) >= parts.size())
        return nullptr;
    return &parts[index];
}

void Mesh::SetBuffers(Renderer::IBuffer* vertex, Renderer::IBuffer* index) {
    vertexBuffer = vertex;
    indexBuffer = index;
}

void Mesh::Bind(Renderer::IRenderer& renderer, int32_t) const {
    // Transformed positions win over plain ones. With neither, no call is made and the renderer
    // keeps its current vertex array; the index array behaves likewise. The optional arrays below
    // are set even when empty, so null replaces whatever an earlier mesh left.
    if (!transformedVertices.empty())
        renderer.SetVertexArray(FloatsOf(transformedVertices));
    else if (!vertices.empty())
        renderer.SetVertexArray(FloatsOf(vertices));
    if (!indices.empty())
        renderer.SetIndexArray32(indices.data());
    renderer.SetNormalArray(!transformedNormals.empty() ? FloatsOf(transformedNormals) : FloatsOf(normals));
    renderer.SetColorArray(FloatsOf(colors));
    renderer.SetSecondaryColorArray(FloatsOf(secondaryColors));
    renderer.SetTexCoordArray(0, FloatsOf(texCoords));
    renderer.SetPrimitiveType(primitiveType);
}

void Mesh::DrawPart(Renderer::IRenderer& renderer, int32_t part) const {
    // Both ends are drawn: a range from 6 to 11 covers six indices, or two triangles.
    if (const MeshPart* range = GetPart(part))
        renderer.DrawRange(range->firstIndex, range->lastIndex);
}

// Clears the array pointers only; the primitive type set by Bind stays.
void Mesh::Unbind(Renderer::IRenderer& renderer, int32_t) const {
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray32(nullptr);
    renderer.SetNormalArray(nullptr);
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetTexCoordArray(0, nullptr);
}

void Mesh::BindBuffers(Renderer::IRenderer& renderer, int32_t) const {
    renderer.SetVertexBuffer(0, vertexBuffer);
    renderer.SetIndexBuffer(indexBuffer);
}

void Mesh::DrawPartBuffered(Renderer::IRenderer& renderer, int32_t part) const {
    if (const MeshPart* range = GetPart(part))
        renderer.DrawIndexedPrimitives(4, range->firstIndex, range->lastIndex);
}

void Mesh::UnbindBuffers(Renderer::IRenderer& renderer, int32_t) const {
    // Slot 0 is the one BindBuffers fills.
    renderer.SetVertexBuffer(0, nullptr);
    renderer.SetIndexBuffer(nullptr);
}

}  // namespace Engine
