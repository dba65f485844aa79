#pragma once
// The engine's geometry container: growable arrays of positions, normals,
// colours, texture coordinates and 32-bit indices, and parts naming the
// index ranges to draw. All parts share the arrays: binding binds the whole
// mesh, and a part only selects the range drawn.

#include <cstdint>
#include <vector>

#include "Core_Memory.h"
#include "Core_Object.h"
#include "Math_Color.h"
#include "Math_Vector3D.h"
#include "Renderer_Effect.h"
#include "Renderer_IBuffer.h"

namespace Renderer {
class IRenderer;
}

namespace Engine {

struct MeshPart {
    int32_t firstIndex = 0;
    // Inclusive.
    int32_t lastIndex = 0;
    // -1 in every part the engine builds; nothing reads it.
    int32_t reserved = -1;
    // Items drawing this part go to the render queue's blended list.
    bool blended = false;
};

struct TexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

template <class T>
using PoolVector = std::vector<T, Core::PoolAllocator<T>>;

class Mesh : public Core::Object {
public:
    Mesh() = default;
    // Arrays copied; attached effects cloned; buffer objects shared.
    Mesh(const Mesh& other);

    Mesh* Clone() const override;

    void AddPart(const MeshPart& part) { parts.push_back(part); }
    void AddVertex(const Math::Vector3D& point) { vertices.push_back(point); }
    void AddTransformedVertex(const Math::Vector3D& point) { transformedVertices.push_back(point); }
    void AddNormal(const Math::Vector3D& normal) { normals.push_back(normal); }
    void AddTransformedNormal(const Math::Vector3D& normal) { transformedNormals.push_back(normal); }
    void AddColor(const Math::Color& color) { colors.push_back(color); }
    void AddSecondaryColor(const Math::Color& color) { secondaryColors.push_back(color); }
    void AddTexCoord(const TexCoord& coordinate) { texCoords.push_back(coordinate); }
    void AddIndex(uint32_t index) { indices.push_back(index); }
    void AddEffect(Renderer::Effect* effect) { effects.emplace_back(effect); }

    void ReserveVertices(size_t count) { vertices.reserve(count); }
    void ReserveTexCoords(size_t count) { texCoords.reserve(count); }

    // The index must name an existing element.
    void SetVertex(size_t index, const Math::Vector3D& point) { vertices[index] = point; }
    void SetColor(size_t index, const Math::Color& color) { colors[index] = color; }

    // Empties every array and releases the effects; capacity, buffers and
    // the primitive type stay.
    void Clear();

    // Null for an index that names no part (such as the items' default -1).
    const MeshPart* GetPart(int32_t index) const;
    int32_t GetPartCount() const { return static_cast<int32_t>(parts.size()); }
    const PoolVector<Math::Vector3D>& GetVertices() const { return vertices; }
    const PoolVector<Math::Color>& GetColors() const { return colors; }
    const PoolVector<TexCoord>& GetTexCoords() const { return texCoords; }
    const PoolVector<uint32_t>& GetIndices() const { return indices; }
    int32_t GetEffectCount() const { return static_cast<int32_t>(effects.size()); }
    Core::SmartPointer<Renderer::Effect> GetEffect(int32_t index) const { return effects[index]; }

    int32_t GetPrimitiveType() const { return primitiveType; }
    void SetPrimitiveType(int32_t type) { primitiveType = type; }

    // Buffer objects; the engine creates none, but drawing honours them.
    void SetBuffers(Renderer::IBuffer* vertex, Renderer::IBuffer* index);
    Core::SmartPointer<Renderer::IBuffer> GetVertexBuffer() const { return vertexBuffer; }
    Core::SmartPointer<Renderer::IBuffer> GetIndexBuffer() const { return indexBuffer; }
    bool HasVertexBuffer() const { return vertexBuffer.Get() != nullptr; }

    // Client-array drawing: Bind, DrawPart, Unbind. A part that does not
    // exist draws nothing.
    void Bind(Renderer::IRenderer& renderer, int32_t part) const;
    void DrawPart(Renderer::IRenderer& renderer, int32_t part) const;
    void Unbind(Renderer::IRenderer& renderer, int32_t part) const;

    // Buffer-object drawing: BindBuffers, DrawPartBuffered, UnbindBuffers.
    void BindBuffers(Renderer::IRenderer& renderer, int32_t part) const;
    void DrawPartBuffered(Renderer::IRenderer& renderer, int32_t part) const;
    void UnbindBuffers(Renderer::IRenderer& renderer, int32_t part) const;

private:
    PoolVector<MeshPart> parts;
    PoolVector<Math::Vector3D> vertices;
    // Replace vertices (and normals) when drawing, if any.
    PoolVector<Math::Vector3D> transformedVertices;
    PoolVector<Math::Vector3D> normals;
    PoolVector<Math::Vector3D> transformedNormals;
    PoolVector<Math::Color> colors;
    PoolVector<Math::Color> secondaryColors;
    PoolVector<TexCoord> texCoords;
    PoolVector<uint32_t> indices;
    // Attached by their users; drawing does not read them.
    PoolVector<Core::SmartPointer<Renderer::Effect>> effects;
    Core::SmartPointer<Renderer::IBuffer> vertexBuffer;
    Core::SmartPointer<Renderer::IBuffer> indexBuffer;
    int32_t primitiveType = 4;
};

}  // namespace Engine
