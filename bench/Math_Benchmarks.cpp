/*
 * Times four basic math operations: segment against segment, segment against circle, matrix
 * multiplication with inversion, and box against frustum. Each benchmark prepares its inputs
 * before its loop and shares no state with the others. Results pass through DoNotOptimize, which
 * keeps the compiler from dropping the work.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Math_BoundingBox.h"
#include "Math_Circle2D.h"
#include "Math_Frustum.h"
#include "Math_LineSegment2D.h"
#include "Math_Matrix4x4.h"

namespace {

// A fan of segments through the origin against one test segment: the narrow
// phase's most frequent question.
void SegmentAgainstSegment(benchmark::State& state) {
    std::vector<Math::LineSegment2D> fan;
    for (int i = 0; i < 64; ++i) {
        Math::Vector2D direction(10.0f, 0.0f);
        // The 64 steps of 5.625 degrees make one full turn; step 16 stands at 90 degrees.
        direction.Rotate(static_cast<float>(i) * 5.625f);
        fan.emplace_back(Math::Point2D(direction.Negate()), Math::Point2D(direction));
    }
    // The probe passes above the origin, so the fan holds both hits and misses: the vertical
    // segment crosses it near (0, 1.43), the horizontal one stays below it.
    const Math::LineSegment2D probe(Math::Point2D(-3.0f, 1.0f), Math::Point2D(4.0f, 2.0f));
    for (auto _ : state) {
        for (const Math::LineSegment2D& segment : fan) {
            Math::Point2D point;
            Math::LineSegment2D overlap;
            benchmark::DoNotOptimize(probe.ClassifyToLineSegmentResult(segment, point, overlap));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fan.size()));
}
BENCHMARK(SegmentAgainstSegment);

void SegmentAgainstCircle(benchmark::State& state) {
    const Math::Circle2D circle(Math::Point2D(0.5f, 0.25f), 2.0f);
    Math::LineSegment2D segment(Math::Point2D(-5.0f, 0.0f), Math::Point2D(5.0f, 0.0f));
    for (auto _ : state) {
        Math::IntersectionPoints points;
        benchmark::DoNotOptimize(segment.ClassifyToCircleResult(circle, points));
        // Shifts one end a little so that the input changes from one iteration to the next.
        segment.pointA.y += 0.001f;
    }
}
BENCHMARK(SegmentAgainstCircle);

void MatrixMultiplyAndInvert(benchmark::State& state) {
    Math::Matrix4x4 transform;
    Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f).Multiply(transform, Math::Matrix4x4::RotationZ(30.0f));
    for (auto _ : state) {
        // A fresh product each time keeps rounding errors from building up across iterations.
        Math::Matrix4x4 product;
        transform.Multiply(product, transform);
        product.Invert();
        benchmark::DoNotOptimize(product);
    }
}
BENCHMARK(MatrixMultiplyAndInvert);

// The culling test every visible node runs once per viewport.
void FrustumClassifyBox(benchmark::State& state) {
    Math::Frustum frustum;
    frustum.SetFromProjection(Math::Matrix4x4::Perspective(60.0f, 4.0f / 3.0f, 1.0f, 1000.0f));
    Math::BoundingBox seed;
    for (Math::Vector3D& corner : seed.corners)
        corner.Set(-1.0f, -1.0f, -12.0f);
    // One corner opposite the shared point gives the seed an extent of 2 on each axis, with z from
    // -12 to -10.
    seed.corners[0].Set(1.0f, 1.0f, -10.0f);
    Math::BoundingBox box;
    Math::BoundingBox::Merge(box, &seed, 1, 0.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(frustum.ClassifyBox(box));
}
BENCHMARK(FrustumClassifyBox);

}  // namespace
