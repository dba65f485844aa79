#pragma once
// The common part of the lines and circle leaves: a list of segment end
// points (point 2i starts segment i, point 2i + 1 ends it) drawn as one line
// list in one colour, without a mesh. Neither leaf is registered: both are
// saved and read back as plain node data, without their points.

#include <cstdint>
#include <vector>

#include "Core_Memory.h"
#include "Engine_Node.h"
#include "Math_Color.h"
#include "Math_Vector3D.h"

namespace Engine {

class LineListNode : public Node {
public:
    using PointList = std::vector<Math::Vector3D, Core::PoolAllocator<Math::Vector3D>>;

    // The parent's world matrix and nothing else: no callback, no
    // controllers, no bounding volume.
    void Update(float dt) override;
    void Draw(const Math::Frustum*) override { Render(); }
    // Submits one line-list item; nothing while hidden or without points.
    void Render() override;
    void RenderSubtree() override { Render(); }

    const PointList& GetPoints() const { return points; }
    // Red, green and blue of the lines; the alpha is kept but not drawn.
    void SetColor(const Math::Color& newColor) { color = newColor; }
    const Math::Color& GetColor() const { return color; }
    // The alpha the lines are drawn with.
    void SetOpacity(float newOpacity) { opacity = newOpacity; }
    float GetOpacity() const { return opacity; }

protected:
    LineListNode() = default;
    LineListNode(const LineListNode& other) = default;

    PointList points;

private:
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity = 1.0f;
};

}  // namespace Engine
