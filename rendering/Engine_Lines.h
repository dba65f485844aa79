#pragma once
// A scene-graph leaf drawing straight line segments in one colour.

#include <cstdint>

#include "Engine_LineListNode.h"

namespace Engine {

class Lines : public LineListNode {
public:
    Lines() = default;
    Lines(const Lines& other) = default;

    Lines* Clone() const override;

    void AddLine(const Math::Vector3D& start, const Math::Vector3D& end);
    int32_t GetLineCount() const { return static_cast<int32_t>(points.size() / 2); }
    // The index must name an existing segment.
    void SetStartPoint(int32_t index, const Math::Vector3D& point) { points[2 * index] = point; }
    const Math::Vector3D* GetStartPoint(int32_t index) const { return &points[2 * index]; }
    void SetEndPoint(int32_t index, const Math::Vector3D& point) { points[2 * index + 1] = point; }
    const Math::Vector3D* GetEndPoint(int32_t index) const { return &points[2 * index + 1]; }
};

}  // namespace Engine
