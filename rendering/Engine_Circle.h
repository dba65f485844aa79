#pragma once
// A scene-graph leaf drawing a circle outline as line segments, in the
// z = 0 plane around the node's origin.

#include <cstdint>

#include "Engine_LineListNode.h"

namespace Engine {

class Circle : public LineListNode {
public:
    // Step in whole degrees.
    Circle(float radius, int32_t step);
    Circle(const Circle& other) = default;

    Circle* Clone() const override;

    // Replaces the points with the outline: one segment per step from 0 up
    // to 360 degrees, the first one degenerate. A step that does not divide
    // 360 leaves the outline open; a step of 0 or less builds no points.
    void Build(float radius, int32_t step);
};

}  // namespace Engine
