#include "Engine_Circle.h"

#include "Math_Matrix4x4.h"

namespace Engine {

namespace {

constexpr int64_t kFullTurn = 360;

}  // namespace

Circle::Circle(float radius, int32_t step) { Build(radius, step); }

Circle* Circle::Clone() const { return new ("Engine_Circle", __LINE__) Circle(*this); }

void Circle::Build(float radius, int32_t step) {
    points.clear();
    // Such a step would never reach a full turn.
    if (step <= 0)
        return;
    const Math::Vector3D start(radius, 0.0f, 0.0f);
    Math::Vector3D previous = start;
    // Wide enough that adding a large step cannot overflow.
    for (int64_t angle = 0; angle <= kFullTurn; angle += step) {
        Math::Vector3D next;
        Math::Matrix4x4::TransformPoint(next, Math::Matrix4x4::RotationZ(static_cast<float>(angle)), start);
        points.push_back(previous);
        points.push_back(next);
        previous = next;
    }
}

}  // namespace Engine
