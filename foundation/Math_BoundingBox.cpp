#include "Math_BoundingBox.h"

namespace Math {

namespace {

BoundingBox* g_scratchList = nullptr;
constexpr size_t kScratchCount = 2;

// A corner of each face and the two corners along its edges from there,
// ordered so that the cross product of the edges points out of the box.
struct FaceCorners {
    int corner;
    int firstEdgeEnd;
    int secondEdgeEnd;
};
constexpr FaceCorners kFaces[BoundingBox::kFaceCount] = {
    {0, 3, 1},  // +y
    {4, 5, 7},  // −y
    {0, 1, 4},  // +z
    {3, 7, 2},  // −z
    {0, 4, 3},  // +x
    {1, 2, 5},  // −x
};

// The minimum never exceeds the maximum, so a value above the maximum is
// never below the minimum, and both tests may run without a branch. A NaN
// passes neither.
void Widen(float value, float& minimum, float& maximum) {
    maximum = value > maximum ? value : maximum;
    minimum = value < minimum ? value : minimum;
}

void WidenByCorners(const BoundingBox& box, Vector3D& minimum, Vector3D& maximum) {
    for (const Vector3D& corner : box.corners) {
        Widen(corner.x, minimum.x, maximum.x);
        Widen(corner.y, minimum.y, maximum.y);
        Widen(corner.z, minimum.z, maximum.z);
    }
}

}  // namespace

void BoundingBox::Merge(BoundingBox& out, const BoundingBox* boxes, size_t count, float margin) {
    if (count == 0)
        return;
    if (margin < 0.0f)
        margin = 0.0f;

    Vector3D minimum = boxes[0].corners[0];
    Vector3D maximum = minimum;
    for (size_t i = 0; i < count; ++i)
        WidenByCorners(boxes[i], minimum, maximum);
    SetCornersAround(out, minimum, maximum, margin);
    out.SetFacePlanes();
}

void BoundingBox::MergeCornersOfTwo(BoundingBox& out, const BoundingBox& first, const BoundingBox& second) {
    Vector3D minimum = first.corners[0];
    Vector3D maximum = minimum;
    WidenByCorners(first, minimum, maximum);
    WidenByCorners(second, minimum, maximum);
    SetCornersAround(out, minimum, maximum, 0.0f);
}

void BoundingBox::SetCornersAround(BoundingBox& out, const Vector3D& minimum, const Vector3D& maximum, float margin) {
    out.center.Set((minimum.x + maximum.x) / 2.0f, (minimum.y + maximum.y) / 2.0f, (minimum.z + maximum.z) / 2.0f);
    const float left = minimum.x - margin;
    const float right = maximum.x + margin;
    const float bottom = minimum.y - margin;
    const float top = maximum.y + margin;
    const float back = minimum.z - margin;
    const float front = maximum.z + margin;
    out.corners[0].Set(right, top, front);
    out.corners[1].Set(left, top, front);
    out.corners[2].Set(left, top, back);
    out.corners[3].Set(right, top, back);
    out.corners[4].Set(right, bottom, front);
    out.corners[5].Set(left, bottom, front);
    out.corners[6].Set(left, bottom, back);
    out.corners[7].Set(right, bottom, back);
}

void BoundingBox::SetFacePlanes() {
    for (int face = 0; face < kFaceCount; ++face) {
        const Vector3D& corner = corners[kFaces[face].corner];
        const Vector3D firstEdge = corners[kFaces[face].firstEdgeEnd].Subtract(corner);
        const Vector3D secondEdge = corners[kFaces[face].secondEdgeEnd].Subtract(corner);
        planes[face].SetPointNormal(corner, Vector3D::Cross(firstEdge, secondEdge));
    }
}

void BoundingBox::MergeTwo(BoundingBox& out, const BoundingBox& first, const BoundingBox& second, float margin) {
    // Before start-up and after shut-down there is no scratch list.
    if (!g_scratchList) {
        const BoundingBox local[kScratchCount] = {first, second};
        Merge(out, local, kScratchCount, margin);
        return;
    }
    g_scratchList[0] = first;
    g_scratchList[1] = second;
    Merge(out, g_scratchList, kScratchCount, margin);
}

void InitializeScratch() {
    if (!g_scratchList)
        g_scratchList = new BoundingBox[kScratchCount];
}

void ShutdownScratch() {
    delete[] g_scratchList;
    g_scratchList = nullptr;
}

}  // namespace Math
